#include "editors/Editor.h"
#include "ui/FrmMain.h"
