#pragma once
// The effects editor: what any rules object adds to a character (or, opened
// on a requirement set, what it requires). It edits the object in place:
// the number boxes and grids are loaded by SetAffected and stored on every
// close; the pick lists, skills and class abilities act at once.
//
// Use:
//   TAffectEditor editor(parent);
//   editor.SetAffected(object);             // any TAffected, a TLevel included
//   editor.SetAbilityOwner(cls, levelNo);   // a class level only (1..20)
//   editor.ShowClassAbilitiesPage();        // optional: start on that page
//   editor.exec();                          // stores when it closes
// Or in one call: OpenEffectsEditor (editors/EditorLauncher.h).
#include <QDialog>
#include <array>
#include <string>

class QLineEdit;
class QMenu;
class QAction;
class QPushButton;
class QTableWidget;
class QTabWidget;
class QTreeWidget;
class QTreeWidgetItem;
class QWidget;
class TAffected;
class TBaseClass;
class TClassAbility;
class TDNDListBox;
class TLevel;
class TPrimalDNDList;
class TPrimalDNDObject;

class TAffectEditor : public QDialog {
  Q_OBJECT

public:
  static constexpr const char* Caption = "Effects Editor - Tamsholt 3e";
  static constexpr const char* RequirementCaption = "Affect Requirement Editor - Tamsholt 3e";
  enum TPage { pgGeneral, pgAbilities, pgFeats, pgSkills, pgLanguages, pgClassAbilities,
               pgSpells, pgSelectableFeats, pgWeapons, PageCount };

  // Binds the catalogue lists to the world and shows the "General" page.
  explicit TAffectEditor(QWidget* parent = nullptr);

  // Binds the window to `object` and loads every value.
  void SetAffected(TAffected* object);
  // The class and level number (1..20) of the edited level, for the class
  // ability editor.
  void SetAbilityOwner(TBaseClass* owner, int level);
  void ShowClassAbilitiesPage();
  TAffected* Affected() const { return Object; }

  // Writes the boxes and grids into the object (also done by every close).
  // A bad grid cell stops there with a message; answers false then.
  bool StoreValues();

  // Closing in any way stores.
  void done(int result) override;

  // ---- controls (named as the fields they edit) ------------------------------
  QTabWidget* Pages = nullptr;
  QPushButton* OkBtn = nullptr;
  QPushButton* RequirementsBtn = nullptr;
  // General page, in the Part's order.
  QLineEdit* SkillPointsEdit = nullptr;
  QLineEdit* FeatsEdit = nullptr;
  QLineEdit* ClassAbilitiesEdit = nullptr;
  QLineEdit* HitPointsEdit = nullptr;
  QLineEdit* ArmorClassEdit = nullptr;
  QLineEdit* SpeedEdit = nullptr;
  QLineEdit* BonusFeatsEdit = nullptr;
  QLineEdit* InitiativeEdit = nullptr;
  // The box of each of the other points' fields, by their table (none for Level).
  std::array<QLineEdit*, 10> PointBoxes{};
  QTableWidget* AttackGrid = nullptr;
  // Ability Scores + Saves page: STR .. CHA, then Fortitude, Reflex, Willpower.
  std::array<QLineEdit*, 6> AbilityEdits{};
  QLineEdit* FortitudeEdit = nullptr;
  QLineEdit* ReflexEdit = nullptr;
  QLineEdit* WillpowerEdit = nullptr;
  // Pick lists: catalogue on the left, the object's list on the right.
  TDNDListBox* AvailableFeats1 = nullptr;
  TDNDListBox* FreeFeats = nullptr;
  TDNDListBox* AvailableFeats2 = nullptr;
  TDNDListBox* BonusFeats = nullptr;
  TDNDListBox* AvailableSkills = nullptr;
  TDNDListBox* AffectSkills = nullptr;
  TDNDListBox* AvailableLanguages1 = nullptr;
  TDNDListBox* FreeLanguages = nullptr;
  TDNDListBox* AvailableLanguages2 = nullptr;
  TDNDListBox* SelectableLanguages = nullptr;
  TDNDListBox* AvailableFeats3 = nullptr;
  TDNDListBox* SelectableFeats = nullptr;
  QPushButton* AllFeatsBtn = nullptr;
  TDNDListBox* AvailableWeapons1 = nullptr;
  TDNDListBox* FreeWeapons = nullptr;
  QPushButton* SimpleBtn = nullptr;
  QPushButton* MartialBtn = nullptr;
  QPushButton* ExoticBtn = nullptr;
  TDNDListBox* AvailableWeapons2 = nullptr;
  TDNDListBox* SelectableWeapons = nullptr;
  QPushButton* AllWeaponsBtn = nullptr;
  // Class Abilities page.
  QWidget* ClassAbilityPanel = nullptr;
  QTreeWidget* ClassAbilityView = nullptr;
  QMenu* ClassAbilityMenu = nullptr;
  QAction* AddAbility1 = nullptr;
  QAction* DeleteAbility1 = nullptr;
  // Spells page.
  QTableWidget* SpellGrid = nullptr;
  QLineEdit* ExtraCasterLevelEdit = nullptr;

private:
  void BuildGeneralPage(QWidget* page);
  void BindPointBox(QLineEdit* box, const char* field);
  void BuildAbilitiesPage(QWidget* page);
  void BuildFeatsPage(QWidget* page);
  void BuildSkillsPage(QWidget* page);
  void BuildLanguagesPage(QWidget* page);
  void BuildClassAbilitiesPage(QWidget* page);
  void BuildSpellsPage(QWidget* page);
  void BuildSelectableFeatsPage(QWidget* page);
  void BuildWeaponsPage(QWidget* page);
  // A catalogue list and the object's list beside it, joined by clicks.
  void PairLists(TDNDListBox* catalogue, TDNDListBox* target);
  void LoadValues();
  void LoadClassAbilities();
  void ShowAbilityRow(QTreeWidgetItem* row, const TClassAbility* ability);
  TClassAbility* AbilityOf(const QTreeWidgetItem* row) const;

  // ---- handlers --------------------------------------------------------------
  void PagesChange();
  void RequirementsBtnClick();
  void AvailableSkillsSelect(TPrimalDNDObject* item);
  void AffectSkillsAfterDecrease(TPrimalDNDObject* item);
  void AllFeatsBtnClick();
  void WeaponsBtnClick(int category, bool selectable);
  void ClassAbilityViewDblClick(QTreeWidgetItem* row);
  void AddAbility1Click();
  void DeleteAbility1Click();

  TAffected* Object = nullptr;
  TLevel* Level = nullptr;  // the object, when it is a class level
  TBaseClass* AbilityOwner = nullptr;
  int AbilityLevel = 0;
  bool Stored = false;
};
