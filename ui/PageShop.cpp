/*
 * Trades items between a filtered copy of the world's stock and the character's inventory, and
 * shows the purse. The filters drive RebuildShopList, which refills Shop, while ShowInventory
 * refills Rows and RowMembers, through which CarriedItem gets from a clicked row back to the real
 * item. Clicks lead to the character's Buy or Sell or to the laboratory dialog; money and
 * inventory are then shown again, and the host refreshes the character after a change. Both list
 * boxes point at lists this page owns, so a list must outlive its binding.
 */
#include "ui/PageShop.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

#include "character/DNDCharacter.h"
#include "character/DNDShop.h"
#include "lab/FrmLabratory.h"
#include "ui/kit/Anchors.h"
#include "ui/kit/ItemRowPaint.h"
#include "ui/kit/ListFilter.h"
#include "ui/kit/QtText.h"
#include "ui/kit/UniDndListbox.h"
#include "world/DNDWorld.h"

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

TShopPage::TShopPage(TPageHost& host, QWidget* parent)
    : TWizardPage(host, QStringLiteral("Items for sale:"), parent), Shop(std::make_unique<TItemList>()),
      Rows(std::make_unique<TItemList>()) {
  MakePageLabel(this, QStringLiteral("Type"), 8, 8, 34, 16);
  ItemType = new QComboBox(this);
  ItemType->setGeometry(44, 5, 197, 22);
  // The position in this box is what BuildShopList receives as the type filter, so the entries
  // must keep the order of ShopTypeNames. The same holds for the sizes below.
  for (const char* name : ShopTypeNames) ItemType->addItem(QString::fromLatin1(name));
  ItemType->setMaxVisibleItems(15);
  ItemType->setAccessibleName(QStringLiteral("Type"));
  QLabel* sizeLabel = MakePageLabel(this, QStringLiteral("Size"), 276, 8, 30, 16);
  ItemSize = new QComboBox(this);
  ItemSize->setGeometry(310, 5, 199, 22);
  for (const char* name : ShopSizeNames) ItemSize->addItem(QString::fromLatin1(name));
  ItemSize->setMaxVisibleItems(15);
  ItemSize->setAccessibleName(QStringLiteral("Size"));
  // Connected after both boxes are filled. Adding the first entry moves the index from -1 to 0 and
  // sends currentIndexChanged, which would run RebuildShopList while AvailableItems is still null.
  connect(ItemType, &QComboBox::currentIndexChanged, this, [this] { ItemTypeChange(); });
  connect(ItemSize, &QComboBox::currentIndexChanged, this, [this] { ItemTypeChange(); });

  Title->setGeometry(8, 34, 233, 18);
  AvailableItems = MakeItemList(this, 8, 54, 258, QStringLiteral("Click on an item to buy it"));
  AvailableItems->setAccessibleName(QStringLiteral("Available Items"));
  AddListFilter(AvailableItems);
  InventoryTitle = MakePageLabel(this, QStringLiteral("Inventory:"), 276, 34, 233, 18, true);
  CharInventory = MakeItemList(this, 276, 54, 258, QStringLiteral("Click on an item to sell it"));
  CharInventory->setAccessibleName(QStringLiteral("Inventory"));
  AvailableItems->OnPaint = PaintItemPriceRow;
  CharInventory->OnPaint = PaintItemPriceRow;
  AvailableItems->OnSelect = [this](TDNDListBox*, TPrimalDNDObject* item) {
    Host.RunGuarded([&] { AvailableItemsSelect(item); });
  };
  CharInventory->OnSelect = [this](TDNDListBox*, TPrimalDNDObject* item) {
    Host.RunGuarded([&] { CharInventorySelect(item); });
  };
  for (TDNDListBox* list : {AvailableItems, CharInventory})
    list->OnMouseMove = [this](TDNDListBox*, Qt::KeyboardModifiers, int, int, TPrimalDNDObject* item) {
      ShowDescription(item);
    };

  const char* coins[4] = {"PP", "GP", "SP", "CP"};
  const char* hints[4] = {"platinum", "gold", "silver", "copper"};
  // Each coin takes 59 pixels. For silver, c = 2, the label starts at 8 + 118 = 126 and the box at
  // 28 + 118 = 146; the box ends at 182, just before the copper label at 185. The order here must
  // match the one in ShowMoney, which fills the boxes by index.
  for (int c = 0; c < 4; ++c) {
    QLabel* coin = MakePageLabel(this, QString::fromLatin1(coins[c]), 8 + c * 59, 321, 20, 16);
    auto* box = new QLineEdit(this);
    box->setGeometry(28 + c * 59, 318, 36, 22);
    PageAnchors(this).Set(coin, AnchorBottom).Set(box, AnchorBottom);
    box->setReadOnly(true);
    box->setAlignment(Qt::AlignRight);
    box->setToolTip(QStringLiteral("Your character's %1 pieces").arg(QString::fromLatin1(hints[c])));
    box->setAccessibleName(QString::fromLatin1(coins[c]));
    box->setAccessibleDescription(box->toolTip());
    MoneyBoxes[static_cast<std::size_t>(c)] = box;
  }

  BtnLabratory = new QToolButton(this);
  BtnLabratory->setText(QStringLiteral("&Buy to Laboratory"));
  BtnLabratory->setCheckable(true);  // stays down until pressed again
  BtnLabratory->setGeometry(276, 317, 136, 25);
  BtnLabratory->setToolTip(QStringLiteral("When pressed, items you select to buy are placed in the item-lab"));
  BuyForFree = new QCheckBox(QStringLiteral("Buy for free"), this);
  BuyForFree->setGeometry(418, 319, 99, 20);

  // Under the purse: what it starts with.
  RollGold = new QPushButton(QStringLiteral("Roll starting gold"), this);
  RollGold->setGeometry(8, 348, 118, 25);
  RollGold->setToolTip(QStringLiteral("The first class's starting gold, rolled again; what the character "
                                      "carries is paid for out of it"));
  WealthByLevel = new QPushButton(QStringLiteral("Starting wealth by level"), this);
  WealthByLevel->setGeometry(132, 348, 150, 25);
  WealthByLevel->setToolTip(QStringLiteral("The wealth of a character made at this level (9,000 gp at 5th "
                                           "level); what the character carries is paid for out of it"));
  connect(RollGold, &QPushButton::clicked, this, [this] { RollGoldClick(); });
  connect(WealthByLevel, &QPushButton::clicked, this, [this] { WealthByLevelClick(); });
  PageAnchors(this).Set(RollGold, AnchorBottom).Set(WealthByLevel, AnchorBottom);

  // The two lists share the extra width and take the height; the purse
  // and the buttons stay under them.
  PageAnchors(this)
      .Place(ItemType, 0, 0.5, 0, 0)
      .Place(sizeLabel, 0.5, 0, 0, 0)
      .Place(ItemSize, 0.5, 0.5, 0, 0)
      .Place(AvailableItems, 0, 0.5, 0, 1)
      .Place(InventoryTitle, 0.5, 0, 0, 0)
      .Place(CharInventory, 0.5, 0.5, 0, 1)
      .Place(BtnLabratory, 0.5, 0, 1, 0)
      .Place(BuyForFree, 0.5, 0, 1, 0);

  AvailableItems->SetGroup(World().CurrentGroup);
}

