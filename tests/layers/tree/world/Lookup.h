#pragma once
#include "model/Good.h"
