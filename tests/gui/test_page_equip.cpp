// The equipment page, driven through its widgets on the core rules world, and
// a whole shopping trip: laboratory, equipping, saving, opening, the sheet.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "ShopPageSupport.h"
#include "support/GuiTestMain.h"
#include "ui/FrmMain.h"
#include "ui/PageEquip.h"
#include "ui/PageShop.h"

using namespace shoptest;

namespace {
// Tests equipping through the window's own widgets: items are bought on the shop page, moved
// between the inventory and the character's first combat kit by clicking rows, and then checked in
// the page's text and in the character's figures. Init builds a new window with a first-level
// fighter for each test. Message boxes and file names are scripted through Dialogs, with an answer
// set before the click that needs it. The last test also saves, reloads and exports, reading the
// sheet back with ReadAll, which returns empty bytes when the file cannot be opened.
QByteArray ReadAll(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
}  // namespace

class EquipPageTest : public TGuiTest {
  Q_OBJECT

public:
  EquipPageTest() : TGuiTest(1234, TWorldReset::Emptied) {}

protected:
  void Init() override {
    // Called before the window is built, so the setting is in place when the window first shows.
    HidePreviewWindow();
    w = std::make_unique<TMain>();
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    shop = w->ShopPage;
    equip = w->EquipPage;
    // A first-level fighter, so that attacks have a base.
    hero().AddClass(World().FindClass("Fighter"));
    // The class was added straight to the character, past the widgets, so the selector and the
    // pages have to be refreshed by hand.
    w->RefreshClassSelector();
    w->RefreshCharacter();
    QVERIFY(hero().Race);
    // The kit selector stays hidden at index 0, which is why the tests look only at CombatKits[0].
    QCOMPARE(equip->ComboBox1->currentIndex(), 0);
    QVERIFY(equip->ComboBox1->isHidden());
  }

  // Marks the character saved first, so the window is destroyed with no unsaved change pending.
  // The null check covers an Init that stopped before making the window.
  void Cleanup() override {
    if (w) w->Character->MarkSaved();
    w.reset();
  }

  // Owns the window; shop and equip point into it and are valid only until Cleanup resets it.
  std::unique_ptr<TMain> w;
  TShopPage* shop = nullptr;
  TEquipPage* equip = nullptr;

  // Goes through the window at each call and keeps no reference, so after a new or loaded
  // character the tests read the one the window holds now.
  TCharacter& hero() { return *w->Character; }

  // Buys catalogue items for free through the shop page, then opens the equipment page.
  void BuyAndEnterEquip(const QStringList& weapons, const QStringList& armours = {}) {
    QTest::mouseClick(w->BtnNav[6], Qt::LeftButton);
    // A click toggles the box, so it is clicked only while unticked; a second click would bring
    // the prices back.
    if (!shop->BuyForFree->isChecked()) ClickBox(shop->BuyForFree);
    for (const QString& name : weapons) QVERIFY2(ClickRow(shop->AvailableItems, name), qPrintable(name));
    if (!armours.isEmpty()) {
      // One step down from the weapons leads to the list that holds both armour and shields. This
      // counts on the selector still standing at weapons, so call the helper once per test.
      QTest::keyClick(shop->ItemType, Qt::Key_Down);
      for (const QString& name : armours) QVERIFY2(ClickRow(shop->AvailableItems, name), qPrintable(name));
    }
    QTest::mouseClick(w->BtnNav[7], Qt::LeftButton);
    QCOMPARE(w->CurrentPage(), TPageId::Equip);
  }

  // The text must match the whole row, count included: a stack of two is "Dagger x2", not
  // "Dagger".
  void Equip(const QString& name) { QVERIFY2(ClickRow(equip->CharInventory2, name), qPrintable(name)); }