// The list boxes are child widgets, destroyed by the QWidget base after this class's members.
// Without the unbinding they would outlive Shop and Rows while still pointing at them.
TShopPage::~TShopPage() {
  // The list control must not paint a list that is gone.
  AvailableItems->SetBoundList(nullptr);
  CharInventory->SetBoundList(nullptr);
  Shop->FreeAll();
  Rows->FreeAll();
}

// A null item, as when the pointer is over no row, clears the status text.
void TShopPage::ShowDescription(TPrimalDNDObject* item) {
  Host.ShowStatus(item ? ToQt(item->GetDescription()) : QString());
}

// ---- the frame's calls ----------------------------------------------------------------------

void TShopPage::ShowCharacter() {
  ShowMoney();
  ShowInventory();
}

// Entry also rebuilds the shop list, which ShowCharacter and CharacterOpened leave alone because
// it depends on the world and the filters, not on the character.
void TShopPage::EnterPage() {
  AvailableItems->SetGroup(World().CurrentGroup);
  RebuildShopList();
  ShowMoney();
  ShowInventory();
}

void TShopPage::NewCharacter() {
  // A filter that really moves sends currentIndexChanged and so rebuilds the shop list through
  // ItemTypeChange. A filter already at 0 sends nothing, and the list stays as it is.
  ItemType->setCurrentIndex(0);
  ItemSize->setCurrentIndex(0);
  ShowMoney();
  ShowInventory();
}

void TShopPage::CharacterOpened() {
  ShowMoney();
  ShowInventory();
}

void TShopPage::ShowInventory() {
  // Rows and RowMembers are filled together and run in parallel: the entry at an index in
  // RowMembers is the carried item that the row at that index stands for. CarriedItem relies on
  // this, so neither may be changed alone.
  BuildStackRows(Char().Inventory, *Rows, RowMembers);
  if (CharInventory->BoundList() != Rows.get()) CharInventory->SetBoundList(Rows.get());
  CharInventory->Repaint();
}

