#pragma once
#include "world/Lookup.h"
