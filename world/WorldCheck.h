#pragma once
// Consistency check of a world: what a game master would want to fix.
#include <string>
#include <vector>

#include "world/DNDWorld.h"

// One line per finding (Windows-1252 text, like the world), in catalogue
// order; empty when there is nothing to fix. Reported: names referred to
// that have no entry of their own (or an entry holding nothing but its
// name), duplicate names in one catalogue, item proficiencies and armour
// feats, feats' DrawFromFeat, classes' RaceLimit and races' FavoredClass
// naming nothing, and spell levels naming a class or domain the world lacks.
std::vector<std::string> CheckWorld(const TWorld& world);