// Row 2 leads to RowMembers[2], for example. A row that is not in Rows gives null, and so does an
// item that has left the inventory since the rows were built; the Contains test keeps such a stale
// pointer from being handed out.
TDNDItem* TShopPage::CarriedItem(const TPrimalDNDObject* row) {
  const int index = Rows->IndexOf(row);
  if (index < 0 || index >= static_cast<int>(RowMembers.size())) return nullptr;
  TDNDItem* item = RowMembers[static_cast<std::size_t>(index)];
  return Char().Inventory.Contains(item) ? item : nullptr;
}

void TShopPage::WorldLoaded() {
  // The copies may name weapons of the old world; rebuild from the new one.
  RebuildShopList();
  AvailableItems->SetGroup(World().CurrentGroup);
}

void TShopPage::GroupChanged(int group) { AvailableItems->SetGroup(group); }

// ---- the shop -------------------------------------------------------------------------------

void TShopPage::RebuildShopList() {
  // Unbound first, so the list box holds no pointer into Shop while its contents are replaced.
  AvailableItems->SetBoundList(nullptr);
  // A size box without a selection has index -1, which is raised to 0, the first size entry; the
  // type index is passed on unchanged.
  BuildShopList(World().Items, ItemType->currentIndex(), std::max(ItemSize->currentIndex(), 0), *Shop);
  AvailableItems->SetBoundList(Shop.get());
}

void TShopPage::ShowMoney() {
  const TMoney& money = Char().Money;
  const std::int32_t coins[4] = {money.Platinum, money.Gold, money.Silver, money.Copper};
  for (std::size_t c = 0; c < 4; ++c) MoneyBoxes[c]->setText(QString::number(coins[c]));
}

void TShopPage::ItemTypeChange() { RebuildShopList(); }

void TShopPage::AvailableItemsSelect(TPrimalDNDObject* object) {
  // A null object or one that is not an item fails the cast, and the click does nothing.
  auto* item = dynamic_cast<TDNDItem*>(object);
  if (!item) return;
  if (BtnLabratory->isChecked()) {
    BuyToLaboratory(*item);
    return;
  }
  // What is carried counts toward the load; a refused purchase keeps its notice.
  const bool bought = Char().Buy(item, BuyForFree->isChecked());
  ShowMoney();
  ShowInventory();
  if (bought) Host.RefreshCharacter();
}

void TShopPage::BuyToLaboratory(const TDNDItem& item) {
  // The laboratory works on its own copy; the shop's stays as it is.
  auto copy = std::make_unique<TDNDItem>();
  copy->CopyFrom(item);
  TLabratory lab(Char().Money, Host.DialogParent());
  // The tick is copied before OnBuyForFree is set, so this first assignment does not call back
  // into the page. Later changes in the dialog are carried back to the page's own box.
  lab.BuyForFree->setChecked(BuyForFree->isChecked());
  lab.OnBuyForFree = [this](bool on) { BuyForFree->setChecked(on); };
  lab.ShowItem(copy.get());
  if (lab.exec() != QDialog::Accepted) return;  // the copy goes with `copy`
  // Ownership passes to the inventory here. Until then `copy` owns the item and the dialog merely
  // points at it; `copy` is declared before `lab`, so the item outlives the dialog on every way
  // out.
  Char().Inventory.Add(copy.release());
  ShowMoney();
  ShowInventory();
  Host.RefreshCharacter();
}

void TShopPage::CharInventorySelect(TPrimalDNDObject* object) {
  // One of a stack is sold; the row (a copy) goes with the rebuild.
  TDNDItem* item = CarriedItem(object);
  if (!item) return;
  // The "Buy for free" tick is passed to sales as well as to purchases.
  Char().Sell(item, BuyForFree->isChecked());
  ShowMoney();
  ShowInventory();
  Host.RefreshCharacter();
}

// ---- starting money ---------------------------------------------------------------------------

void TShopPage::RollGoldClick() { StartWith(&TCharacter::TakeRolledGold); }

void TShopPage::WealthByLevelClick() { StartWith(&TCharacter::TakeWealthByLevel); }

// Runs either kind of starting money, given as a pointer to a member function of the character.
// `taken` starts as false, so a guarded call that ends before the assignment counts as a refusal.
// The purse is shown again in both cases.
void TShopPage::StartWith(bool (TCharacter::*take)()) {
  bool taken = false;
  Host.RunGuarded([&] { taken = (Char().*take)(); });
  ShowMoney();
  // A refusal keeps its notice and changes nothing.
  if (taken) Host.RefreshCharacter();
}