  // Reads the character's kit and not the list on the page, in the order the items were equipped.
  QStringList Kit() { return Names(&hero().CombatKits[0]); }

private slots:
  void equippingAndUnequippingChangeArmourClassAndWeapons() {
    BuyAndEnterEquip({"Longsword", "Dagger"}, {"Chain shirt", "Buckler"});
    // Taken while nothing is worn, as the base for the sums below.
    const int bare = hero().TotalArmorClass();
    QCOMPARE(equip->WeaponInfo->text(), QStringLiteral("No weapons wielded"));
    Equip(QStringLiteral("Chain shirt"));
    // The armour's bonus counts, and its dexterity limit.
    const int dexLoss = hero().AbilityModifier(1) - hero().DexterityToAC();
    QCOMPARE(hero().TotalArmorClass(), bare + 4 - dexLoss);
    QCOMPARE(hero().ArmorAC(), 4);
    Equip(QStringLiteral("Buckler"));
    QCOMPARE(hero().ShieldAC(), 1);
    // The same dexLoss still fits: the buckler adds its 1 and limits dexterity no further.
    QCOMPARE(hero().TotalArmorClass(), bare + 4 + 1 - dexLoss);
    Equip(QStringLiteral("Longsword"));
    QCOMPARE(equip->WeaponInfo->text(), QStringLiteral("Longsword"));
    Equip(QStringLiteral("Dagger"));
    QCOMPARE(equip->WeaponInfo->text(), QStringLiteral("Longsword + Dagger"));
    QCOMPARE(Kit(), QStringList({"Chain shirt", "Buckler", "Longsword", "Dagger"}));
    // Equipping moves an item out of the inventory; it leaves no copy behind.
    QCOMPARE(hero().Inventory.Count(), 0);
    QVERIFY(!hero().WeaponDamageText(0).empty());
    KeepPicture(w.get(), QStringLiteral("equip-page"));

    // A click on an equipped item puts it back.
    QVERIFY(ClickRow(equip->CharEquipped, QStringLiteral("Longsword")));
    QCOMPARE(Kit(), QStringList({"Chain shirt", "Buckler", "Dagger"}));
    QCOMPARE(Names(&hero().Inventory), QStringList({"Longsword"}));
    QCOMPARE(equip->WeaponInfo->text(), QStringLiteral("Dagger"));
    QVERIFY(ClickRow(equip->CharEquipped, QStringLiteral("Buckler")));
    QCOMPARE(hero().ShieldAC(), 0);
  }

  // Whatever the fourth item is, three weapons in the kit bring the question.
  void aFourthItemAfterThreeWeaponsAsks() {
    BuyAndEnterEquip({"Dagger", "Club", "Sickle"}, {"Buckler"});
    for (const char* name : {"Dagger", "Club", "Sickle"}) Equip(QString::fromLatin1(name));
    // Three weapons go in without a question, so the one below comes from the fourth item alone.
    QCOMPARE(Dialogs::Shown().size(), 0);
    const QString question = QStringLiteral(
        "Only the first three weapons will be calculated on your character sheet. Add this one anyway?");
    Equip(QStringLiteral("Buckler"));  // answered Cancel
    QCOMPARE(Dialogs::Shown().last(), question);
    QCOMPARE(Kit(), QStringList({"Dagger", "Club", "Sickle"}));
    QCOMPARE(Names(&hero().Inventory), QStringList({"Buckler"}));
    // The answer has to be waiting before the click, because the question is asked while the click
    // is being handled.
    Dialogs::SetNextAnswer(TAnswer::Ok);
    Equip(QStringLiteral("Buckler"));
    // One question per attempt: the refusal is not remembered, and neither is it asked twice.
    QCOMPARE(Dialogs::Shown().size(), 2);
    QCOMPARE(Kit(), QStringList({"Dagger", "Club", "Sickle", "Buckler"}));
    // The buckler joins the kit but is no weapon, so the text still names three.
    QCOMPARE(equip->WeaponInfo->text(), QStringLiteral("Dagger + Club + Sickle"));
  }

