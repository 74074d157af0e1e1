#pragma once
// What is still to do before a character is finished: what the creation
// window would refuse or leave open. `character check` prints the list and
// the Finished page shows it.
#include <string>
#include <vector>

class TCharacter;

// One line per finding (Windows-1252 text, like the world), in a fixed
// order; empty when nothing is left. Reads the totals of the last
// Recalculate. The requirement checks run against the character as it is;
// the notice panel and every message they make are kept from the user, and
// a prestige class's free-text questions count as answered yes.
std::vector<std::string> CheckCharacter(TCharacter& character);
