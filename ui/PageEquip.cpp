/*
 * Moves items between the character's inventory and a combat kit when a row is clicked, and keeps
 * the two wielding switches in step with the character. The inventory list shows stacked copies,
 * so a click is first traced back through RowMembers to a carried item; the equipped list is bound
 * straight to the kit and its rows are the items themselves. After a successful move the lists are
 * repainted, the wielding is checked again and the host is asked to refresh. The switches pass the
 * wish to the character and then show the state it really holds.
 */
#include "ui/PageEquip.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>

#include "character/DNDCharacter.h"
#include "character/DNDShop.h"
#include "ui/PageShop.h"
#include "ui/kit/Anchors.h"
#include "ui/kit/ItemRowPaint.h"
#include "ui/kit/QtText.h"
#include "ui/kit/UniDndListbox.h"

namespace {

TDNDListBox* MakeItemList(QWidget* parent, int x, int y, int h, const QString& hint) {
  auto* list = new TDNDListBox(parent);
  list->setGeometry(x, y, 233, h);
  list->SetShowNumberColumn(false);
  list->SetShowButtons(false);
  list->setToolTip(hint);
  return list;
}

}  // namespace

TEquipPage::TEquipPage(TPageHost& host, QWidget* parent)
    : TWizardPage(host, QStringLiteral("Inventory:"), parent), Rows(std::make_unique<TItemList>()) {
  Title->setGeometry(8, 4, 233, 18);
  CharInventory2 = MakeItemList(this, 8, 24, 290, QStringLiteral("Click on an item to equip it"));
  auto* advice = new QLabel(
      QStringLiteral("If you wish to dual wield, the first weapon in the list will be in your primary "
                     "hand, and the second weapon will be in your off hand."),
      this);
  advice->setGeometry(276, 2, 233, 52);
  advice->setWordWrap(true);
  advice->setAlignment(Qt::AlignCenter);
  CharEquipped = MakeItemList(this, 276, 56, 258, QStringLiteral("Click on an item to unequip it"));
  CharInventory2->setAccessibleName(QStringLiteral("Inventory"));
  CharEquipped->setAccessibleName(QStringLiteral("Equipped"));
  for (TDNDListBox* list : {CharInventory2, CharEquipped}) {
    list->OnPaint = PaintItemSummaryRow;
    list->OnMouseMove = [this](TDNDListBox*, Qt::KeyboardModifiers, int, int, TPrimalDNDObject* item) {
      ShowDescription(item);
    };
  }
  CharInventory2->OnSelect = [this](TDNDListBox*, TPrimalDNDObject* item) {
    Host.RunGuarded([&] { CharInventory2Select(item); });
  };
  CharEquipped->OnSelect = [this](TDNDListBox*, TPrimalDNDObject* item) {
    Host.RunGuarded([&] { CharEquippedSelect(item); });
  };

  // The selector has the same place as the advice label, which can be read only because the
  // selector is hidden.
  ComboBox1 = new QComboBox(this);
  ComboBox1->setGeometry(276, 2, 233, 22);
  for (int k = 1; k <= 4; ++k) ComboBox1->addItem(QStringLiteral("Combat kit %1").arg(k));
  ComboBox1->setToolTip(QStringLiteral("A kit consisting of one or two weapons and an armor."));
  ComboBox1->hide();  // only kit 1 counts, so the page stays on it
  // Connected after the items are added: the first one moves the index from -1 to 0, which would
  // otherwise bind the lists in the middle of construction.
  connect(ComboBox1, &QComboBox::currentIndexChanged, this, [this] { ComboBox1Change(); });

  TwoHandedWield = new QCheckBox(QStringLiteral("Use weapon in both hands"), this);
  TwoHandedWield->setGeometry(8, 320, 250, 20);
  DualWield = new QCheckBox(QStringLiteral("Wield two weapons at the same time"), this);
  DualWield->setGeometry(8, 342, 260, 20);
  // `clicked` comes from the user only; the page's own changes do not run them.
  connect(TwoHandedWield, &QCheckBox::clicked, this, [this] {
    Host.RunGuarded([this] { TwoHandedWieldClick(); });
    Host.RefreshCharacter();
  });
  connect(DualWield, &QCheckBox::clicked, this, [this] {
    Host.RunGuarded([this] { DualWieldClick(); });
    Host.RefreshCharacter();
  });

  WeaponPanel = new QFrame(this);
  WeaponPanel->setGeometry(276, 318, 233, 54);
  WeaponPanel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  WeaponInfo = new QLabel(WeaponPanel);
  WeaponInfo->setGeometry(4, 2, 225, 50);
  WeaponInfo->setWordWrap(true);
  WeaponInfo->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);

  // The two lists share the extra width and take the height.
  PageAnchors(this)
      .Place(CharInventory2, 0, 0.5, 0, 1)
      .Place(advice, 0.5, 0.5, 0, 0)
      .Place(ComboBox1, 0.5, 0.5, 0, 0)
      .Place(CharEquipped, 0.5, 0.5, 0, 1)
      .Set(TwoHandedWield, AnchorBottom)
      .Set(DualWield, AnchorBottom)
      .Place(WeaponPanel, 0.5, 0.5, 1, 0);
  TAnchors::Of(WeaponPanel, WeaponPanel->size()).Set(WeaponInfo, AnchorWidth);
}

// The list widgets are children and die in the QWidget destructor, after Rows is gone, so the
// binding has to be cut while both still exist.
TEquipPage::~TEquipPage() {
  // The list control must not paint rows that are gone.
  CharInventory2->SetBoundList(nullptr);
  Rows->FreeAll();
}

