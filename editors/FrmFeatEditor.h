#pragma once
// A feat of the world: name, hint, parameters and where further parameters
// come from. Plain fields are stored however the window closes; the
// parameter list acts at once.
#include <array>

#include "editors/EntryEditor.h"
#include "world/DNDEditing.h"

class QCheckBox;
class QLabel;
class QPushButton;
class QLineEdit;
class TBaseFeat;
class TParameterList;

class TFeatEditor : public TEntryEditor {
  Q_OBJECT
public:
  explicit TFeatEditor(QWidget* parent = nullptr);
  void SetFeat(TBaseFeat* feat);
  TBaseFeat* Feat() const { return feat; }

  QLineEdit* HintBox() const { return hint; }
  // Index 0 "Do not force uniques", then "World Skills", "Class-Simple
  // Weapons", "Class-Martial Weapons", "Class-Exotic Weapons".
  QCheckBox* SourceBox(int index) const { return sources[index]; }
  QLineEdit* DrawFromFeatBox() const { return drawFromFeat; }
  TParameterList* ParameterList() const { return parameters; }
  // "Selectable by all": offers the feat to every race and class at once;
  // Cancel takes the offer back.
  QPushButton* SelectableByAllButton() const { return selectableByAll; }
  QLabel* OfferNote() const { return offerNote; }

  void done(int result) override;

private:
  void StoreFields() override;
  void SelectableByAllBtnClick();

  TBaseFeat* feat = nullptr;
  QLineEdit* hint;
  std::array<QCheckBox*, 5> sources;
  QLineEdit* drawFromFeat;
  TParameterList* parameters;
  QPushButton* selectableByAll;
  QLabel* offerNote;
  TFeatOffer offer;
};