  void dualWieldingNeedsASecondWeapon() {
    BuyAndEnterEquip({"Longsword", "Dagger"});
    Equip(QStringLiteral("Longsword"));
    ClickBox(equip->DualWield);
    QCOMPARE(Dialogs::Shown().last(), QStringLiteral("Need more than one weapon equipped."));
    // The click had ticked the box; the refusal must untick it again, or page and character would
    // disagree.
    QVERIFY(!equip->DualWield->isChecked());
    QVERIFY(!equip->TwoHandedWield->isChecked());
    QCOMPARE(hero().DualWield, 0);
    QVERIFY(equip->TwoHandedWield->isEnabled());

    Equip(QStringLiteral("Dagger"));
    // Kept from before the box is ticked, for the comparison below, which asks only that the
    // attack changes and not by how much.
    const std::string single = hero().WeaponAttackText(0);
    ClickBox(equip->DualWield);
    QVERIFY(equip->DualWield->isChecked());
    QCOMPARE(hero().DualWield, 1);
    // The two ways of wielding exclude each other, so the other box is locked while this one is
    // ticked.
    QVERIFY(!equip->TwoHandedWield->isEnabled());
    QCOMPARE(equip->WeaponInfo->text(),
             QStringLiteral("Longsword wielded in main hand + Dagger wielded in off hand"));
    QVERIFY(hero().WeaponAttackText(0) != single);  // the two-weapon penalty
    ClickBox(equip->DualWield);
    QCOMPARE(hero().DualWield, 0);
    QVERIFY(equip->TwoHandedWield->isEnabled());
    QCOMPARE(equip->WeaponInfo->text(), QStringLiteral("Longsword + Dagger"));
  }

  // Identical items stack in the inventory here as in the shop; a click equips one of them.
  void identicalItemsStackAndOneIsEquipped() {
    BuyAndEnterEquip({"Dagger", "Longsword", "Dagger"});
    // The second dagger was bought after the longsword but joins the first one's row, so a stack
    // stands where its first item stood.
    QCOMPARE(Names(equip->CharInventory2->BoundList()), QStringList({"Dagger x2", "Longsword"}));
    Equip(QStringLiteral("Dagger x2"));
    QCOMPARE(Kit(), QStringList({"Dagger"}));
    QCOMPARE(Names(equip->CharInventory2->BoundList()), QStringList({"Dagger", "Longsword"}));
    QCOMPARE(Names(&hero().Inventory), QStringList({"Dagger", "Longsword"}));
    Equip(QStringLiteral("Dagger"));
    QCOMPARE(Kit(), QStringList({"Dagger", "Dagger"}));
    QCOMPARE(equip->WeaponInfo->text(), QStringLiteral("Dagger + Dagger"));
    // The equipped list keeps one row each: its order is the hands'.
    QCOMPARE(Names(equip->CharEquipped->BoundList()), QStringList({"Dagger", "Dagger"}));
    // Both rows read the same, so two equal clicks put the daggers back one at a time.
    QVERIFY(ClickRow(equip->CharEquipped, QStringLiteral("Dagger")));
    QVERIFY(ClickRow(equip->CharEquipped, QStringLiteral("Dagger")));
    // The longsword never left the inventory, so it is now first and the returned daggers stack
    // behind it.
    QCOMPARE(Names(equip->CharInventory2->BoundList()), QStringList({"Longsword", "Dagger x2"}));
    KeepPicture(w.get(), QStringLiteral("equip-stacked"));
  }

  // A bow takes both hands: with a longsword beside it only one of the two is
  // in use, and "Wield two weapons" is refused.
  void aBowNeedsBothHands() {
    BuyAndEnterEquip({"Longsword", "Longbow", "Shortbow"});
    Equip(QStringLiteral("Longsword"));
    Equip(QStringLiteral("Longbow"));
    QVERIFY(!equip->DualWield->isChecked());
    // The first weapon in the kit decides which one is in use, so here the bow is the one merely
    // carried.
    QCOMPARE(equip->WeaponInfo->text(), QStringLiteral("Longsword in use; Longbow carried (needs both hands)"));
    KeepPicture(w.get(), QStringLiteral("equip-bow"));

    ClickBox(equip->DualWield);
    QCOMPARE(Dialogs::Shown().last(), QStringLiteral("Longbow is too big to dual-wield."));
    QVERIFY(!equip->DualWield->isChecked());
    QCOMPARE(hero().DualWield, 0);
    QCOMPARE(equip->WeaponInfo->text(), QStringLiteral("Longsword in use; Longbow carried (needs both hands)"));

    // The bow first in the kit is the weapon in use; a shortbow is no smaller a burden.
    QVERIFY(ClickRow(equip->CharEquipped, QStringLiteral("Longsword")));
    QVERIFY(ClickRow(equip->CharEquipped, QStringLiteral("Longbow")));
    Equip(QStringLiteral("Shortbow"));
    Equip(QStringLiteral("Longsword"));
    QCOMPARE(equip->WeaponInfo->text(), QStringLiteral("Shortbow in use (both hands); Longsword carried"));
    // Counting the messages shows that this click posts exactly one of its own, and that the text
    // read next is not left over from earlier.
    const int shown = Dialogs::Shown().size();
    ClickBox(equip->DualWield);
    QCOMPARE(Dialogs::Shown().size(), shown + 1);
    QCOMPARE(Dialogs::Shown().last(), QStringLiteral("Shortbow needs both hands and cannot be dual-wielded."));
    QVERIFY(!equip->DualWield->isChecked());
    QCOMPARE(hero().DualWield, 0);
    // A bow refuses this box too, for the opposite reason: two hands are already a given, so there
    // is nothing to choose.
    ClickBox(equip->TwoHandedWield);
    QCOMPARE(Dialogs::Shown().last(), QStringLiteral("Shortbow is always wielded in both hands."));
    QVERIFY(!equip->TwoHandedWield->isChecked());
  }

