#pragma once
#include "editors/Editor.h"
