#pragma once
// Buying and selling the world's items.
#include "ui/WizardPage.h"

class TShopPage : public TWizardPage {
  Q_OBJECT

public:
  explicit TShopPage(TPageHost& host, QWidget* parent = nullptr);
};