  void theTwoHandedBox() {
    BuyAndEnterEquip({"Longsword", "Quarterstaff"});
    Equip(QStringLiteral("Longsword"));
    ClickBox(equip->TwoHandedWield);
    QCOMPARE(Dialogs::Shown().last(), QStringLiteral("Longsword cannot be wielded with two hands."));
    QVERIFY(!equip->TwoHandedWield->isChecked());
    QCOMPARE(hero().TwoHandedWield, 0);

    // A double weapon leading the kit serves both hands.
    QVERIFY(ClickRow(equip->CharEquipped, QStringLiteral("Longsword")));
    Equip(QStringLiteral("Quarterstaff"));
    // The earlier refusal is already in the list, so success is shown by the count standing still.
    const int shown = Dialogs::Shown().size();
    ClickBox(equip->TwoHandedWield);
    QCOMPARE(Dialogs::Shown().size(), shown);
    QVERIFY(equip->TwoHandedWield->isChecked());
    QCOMPARE(hero().TwoHandedWield, 1);
    QCOMPARE(equip->WeaponInfo->text(), QStringLiteral("Quarterstaff wielded in both hands."));
    // The second hand, index 1, holds the very same object as the kit's first entry, not a second
    // weapon.
    QCOMPARE(hero().EquippedWeapon(1), hero().CombatKits[0].First());

    // The refresh ticks the boxes from the character.
    hero().TwoHandedWield = 0;
    w->RefreshCharacter();
    QVERIFY(!equip->TwoHandedWield->isChecked());
    QCOMPARE(equip->WeaponInfo->text(), QStringLiteral("Quarterstaff"));
  }