void TEquipPage::ShowDescription(TPrimalDNDObject* item) {
  Host.ShowStatus(item ? ToQt(item->GetDescription()) : QString());
}

// A combo box without a selection reports -1; raising that to 0 keeps the result a valid index
// into CombatKits.
int TEquipPage::SelectedKit() const { return std::max(ComboBox1->currentIndex(), 0); }

void TEquipPage::ShowInventory() {
  // Refills the rows and RowMembers side by side: entry i of one belongs to entry i of the other.
  // Row pointers taken before this call must not be used after it.
  BuildStackRows(Char().Inventory, *Rows, RowMembers);
  if (CharInventory2->BoundList() != Rows.get()) CharInventory2->SetBoundList(Rows.get());
}

// Finds the row's position and takes the member at the same position, so row 2 leads to
// RowMembers[2]. The item may have left the inventory since the rows were built, so it is returned
// only if the inventory still contains it.
TDNDItem* TEquipPage::CarriedItem(const TPrimalDNDObject* row) {
  const int index = Rows->IndexOf(row);
  if (index < 0 || index >= static_cast<int>(RowMembers.size())) return nullptr;
  TDNDItem* item = RowMembers[static_cast<std::size_t>(index)];
  return Char().Inventory.Contains(item) ? item : nullptr;
}

void TEquipPage::BindLists() {
  TCharacter& c = Char();
  ShowInventory();
  // The kit lives inside the character, so its address tells whether the list still shows the
  // right one; it is bound again only when that address differs.
  TItemList* kit = &c.CombatKits[static_cast<std::size_t>(SelectedKit())];
  if (CharEquipped->BoundList() != kit) CharEquipped->SetBoundList(kit);
}

void TEquipPage::RepaintLists() {
  // The rows are copies and do not follow the inventory, so they are rebuilt before the repaint.
  ShowInventory();
  CharInventory2->Repaint();
  CharEquipped->Repaint();
}

// ---- the frame's calls ----------------------------------------------------------------------

void TEquipPage::ShowCharacter() {
  // Binding comes first, so that the lists belong to the present character before the switches are
  // compared with it.
  BindLists();
  // A box whose state changes runs its handler, as a click would.
  if (DualWield->isChecked() != (Char().DualWield > 0)) {
    DualWield->setChecked(Char().DualWield > 0);
    DualWieldClick();
  }
  // If the branch above ran, ShowSwitches has already set this box too, and the comparison finds
  // nothing left to do.
  if (TwoHandedWield->isChecked() != (Char().TwoHandedWield > 0)) {
    TwoHandedWield->setChecked(Char().TwoHandedWield > 0);
    TwoHandedWieldClick();
  }
  CheckWielding();
  RepaintLists();
}

void TEquipPage::EnterPage() {
  // The cast gives null when the host has no such page, and the rebuild is then skipped.
  if (auto* shop = dynamic_cast<TShopPage*>(Host.Page(TPageId::Shop))) shop->RebuildShopList();
  BindLists();
  RepaintLists();
}

void TEquipPage::NewCharacter() {
  // The change signal stays silent when the index is already 0, so the lists are bound explicitly
  // below.
  ComboBox1->setCurrentIndex(0);
  BindLists();
}

void TEquipPage::CharacterOpened() { BindLists(); }

// ---- equipping ------------------------------------------------------------------------------

void TEquipPage::CharInventory2Select(TPrimalDNDObject* object) {
  // One of a stack is equipped; the row (a copy) goes with the rebuild.
  TDNDItem* item = CarriedItem(object);
  // When the row is gone or Equip refuses, nothing has changed and the page is left as it is.
  if (!item || !Char().Equip(item, SelectedKit())) return;
  RepaintLists();
  CheckWielding();
  Host.RefreshCharacter();
}

void TEquipPage::CharEquippedSelect(TPrimalDNDObject* object) {
  // Rows here are the kit's own items, so a cast is enough and no lookup through RowMembers is
  // needed; a null row ends here as well.
  auto* item = dynamic_cast<TDNDItem*>(object);
  if (!item) return;
  Char().Unequip(item, SelectedKit());
  RepaintLists();
  CheckWielding();
  Host.RefreshCharacter();
}

void TEquipPage::ComboBox1Change() { BindLists(); }

// ---- wielding -------------------------------------------------------------------------------

void TEquipPage::DualWieldClick() {
  // The box gives only the wish. ShowSwitches then reads the state back from the character, so the
  // box returns to its old position if the wish was not taken.
  WeaponInfo->setText(ToQt(Char().SetDualWield(DualWield->isChecked())));
  ShowSwitches();
}

void TEquipPage::TwoHandedWieldClick() {
  WeaponInfo->setText(ToQt(Char().SetTwoHandedWield(TwoHandedWield->isChecked())));
  ShowSwitches();
}

void TEquipPage::CheckWielding() {
  WeaponInfo->setText(ToQt(Char().CheckWielding()));
  ShowSwitches();
}

void TEquipPage::ShowSwitches() {
  // Setting a box here must not run its click handler; `clicked` does not fire.
  DualWield->setChecked(Char().DualWield > 0);
  TwoHandedWield->setChecked(Char().TwoHandedWield > 0);
  // Must follow the two lines above, since it depends on the dual wield box as just set: while
  // that is on, the two-handed box cannot be clicked.
  TwoHandedWield->setEnabled(!DualWield->isChecked());
}
