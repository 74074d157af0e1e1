#pragma once
// Equipping weapons, armour and a shield.
#include "ui/WizardPage.h"

class TEquipPage : public TWizardPage {
  Q_OBJECT

public:
  explicit TEquipPage(TPageHost& host, QWidget* parent = nullptr);
};
