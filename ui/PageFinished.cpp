/*
 * Shows one line for each thing CheckCharacter still finds wanting, or closing words when it finds
 * nothing. ShowFindings alone decides what is seen: entering the page runs it unconditionally, a
 * character refresh only while the page is visible. A double click matches the start of the line
 * against a table of prefixes to find the page to open, so those prefixes must agree with the
 * wording of the check.
 */
#include "ui/PageFinished.h"

#include <QLabel>
#include <QListWidget>

#include "character/DNDCharacter.h"
#include "character/DNDCharacterCheck.h"
#include "ui/kit/Anchors.h"
#include "ui/kit/QtText.h"

namespace {
const char* const kFinished =
    "Finished rolling your character! You can now save and generate a character "
    "sheet using the options in the 'File' menu. Use the back "
    "button below or the menu buttons to the left to change/add settings.";
const char* const kNotYet =
    "Your character is not finished yet. Double-click a line to go to the page where it is "
    "done, or use the back button below or the menu buttons to the left.";
}  // namespace

TFinishedPage::TFinishedPage(TPageHost& host, QWidget* parent) : TWizardPage(host, QString(), parent) {
  FinishedText = new QLabel(QString::fromLatin1(kFinished), this);
  FinishedText->setObjectName(QStringLiteral("FinishedText"));
  FinishedText->setGeometry(40, 120, 430, 120);
  FinishedText->setWordWrap(true);
  FinishedText->setAlignment(Qt::AlignCenter);

  TodoTitle = MakePageLabel(this, QStringLiteral("Still to do"), 16, 8, 300, 16, true);
  TodoTitle->hide();
  TodoList = new QListWidget(this);
  TodoList->setObjectName(QStringLiteral("TodoList"));
  TodoList->setGeometry(16, 28, 480, 250);
  TodoList->setToolTip(QStringLiteral("What the character still needs; double-click a line to go there"));
  TodoList->setAccessibleName(QStringLiteral("Still to do"));
  TodoList->hide();
  PageAnchors(this).Stretch(TodoList).Place(FinishedText, 0, 1, 0, 1);
  connect(TodoList, &QListWidget::itemDoubleClicked, this, &TFinishedPage::TodoListDblClick);
}

void TFinishedPage::ShowCharacter() {
  // The check walks every feat and class: only worth it while it is seen.
  if (isVisible()) ShowFindings();
}

void TFinishedPage::EnterPage() { ShowFindings(); }

void TFinishedPage::ShowFindings() {
  QStringList lines;
  for (const std::string& line : CheckCharacter(Char())) lines << ToQt(line);
  // Rebuilt only when it changed, so a refresh keeps the selection.
  if (Shown && lines == Findings) return;
  // Findings starts out empty, just like the result for a finished character. This flag makes the
  // first call set up the page even then.
  Shown = true;
  Findings = lines;
  TodoList->clear();
  TodoList->addItems(lines);
  // No lines means finished. Otherwise the list ends at 28 + 250 = 278 and the text moves below
  // it, to 286.
  const bool finished = lines.isEmpty();
  TodoTitle->setVisible(!finished);
  TodoList->setVisible(!finished);
  FinishedText->setText(QString::fromLatin1(finished ? kFinished : kNotYet));
  // Finished, the text stays in the middle; else it stays under the list.
  if (finished)
    PageAnchors(this).Place(FinishedText, QRect(40, 120, 430, 120), 0, 1, 0, 1);
  else
    PageAnchors(this).Place(FinishedText, QRect(16, 286, 480, 48), 0, 1, 1, 0);
  FinishedText->setAlignment(finished ? Qt::AlignCenter : Qt::AlignLeft | Qt::AlignTop);
}

// The first matching prefix wins, and case counts. "Requirements:" alone would be ambiguous, so
// its entries include the next word: "Requirements: class" leads to Class and "Requirements: feat"
// to Feats. The colon likewise keeps "Class:" from matching "Class abilities:".
std::optional<TPageId> TFinishedPage::PageOfFinding(const QString& line) {
  using enum TPageId;
  struct TPlace {
    const char* Prefix;
    TPageId Page;
  };
  static const TPlace places[] = {
      {"Race:", Base},         {"Alignment:", Base},           {"Class:", Class},
      {"Levels:", Class},      {"Hit points:", Class},         {"Requirements: class", Class},
      {"Ability points:", Abilities}, {"Level-up points:", Abilities},
      {"Starting gold:", Shop}, {"Skill points:", Skills},     {"Ranks:", Skills},
      {"Feats:", Feats},       {"Bonus feats:", Feats},        {"Class abilities:", Class},
      {"Requirements: feat", Feats}, {"Languages:", Speech},   {"Known spells:", Spells}};
  for (const TPlace& p : places)
    if (line.startsWith(QLatin1String(p.Prefix))) return p.Page;
  return std::nullopt;
}

void TFinishedPage::TodoListDblClick(QListWidgetItem* item) {
  if (!item) return;
  // A line that matches no prefix gives no page, and the double click does nothing.
  if (const std::optional<TPageId> page = PageOfFinding(item->text())) Host.ShowPage(*page);
}
