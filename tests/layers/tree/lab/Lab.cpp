#include "lab/Lab.h"
#include "ui/kit/Kit.h"
