#pragma once
// A feat of the world: name, hint, parameters and where further parameters
// come from. Plain fields are stored however the window closes; the
// parameter list acts at once.
#include <array>

#include "editors/EntryEditor.h"

class QCheckBox;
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

private:
  void StoreFields() override;

  TBaseFeat* feat = nullptr;
  QLineEdit* hint;
  std::array<QCheckBox*, 5> sources;
  QLineEdit* drawFromFeat;
  TParameterList* parameters;
};
