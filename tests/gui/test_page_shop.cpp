// The shop page and the laboratory it opens, driven through their widgets on
// the core rules world.
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QPainter>
#include <QTabWidget>

#include "ShopPageSupport.h"
#include "character/DNDLaboratory.h"
#include "model/DNDStream.h"
#include "support/GuiTestMain.h"
#include "ui/FrmMain.h"
#include "ui/PageShop.h"
#include "ui/kit/ItemRowPaint.h"

using namespace shoptest;

class ShopPageTest : public TGuiTest {
  Q_OBJECT

public:
  ShopPageTest() : TGuiTest(1234, TWorldReset::Emptied) {}

protected:
  void Init() override {
    HidePreviewWindow();
    w = std::make_unique<TMain>();
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    shop = w->ShopPage;
    QVERIFY(World().Items.Count() > 50);  // the core rules world
    hero().Money.Clear();
    hero().Money.Gold = 120;
    EnterShop();
  }

  void Cleanup() override {
    if (w) w->Character->MarkSaved();  // close without the save question
    w.reset();
  }

  std::unique_ptr<TMain> w;
  TShopPage* shop = nullptr;

  TCharacter& hero() { return *w->Character; }

  void EnterShop() {
    QTest::mouseClick(w->BtnNav[6], Qt::LeftButton);
    QCOMPARE(w->CurrentPage(), TPageId::Shop);
  }

  QString Coins() const {
    QStringList coins;
    for (QLineEdit* box : shop->MoneyBoxes) coins << box->text();
    return coins.join(QLatin1Char(' '));
  }

  // A price text as the row painter places it, black on white.
  static QImage PriceAt(QSize size, int row, int textWidth, const char* text, int top = 0) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    QFont font = VerdanaFont(9);
    font.setStyleStrategy(QFont::NoAntialias);
    p.setFont(font);
    p.setPen(Qt::black);
    const QFontMetrics fm(font);
    const QRect cell(1, top + row * 32 + 1, textWidth - 2, 32);
    const QString t = QString::fromLatin1(text);
    p.drawText(QPoint(cell.right() - 3 - fm.horizontalAdvance(t), cell.top() + fm.ascent()), t);
    return image;
  }

  // A carried item of that name, when the inventory list shows it.
  TDNDItem* Carried(const QString& name) {
    if (IndexOf(shop->CharInventory, name) < 0) return nullptr;
    for (TDNDItem* item : hero().Inventory)
      if (ToQt(item->GetName()) == name) return item;
    return nullptr;
  }

