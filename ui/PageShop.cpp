#include "ui/PageShop.h"

TShopPage::TShopPage(TPageHost& host, QWidget* parent)
    : TWizardPage(host, QStringLiteral("Items for sale:"), parent) {}
