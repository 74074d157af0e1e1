#pragma once
#include <QWidget>

#include "model/Good.h"
