/*
 * Shows the character's history in a memo and can roll a new one from the name and gender. A
 * rolled text goes into the box alone; like typed text, it reaches the character when
 * StoreToCharacter runs.
 */
#include "ui/PageHistory.h"

#include <QPlainTextEdit>
#include <QToolButton>

#include "character/DNDCharacter.h"
#include "generators/DNDHistory.h"
#include "ui/kit/Anchors.h"
#include "ui/kit/QtText.h"

THistoryPage::THistoryPage(TPageHost& host, QWidget* parent)
    : TWizardPage(host, QStringLiteral("History"), parent) {
  DiceBtn = MakeDiceButton(this, 486, 2, QStringLiteral("Generate a random history"));
  PageAnchors(this).Set(DiceBtn, AnchorRight);
  HistoryTxt = MakeMemo(this, 4, 28, QStringLiteral("Describe how your character came to be as he/she is now. Use the dice to roll a random history."));
  connect(DiceBtn, &QToolButton::clicked, this, [this] { DiceBtnClick(); });
}

void THistoryPage::DiceBtnClick() {
  Host.RunGuarded([this] {
    THistory history = THistory::ForGender(Char().GetName(), Char().Gender);
    // setPlainText also clears the undo history, so the text it replaces cannot be undone back.
    HistoryTxt->setPlainText(ToQt(history.Generate()));
  });
}

void THistoryPage::CharacterOpened() { TextToBox(Char().History, HistoryTxt); }

void THistoryPage::StoreToCharacter() { Char().History = BoxToText(HistoryTxt); }
