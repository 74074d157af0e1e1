#include "editors/Editor.h"
  #  include "ui/PageBase.h"
