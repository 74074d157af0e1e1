#include "ui/PageEquip.h"

TEquipPage::TEquipPage(TPageHost& host, QWidget* parent)
    : TWizardPage(host, QStringLiteral("Inventory:"), parent) {}
