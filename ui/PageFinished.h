#pragma once
// Page 13: what is still to do before the character is finished (the list
// `character check` prints), or the closing words when nothing is left.
#include <QStringList>
#include <optional>

#include "ui/WizardPage.h"

class QListWidget;
class QListWidgetItem;

class TFinishedPage : public TWizardPage {
  Q_OBJECT

public:
  explicit TFinishedPage(TPageHost& host, QWidget* parent = nullptr);

  void ShowCharacter() override;
  void EnterPage() override;

  // Fills the list from the character's check, or shows the closing words.
  void ShowFindings();
  // A double click on a line opens the page where it is put right.
  void TodoListDblClick(QListWidgetItem* item);
  // The page a finding is put right on; none for an unknown line.
  static std::optional<TPageId> PageOfFinding(const QString& line);

  QLabel* FinishedText = nullptr;
  QLabel* TodoTitle = nullptr;
  QListWidget* TodoList = nullptr;
  QStringList Findings;

private:
  bool Shown = false;
};
