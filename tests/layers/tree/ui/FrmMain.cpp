#include "ui/FrmMain.h"
#include "ui/PageBase.h"
