#pragma once
// All class-wide settings of a class of the world, and the door to the
// effects of each level and of the class itself. "&Ok" stores every
// control; "&Cancel", Escape and the close box put the class back as it was
// when it was shown, levels, skill lists and abilities included.
#include <QDialog>
#include <array>
#include <string>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class TBaseClass;
class TDNDListBox;
class TPrimalDNDObject;

class TClassEditor : public QDialog {
  Q_OBJECT
public:
  // The check boxes of the "Misc" page, in their order there.
  enum TFlag {
    fDivineSpells, fCanSpecialise, fCanSelectDomains, fCharismaToSaves, fWisdomToArmorClass,
    fDomainBonusSpell, fMonkSpeed, fMonkAttacks, fAllClassSpells, FlagCount
  };

  explicit TClassEditor(QWidget* parent = nullptr);
  void SetClass(TBaseClass* cls);
  TBaseClass* Class() const { return cls; }

  QTabWidget* Pages() const { return pages; }
  QLineEdit* NameBox() const { return name; }
  QLineEdit* HintBox() const { return hint; }
  QLineEdit* HitDieBox() const { return hitDie; }
  QLineEdit* MaxLevelsBox() const { return maxLevels; }
  QListWidget* LevelList() const { return levels; }
  QPushButton* ClassToolButton() const { return classTool; }
  QComboBox* CastingAbilityList() const { return castingAbility; }
  QCheckBox* FlagBox(TFlag flag) const { return flags[flag]; }
  QLineEdit* GoldDiceBox() const { return goldDice; }
  QLineEdit* GoldDieBox() const { return goldDie; }
  QLineEdit* GoldMultiplierBox() const { return goldMultiplier; }
  QLineEdit* GroupBox() const { return group; }
  QListWidget* AlignmentList() const { return alignments; }
  QPushButton* BaseEffectsButton() const { return baseEffects; }
  TDNDListBox* MainWorldSkills() const { return mainWorld; }
  TDNDListBox* MainSkills() const { return mainSkills; }
  TDNDListBox* CrossWorldSkills() const { return crossWorld; }
  TDNDListBox* CrossClassSkills() const { return crossSkills; }
  QComboBox* ParentCasterList() const { return parentCaster; }
  QLineEdit* RaceLimitBox() const { return raceLimit; }
  QPlainTextEdit* PrestigeScriptBox() const { return prestigeScript; }
  QPushButton* OkButton() const { return ok; }
  QPushButton* CancelButton() const { return cancel; }

  // Every control into the class.
  void StoreControls();
  void done(int result) override;

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void LevelsDblClick(QListWidgetItem* item);
  void ClassToolBtnClick();
  void BaseEffectsBtnClick();

  TBaseClass* cls = nullptr;
  bool loading = false;
  QTabWidget* pages;
  QLineEdit* name;
  QLineEdit* hint;
  QLineEdit* hitDie;
  QLineEdit* maxLevels;
  QListWidget* levels;
  QPushButton* classTool;
  QComboBox* castingAbility;
  std::array<QCheckBox*, FlagCount> flags;
  QLineEdit* goldDice;
  QLineEdit* goldDie;
  QLineEdit* goldMultiplier;
  QLineEdit* group;
  QListWidget* alignments;
  QPushButton* baseEffects;
  TDNDListBox* mainWorld;
  TDNDListBox* mainSkills;
  TDNDListBox* crossWorld;
  TDNDListBox* crossSkills;
  QComboBox* parentCaster;
  QLineEdit* raceLimit;
  QPlainTextEdit* prestigeScript;
  QPushButton* ok;
  QPushButton* cancel;
  std::string snapshot;
};