private slots:
  void filtersArmorsAndSmall() {
    QCOMPARE(shop->ItemType->currentText(), QStringLiteral("Weapons"));
    QVERIFY(Names(&shop->ShopList()).contains(QStringLiteral("Longsword")));
    shop->ItemType->setFocus();
    QTest::keyClick(shop->ItemType, Qt::Key_Down);
    QCOMPARE(shop->ItemType->currentText(), QStringLiteral("Armors"));
    for (int i = 0; i < 4; ++i) QTest::keyClick(shop->ItemSize, Qt::Key_Down);
    QCOMPARE(shop->ItemSize->currentText(), QStringLiteral("Small"));

    int expected = 0;
    for (const TDNDItem* item : World().Items)
      if (item->ItemType == itArmor && item->Size == 3) ++expected;
    QVERIFY(expected > 0);
    QCOMPARE(shop->ShopList().Count(), expected);
    for (const TDNDItem* item : shop->ShopList()) {
      QCOMPARE(item->ItemType, int(itArmor));
      QCOMPARE(item->Size, 3);
    }
    QVERIFY(Names(&shop->ShopList()).contains(QStringLiteral("Chain shirt (Small)")));
    QCOMPARE(shop->AvailableItems->BoundList(), static_cast<const TPrimalDNDList*>(&shop->ShopList()));
    KeepPicture(w.get(), QStringLiteral("shop-armors-small"));

    // Back to "Any": the medium armours return.
    for (int i = 0; i < 4; ++i) QTest::keyClick(shop->ItemSize, Qt::Key_Up);
    QVERIFY(Names(&shop->ShopList()).contains(QStringLiteral("Chain shirt")));
  }

  void buyingSellingAndNotEnoughMoney() {
    QVERIFY(ClickRow(shop->AvailableItems, QStringLiteral("Longsword")));
    QVERIFY(Carried(QStringLiteral("Longsword")));
    // 120 gp paying 15 gp: re-expressed in the largest coins.
    QCOMPARE(Coins(), QStringLiteral("10 5 0 0"));
    QVERIFY(!w->Hint->isVisible());

    // 105 gp do not buy a 150 gp chainmail.
    QTest::keyClick(shop->ItemType, Qt::Key_Down);
    QVERIFY(ClickRow(shop->AvailableItems, QStringLiteral("Chainmail")));
    QVERIFY(!Carried(QStringLiteral("Chainmail")));
    QCOMPARE(Coins(), QStringLiteral("10 5 0 0"));
    QVERIFY(w->Hint->isVisible());
    QCOMPARE(w->HintTitle->text(), QStringLiteral("Unmet Requirements"));
    QCOMPARE(w->HintText->text(), QStringLiteral("You need more money if you want to buy that."));

    // Selling gives the full price back, coin by coin.
    QVERIFY(ClickRow(shop->CharInventory, QStringLiteral("Longsword")));
    QVERIFY(!Carried(QStringLiteral("Longsword")));
    QCOMPARE(Coins(), QStringLiteral("10 20 0 0"));
    QCOMPARE(hero().Money.TotalCopper(), 12000);
  }

  // A 5th-level ranger starts with the wealth for the level in place of the
  // ranger's rolled gold; what is already carried is paid for out of it, and
  // the file keeps the choice in its purse.
  void startingWealthByLevelBesideTheRoll() {
    hero().SetRace(World().FindRace("Elf"));
    TBaseClass* ranger = World().FindClass("Ranger");
    QVERIFY(ranger && ranger->GoldDice > 0 && ranger->GoldDie > 0 && ranger->GoldMultiplier > 0);
    hero().AddClass(ranger)->SetLevel(5);
    w->RefreshClassSelector();
    w->RefreshCharacter();
    const std::int32_t least = ranger->GoldDice * ranger->GoldMultiplier;
    const std::int32_t most = least * ranger->GoldDie;
    QVERIFY(hero().Money.Gold >= least && hero().Money.Gold <= most);  // rolled when the class came
    EnterShop();
    QCOMPARE(shop->WealthByLevel->text(), QStringLiteral("Starting wealth by level"));

    QTest::mouseClick(shop->WealthByLevel, Qt::LeftButton);
    QCOMPARE(Coins(), QStringLiteral("0 9000 0 0"));
    QVERIFY(hero().Modified());
    KeepPicture(w.get(), QStringLiteral("shop-wealth-by-level"));

    QVERIFY(ClickRow(shop->AvailableItems, QStringLiteral("Longsword")));
    QCOMPARE(Coins(), QStringLiteral("898 5 0 0"));
    QTest::mouseClick(shop->WealthByLevel, Qt::LeftButton);
    QCOMPARE(Coins(), QStringLiteral("0 8985 0 0"));
    QVERIFY(Carried(QStringLiteral("Longsword")));

    // The purse is what the file keeps: the block after the last row.
    TDNDStream block;
    block.WriteString("TamsholtPursev1.00");
    for (std::int32_t coin : {0, 8985, 0, 0}) block.WriteInteger(coin);
    const std::string bytes = hero().SaveToBytes();
    QVERIFY(bytes.size() > block.Data().size());
    QCOMPARE(bytes.substr(bytes.size() - block.Data().size()), block.Data());

    // Today's roll stays on offer, paying for the longsword as well.
    QTest::mouseClick(shop->RollGold, Qt::LeftButton);
    QCOMPARE(hero().Money.Platinum, 0);
    QVERIFY(hero().Money.Gold >= least - 15 && hero().Money.Gold <= most - 15);
    QCOMPARE((hero().Money.Gold + 15) % ranger->GoldMultiplier, 0);
    QCOMPARE(shop->MoneyBoxes[1]->text(), QString::number(hero().Money.Gold));
    QVERIFY(!w->Hint->isVisible());
  }

  // Two "Arrows (20)" bought are one row with its count; a click sells one.
  // The file keeps a record for each, so the weight and the price add up.
  void identicalItemsStackInOneRow() {
    for (int i = 0; i < 7; ++i) QTest::keyClick(shop->ItemType, Qt::Key_Down);
    QCOMPARE(shop->ItemType->currentText(), QStringLiteral("Ammunition"));
    QVERIFY(ClickRow(shop->AvailableItems, QStringLiteral("Arrows (20)")));
    QCOMPARE(Names(shop->CharInventory->BoundList()), QStringList({"Arrows (20)"}));
    QVERIFY(ClickRow(shop->AvailableItems, QStringLiteral("Arrows (20)")));
    QVERIFY(ClickRow(shop->AvailableItems, QStringLiteral("Bolts, crossbow (10)")));
    QVERIFY(ClickRow(shop->AvailableItems, QStringLiteral("Arrows (20)")));
    QCOMPARE(Names(shop->CharInventory->BoundList()), QStringList({"Arrows (20) x3", "Bolts, crossbow (10)"}));
    QCOMPARE(Names(&hero().Inventory),
             QStringList({"Arrows (20)", "Arrows (20)", "Bolts, crossbow (10)", "Arrows (20)"}));
    const TDNDItem* arrows = World().FindItem("Arrows (20)");
    QVERIFY(arrows && arrows->Weight > 0 && arrows->Cost.TotalCopper() > 0);
    QCOMPARE(hero().CarriedWeight(), 3 * arrows->Weight + World().FindItem("Bolts, crossbow (10)")->Weight);
    const std::int32_t purse = hero().Money.TotalCopper();
    KeepPicture(w.get(), QStringLiteral("shop-stacked"));
    // The row shows the price of one, which is what a click gives back.
    const QImage rows = shop->CharInventory->grab().toImage();
    QVERIFY(HasColour(rows, QRect(150, 0, 83, 14), PriceColour));

    QVERIFY(ClickRow(shop->CharInventory, QStringLiteral("Arrows (20) x3")));
    QCOMPARE(Names(shop->CharInventory->BoundList()), QStringList({"Arrows (20) x2", "Bolts, crossbow (10)"}));
    QCOMPARE(hero().Money.TotalCopper(), purse + arrows->Cost.TotalCopper());
    QCOMPARE(hero().CarriedWeight(), 2 * arrows->Weight + World().FindItem("Bolts, crossbow (10)")->Weight);
    QVERIFY(ClickRow(shop->CharInventory, QStringLiteral("Arrows (20) x2")));
    QVERIFY(ClickRow(shop->CharInventory, QStringLiteral("Arrows (20)")));
    QCOMPARE(Names(shop->CharInventory->BoundList()), QStringList({"Bolts, crossbow (10)"}));
    QCOMPARE(Names(&hero().Inventory), QStringList({"Bolts, crossbow (10)"}));
    QCOMPARE(hero().Money.TotalCopper(), purse + 3 * arrows->Cost.TotalCopper());

    // The undo steps back through the sales.
    QWidget* focus = QApplication::focusWidget() ? QApplication::focusWidget() : w.get();
    QTest::keyClick(focus, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(Names(shop->CharInventory->BoundList()), QStringList({"Arrows (20)", "Bolts, crossbow (10)"}));
  }

  void buyingAndSellingForFree() {
    ClickBox(shop->BuyForFree);
    QVERIFY(shop->BuyForFree->isChecked());
    QVERIFY(ClickRow(shop->AvailableItems, QStringLiteral("Longsword")));
    QVERIFY(ClickRow(shop->AvailableItems, QStringLiteral("Dagger")));
    QCOMPARE(Names(&hero().Inventory), QStringList({"Longsword", "Dagger"}));
    QCOMPARE(Coins(), QStringLiteral("0 120 0 0"));
    QVERIFY(ClickRow(shop->CharInventory, QStringLiteral("Longsword")));
    QCOMPARE(Names(&hero().Inventory), QStringList({"Dagger"}));
    QCOMPARE(Coins(), QStringLiteral("0 120 0 0"));
    // The bought item is a copy of its own.
    QVERIFY(hero().Inventory.First() != World().FindItem("Dagger"));
  }

  // The price at the top right in dark blue ("Free " for the club), the
  // summary at the bottom left in grey; under another booklet every shop row
  // is grey, the inventory keeps its colours.
  void rowTextsAndGreyRowsUnderAnotherBooklet() {
    ClickBox(shop->BuyForFree);
    QVERIFY(ClickRow(shop->AvailableItems, QStringLiteral("Club")));
    const int clubRow = IndexOf(shop->AvailableItems, QStringLiteral("Club")) - shop->AvailableItems->FirstVisible();
    QVERIFY(clubRow >= 0);
    QCOMPARE(World().FindItem("Club")->Cost.ToText(), std::string());
    const int w0 = shop->AvailableItems->TextAreaWidth();
    const int strip = shop->AvailableItems->TopStrip();  // the filter field above the rows
    const QRect priceArea(w0 / 2, strip + clubRow * 32 + 1, w0 / 2 - 1, 12);
    const QRect summaryArea(2, strip + clubRow * 32 + 20, w0 / 2, 12);
    QImage rows = shop->AvailableItems->grab().toImage();
    QVERIFY(HasColour(rows, priceArea, PriceColour));
    // The ink is "Free " drawn at the top right, 3 pixels inside the cell.
    QVERIFY(InkOf(rows, priceArea, PriceColour) == InkOf(PriceAt(rows.size(), clubRow, w0, "Free ", strip), priceArea, Qt::black));
    QVERIFY(InkOf(rows, priceArea, PriceColour) != InkOf(PriceAt(rows.size(), clubRow, w0, " 1 gp ", strip), priceArea, Qt::black));
    QVERIFY(HasColour(rows, summaryArea, SummaryColour));
    QVERIFY(!HasColour(rows, priceArea, PriceOtherGroupColour));
    KeepPicture(shop, QStringLiteral("shop-page"));

    World().ResourceGroups.push_back("Unearthed");
    w->FillBooklets();
    w->RGroupSelector->setFocus();
    QTest::keyClick(w->RGroupSelector, Qt::Key_Down);
    QCOMPARE(World().CurrentGroup, 1);
    QCOMPARE(shop->AvailableItems->Group(), 1);
    rows = shop->AvailableItems->grab().toImage();
    QVERIFY(HasColour(rows, priceArea, PriceOtherGroupColour));
    QVERIFY(!HasColour(rows, priceArea, PriceColour));
    QCOMPARE(QColor(rows.pixel(4, clubRow * 32 + 16)), QColor(0x88, 0x88, 0x88));
    // The inventory's copies are no booklet's entries: drawn as always.
    const QImage carried = shop->CharInventory->grab().toImage();
    QVERIFY(HasColour(carried, QRect(w0 / 2, 1, w0 / 2 - 1, 12), PriceColour));
    KeepPicture(shop, QStringLiteral("shop-other-booklet"));
  }

  void laboratoryOpenedByTheToggleAndAssembled() {
    QTest::mouseClick(shop->BtnLabratory, Qt::LeftButton);
    QVERIFY(shop->BtnLabratory->isChecked());
    QString shownName, price;
    AnswerLaboratory([&](TLabratory& lab) {
      shownName = lab.NameBox->text();
      QVERIFY(lab.PageControl->isTabVisible(0));
      QVERIFY(!lab.PageControl->isTabVisible(1));
      QComboBox* list = lab.EnhancementLists[0];
      list->setFocus();
      QTest::keyClick(list, Qt::Key_Down);
      QTest::keyClick(list, Qt::Key_Down);
      QCOMPARE(list->currentText(), QStringLiteral("+1 Weapon Bonus"));
      QCheckBox* flaming = lab.AbilityBoxes[0][0][1];
      QCOMPARE(flaming->text(), QStringLiteral("Flaming"));
      QVERIFY(flaming->isEnabled());
      ClickBox(flaming);
      QVERIFY(flaming->isChecked());
      price = lab.PriceBoxes[1]->text();
      KeepPicture(&lab, QStringLiteral("laboratory-weapon"));
      QTest::mouseClick(lab.AssembleBtn, Qt::LeftButton);
    });
    hero().Money.Gold = 9000;
    QVERIFY(ClickRow(shop->AvailableItems, QStringLiteral("Longsword")));
    QCOMPARE(shownName, QStringLiteral("Longsword"));
    QCOMPARE(price, QStringLiteral("8315"));
    TDNDItem* sword = Carried(QStringLiteral("Flaming Longsword +1"));
    QVERIFY(sword);
    QCOMPARE(sword->Enhancement, 2);
    QCOMPARE(sword->Cost.Gold, 8315);
    // 9000 gp less 8315 gp: 685 gp, counted back into coins.
    QCOMPARE(Coins(), QStringLiteral("68 5 0 0"));
    // The shop's own copy is untouched, and the button is still down.
    QVERIFY(IndexOf(shop->AvailableItems, QStringLiteral("Longsword")) >= 0);
    QCOMPARE(World().FindItem("Longsword")->Enhancement, 0);
    QVERIFY(shop->BtnLabratory->isChecked());

    // Cancelled: nothing bought, nothing paid.
    AnswerLaboratory([&](TLabratory& lab) {
      QTest::keyClick(lab.EnhancementLists[0], Qt::Key_Down);
      QTest::mouseClick(lab.CancelBtn, Qt::LeftButton);
    });
    QVERIFY(ClickRow(shop->AvailableItems, QStringLiteral("Dagger")));
    QCOMPARE(hero().Inventory.Count(), 1);
    QCOMPARE(Coins(), QStringLiteral("68 5 0 0"));

    // Raised again, the toggle buys plainly.
    QTest::mouseClick(shop->BtnLabratory, Qt::LeftButton);
    QVERIFY(!shop->BtnLabratory->isChecked());
    QVERIFY(ClickRow(shop->AvailableItems, QStringLiteral("Dagger")));
    QVERIFY(Carried(QStringLiteral("Dagger")));
  }

  void laboratoryShortOfMoneyStaysOpen() {
    QTest::mouseClick(shop->BtnLabratory, Qt::LeftButton);
    bool stayedOpen = false;
    AnswerLaboratory([&](TLabratory& lab) {
      lab.EnhancementLists[0]->setFocus();
      QTest::keyClick(lab.EnhancementLists[0], Qt::Key_Down);  // masterwork: 315 gp
      QTest::mouseClick(lab.AssembleBtn, Qt::LeftButton);
      stayedOpen = lab.isVisible();
      QCOMPARE(lab.NameBox->text(), QStringLiteral("Longsword"));
      QTest::mouseClick(lab.CancelBtn, Qt::LeftButton);
    });
    QVERIFY(ClickRow(shop->AvailableItems, QStringLiteral("Longsword")));
    QVERIFY(stayedOpen);
    QVERIFY(Dialogs::Shown().contains(QStringLiteral("You need more money if you want to buy that.")));
    QCOMPARE(hero().Inventory.Count(), 0);
    QCOMPARE(Coins(), QStringLiteral("0 120 0 0"));
  }

  // "Buy for free" goes into the laboratory and comes back out of it.
  void laboratoryBuysForFreeAndMirrorsTheBox() {
    QTest::mouseClick(shop->BtnLabratory, Qt::LeftButton);
    ClickBox(shop->BuyForFree);
    bool ticked = false;
    AnswerLaboratory([&](TLabratory& lab) {
      ticked = lab.BuyForFree->isChecked();
      QVERIFY(lab.PageControl->isTabVisible(1));  // "Armors"
      lab.EnhancementLists[1]->setFocus();
      for (int i = 0; i < 3; ++i) QTest::keyClick(lab.EnhancementLists[1], Qt::Key_Down);
      KeepPicture(&lab, QStringLiteral("laboratory-armor"));
      QTest::mouseClick(lab.AssembleBtn, Qt::LeftButton);
    });
    QTest::keyClick(shop->ItemType, Qt::Key_Down);
    QVERIFY(ClickRow(shop->AvailableItems, QStringLiteral("Chain shirt")));
    QVERIFY(ticked);
    TDNDItem* shirt = Carried(QStringLiteral("Chain shirt +2"));
    QVERIFY(shirt);
    QCOMPARE(shirt->ArmorBonus, 6);
    QCOMPARE(shirt->Cost.Gold, 100 + 150 + 4000);
    QCOMPARE(Coins(), QStringLiteral("0 120 0 0"));

    // Unticked in the laboratory: unticked in the shop too.
    AnswerLaboratory([&](TLabratory& lab) {
      QVERIFY(lab.PageControl->isTabVisible(3));  // gear: the empty "General" page
      ClickBox(lab.BuyForFree);
      QTest::mouseClick(lab.AssembleBtn, Qt::LeftButton);
    });
    QTest::keyClick(shop->ItemType, Qt::Key_Down);
    QCOMPARE(shop->ItemType->currentText(), QStringLiteral("Adventuring gear"));
    const QString gear = ToQt(shop->ShopList().First()->GetName());
    const std::int32_t cost = shop->ShopList().First()->Cost.TotalCopper();
    QVERIFY(ClickRow(shop->AvailableItems, gear));
    QVERIFY(!shop->BuyForFree->isChecked());
    QVERIFY(Carried(gear));
    QCOMPARE(hero().Money.TotalCopper(), 12000 - cost);
  }

  // The window follows the order: boxes that no longer fit are disabled, and
  // a raised bonus that does not fit moves the list back down.
  void laboratoryListFallsBackAndBoxesFollow() {
    TMoney purse;
    TDNDItem sword;
    sword.CopyFrom(*World().FindItem("Longsword"));
    TLabratory lab(purse, w.get());
    lab.ShowItem(&sword);
    lab.show();
    QComboBox* list = lab.EnhancementLists[0];
    const auto& melee = lab.AbilityBoxes[0][0];
    auto box = [&](const char* caption) -> QCheckBox* {
      for (QCheckBox* b : melee)
        if (b->text() == QLatin1String(caption)) return b;
      return nullptr;
    };
    QVERIFY(box("Vorpal") && box("Brilliant energy") && box("Keen"));
    QVERIFY(!box("Vorpal")->isEnabled());  // "None": nothing to tick
    list->setFocus();
    QTest::keyClick(list, Qt::Key_Down);
    QTest::keyClick(list, Qt::Key_Down);  // +1
    ClickBox(box("Vorpal"));
    ClickBox(box("Brilliant energy"));
    QVERIFY(box("Vorpal")->isChecked() && box("Brilliant energy")->isChecked());
    QVERIFY(!box("Keen")->isEnabled());
    QCOMPARE(lab.PriceBoxes[1]->text(), QStringLiteral("200315"));
    QTest::keyClick(list, Qt::Key_End);  // +5
    QCOMPARE(list->currentText(), QStringLiteral("+1 Weapon Bonus"));
    QCOMPARE(lab.PriceBoxes[1]->text(), QStringLiteral("200315"));
    // Unticking makes room again.
    ClickBox(box("Brilliant energy"));
    QVERIFY(box("Keen")->isEnabled());
    QCOMPARE(lab.PriceBoxes[1]->text(), QStringLiteral("72315"));
    // Back to "None": all unticked and disabled.
    QTest::keyClick(list, Qt::Key_Home);
    QVERIFY(!box("Vorpal")->isChecked());
    QVERIFY(!box("Vorpal")->isEnabled());
    QCOMPARE(lab.PriceBoxes[1]->text(), QStringLiteral("15"));
    lab.reject();
    QCOMPARE(sword.GetName(), std::string("Longsword"));
  }

  void laboratoryWindowLooksRight() {
    TMoney purse;
    TDNDItem shield;
    shield.CopyFrom(*World().FindItem("Buckler"));
    TLabratory lab(purse, w.get());
    lab.ShowItem(&shield);
    lab.show();
    QVERIFY(lab.PageControl->isTabVisible(2));
    QCOMPARE(lab.PageControl->tabText(2), QStringLiteral("Shield"));
    QCOMPARE(lab.AbilityBoxes[2][0].size(), std::size_t(18));
    QCOMPARE(lab.PriceBoxes[1]->text(), QStringLiteral("15"));
    QCOMPARE(lab.LinkAddress(),
             QUrl::fromLocalFile(ProgramPath(QStringLiteral("tamsholt3e.html"))).toString() +
                 QStringLiteral("#laboratory"));
    QSettings(QStringLiteral("Tamsholt3e")).setValue(QStringLiteral("LaboratoryLink"), "https://example.org/lab");
    QCOMPARE(lab.LinkAddress(), QStringLiteral("https://example.org/lab"));
    // The portrait is a picture, not an empty square.
    const QImage portrait = TLabratory::Portrait().toImage();
    QVERIFY(portrait.pixel(36, 48) != portrait.pixel(4, 4));
    KeepPicture(&lab, QStringLiteral("laboratory-shield"));
    lab.reject();
  }
};

int main(int argc, char** argv) { return RunGuiTest<ShopPageTest>(argc, argv); }

#include "test_page_shop.moc"
