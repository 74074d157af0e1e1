#pragma once
// The frame the entry editors (feat, item, skill, race) share: tabs whose
// first page, "General", starts with the entry's name and ends with "Edit
// Base Effects", and the button row under the tabs. An editor adds its own
// rows and pages in its constructor, shows its fields in its Set function and
// stores them in StoreFields.
#include <QDialog>
#include <QString>
#include <string>

class QFormLayout;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QVBoxLayout;
class TAffected;

class TEntryEditor : public QDialog {
  Q_OBJECT
public:
  QTabWidget* Pages() const { return pages; }
  QLineEdit* NameBox() const { return name; }
  QPushButton* BaseEffectsButton() const { return baseEffects; }
  QPushButton* OkButton() const { return ok; }
  QPushButton* CancelButton() const { return cancel; }

  // "&Ok" stores the name and the fields; "&Cancel", Escape and the close
  // box put the entry back as it was when it was shown, the effects and
  // the entries edited from here included.
  void done(int result) override;

protected:
  // `nameWidth` is the name box's least width; `effectsCaption` the caption
  // of the effects editor "Edit Base Effects" opens.
  TEntryEditor(QWidget* parent, const QString& title, int nameWidth, const QString& effectsCaption);

  QWidget* GeneralPage() const { return general; }
  // The General page's rows: an editor adds its own after the name.
  QFormLayout* GeneralForm() const { return form; }
  // A one-line text row of the General page: the hint or the description.
  QLineEdit* AddTextRow(const QString& label);
  // Ends the General page with "Edit Base Effects".
  void AddBaseEffectsRow();
  // The button row under the tabs; made after the editor's pages, so the
  // keyboard reaches it last.
  void AddButtonRow();

  // Shows `entry`'s name and edits it from now on; the editor shows its own
  // fields after it, then calls ShowFirstPage.
  void SetEntry(TAffected* entry);
  // The General page with the name box focused.
  void ShowFirstPage();
  // Stores the editor's own fields into the entry it shows.
  virtual void StoreFields() = 0;

private:
  void BaseEffectsBtnClick();

  TAffected* entry = nullptr;
  QString effectsCaption;
  QVBoxLayout* layout;
  QTabWidget* pages;
  QWidget* general;
  QFormLayout* form;
  QLineEdit* name;
  QPushButton* baseEffects = nullptr;
  QPushButton* ok = nullptr;
  QPushButton* cancel = nullptr;
  std::string snapshot;
};