  // A new user's trip: a +1 flaming longsword from the laboratory, armour and
  // a shield, then save, open and the sheet.
  void shoppingTripSurvivesSaveOpenAndSheet() {
    hero().Money.Clear();
    // This trip pays real prices: BuyForFree is not ticked here, so the purse must cover
    // everything.
    hero().Money.Gold = 9000;
    QTest::mouseClick(w->BtnNav[6], Qt::LeftButton);
    QTest::mouseClick(shop->BtnLabratory, Qt::LeftButton);
    // Works the open laboratory: the two steps down and the Flaming box together make the next
    // longsword a "Flaming Longsword +1".
    AnswerLaboratory([](TLabratory& lab) {
      lab.EnhancementLists[0]->setFocus();
      QTest::keyClick(lab.EnhancementLists[0], Qt::Key_Down);
      QTest::keyClick(lab.EnhancementLists[0], Qt::Key_Down);
      ClickBox(lab.AbilityBoxes[0][0][1]);  // Flaming
      QTest::mouseClick(lab.AssembleBtn, Qt::LeftButton);
    });
    QVERIFY(ClickRow(shop->AvailableItems, QStringLiteral("Longsword")));
    // Pressed again before the armour is bought, so the shirt and the buckler are sold plain, at
    // 100 and 15 gp.
    QTest::mouseClick(shop->BtnLabratory, Qt::LeftButton);
    QTest::keyClick(shop->ItemType, Qt::Key_Down);
    QVERIFY(ClickRow(shop->AvailableItems, QStringLiteral("Chain shirt")));
    QVERIFY(ClickRow(shop->AvailableItems, QStringLiteral("Buckler")));
    // 9000 - 8315 - 100 - 15 = 570 gp
    QCOMPARE(hero().Money.TotalCopper(), 57000);

    QTest::mouseClick(w->BtnNav[7], Qt::LeftButton);
    const int bareAC = hero().TotalArmorClass();
    const std::string plainDamage = hero().WeaponDamageText(0);
    // With nothing wielded there is no damage text at all, not a zero.
    QVERIFY(plainDamage.empty());
    for (const char* name : {"Flaming Longsword +1", "Chain shirt", "Buckler"}) Equip(QString::fromLatin1(name));
    QCOMPARE(equip->WeaponInfo->text(), QStringLiteral("Flaming Longsword +1"));
    QVERIFY(hero().TotalArmorClass() > bareAC);
    const int str = hero().AbilityModifier(0);
    // The enhancement gives 1 and strength adds only when positive: a modifier of 2 makes 3 and
    // "1d8+3", while a modifier of -1 leaves 1 and "1d8+1".
    const int bonus = 1 + std::max(str, 0);
    QCOMPARE(hero().WeaponDamageText(0), "1d8" + (bonus > 0 ? "+" + std::to_string(bonus) : std::string()));
    // Armour class and attack are noted before saving, to be compared with the loaded character.
    const int ac = hero().TotalArmorClass();
    const std::string attack = hero().WeaponAttackText(0);

    const QString file = ProgramPath(QStringLiteral("characters/trip.tc3"));
    Dialogs::SetNextFileName(file);
    w->SaveAs1Click();
    QVERIFY(QFileInfo::exists(file));

    w->StartNewCharacter();
    // The fresh character has no money, so the sums checked after loading can only come from the
    // file.
    QCOMPARE(hero().Money.TotalCopper(), 0);
    Dialogs::SetNextAnswer(TAnswer::No);  // the fresh character need not be saved
    Dialogs::SetNextFileName(file);
    w->LoadCharacter1Click();
    QCOMPARE(hero().Money.Gold, 0);
    // The 570 gp come back in the largest coins: 57 platinum at 10 gp each and no gold, with the
    // total in copper unchanged.
    QCOMPARE(hero().Money.Platinum, 57);
    QCOMPARE(hero().Money.TotalCopper(), 57000);
    QCOMPARE(Kit(), QStringList({"Flaming Longsword +1", "Chain shirt", "Buckler"}));
    QCOMPARE(hero().TotalArmorClass(), ac);
    QCOMPARE(hero().WeaponAttackText(0), attack);
    QTest::mouseClick(w->BtnNav[6], Qt::LeftButton);
    QStringList coins;
    for (QLineEdit* box : shop->MoneyBoxes) coins << box->text();
    // The boxes run from platinum downwards, so the 57 stands first.
    QCOMPARE(coins.join(' '), QStringLiteral("57 0 0 0"));

    const QString sheet = ProgramPath(QStringLiteral("charactersheets/trip.txt"));
    Dialogs::SetNextFileName(sheet);
    w->Export1Click();
    const QString text = QString::fromLatin1(ReadAll(sheet));
    // A missing or unreadable sheet gives an empty text, which fails here as well.
    QVERIFY2(text.contains(QStringLiteral("Flaming Longsword +1")), qPrintable(text));
    QVERIFY(text.contains(QStringLiteral("Chain shirt")));
    // Keeps a copy of the sheet for looking at, only when the variable names a directory.
    // QFile::copy does not overwrite, so a trip.txt already there stays as it is.
    if (qEnvironmentVariableIsSet("TAMSHOLT_SHOT_DIR"))
      QFile::copy(sheet, QDir(qEnvironmentVariable("TAMSHOLT_SHOT_DIR")).filePath(QStringLiteral("trip.txt")));
  }
};

int main(int argc, char** argv) { return RunGuiTest<EquipPageTest>(argc, argv); }

#include "test_page_equip.moc"
