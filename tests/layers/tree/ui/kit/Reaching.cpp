#include "editors/Editor.h"
#include "ui/kit/Kit.h"
