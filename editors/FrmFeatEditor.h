#pragma once
// A feat of the world: name, hint, parameters and where further parameters
// come from. Plain fields are stored however the window closes; the
// parameter list acts at once.
#include <QDialog>
#include <array>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QTabWidget;
class TBaseFeat;
class TParameterList;

class TFeatEditor : public QDialog {
  Q_OBJECT
public:
  explicit TFeatEditor(QWidget* parent = nullptr);
  void SetFeat(TBaseFeat* feat);
  TBaseFeat* Feat() const { return feat; }

  QTabWidget* Pages() const { return pages; }
  QLineEdit* NameBox() const { return name; }
  QLineEdit* HintBox() const { return hint; }
  // Index 0 "Do not force uniques", then "World Skills", "Class-Simple
  // Weapons", "Class-Martial Weapons", "Class-Exotic Weapons".
  QCheckBox* SourceBox(int index) const { return sources[index]; }
  QLineEdit* DrawFromFeatBox() const { return drawFromFeat; }
  QPushButton* BaseEffectsButton() const { return baseEffects; }
  TParameterList* ParameterList() const { return parameters; }
  QPushButton* OkButton() const { return ok; }

  void done(int result) override;

private:
  void BaseEffectsBtnClick();

  TBaseFeat* feat = nullptr;
  QTabWidget* pages;
  QLineEdit* name;
  QLineEdit* hint;
  std::array<QCheckBox*, 5> sources;
  QLineEdit* drawFromFeat;
  QPushButton* baseEffects;
  TParameterList* parameters;
  QPushButton* ok;
};
