/*
 * Keeps one memo in step with the character's goals text: CharacterOpened copies the text into the
 * box and StoreToCharacter copies it back, so what is typed stays in the box until the latter
 * runs.
 */
#include "ui/PageGoals.h"

#include <QPlainTextEdit>
#include <QToolButton>

#include "character/DNDCharacter.h"
#include "ui/kit/Anchors.h"
#include "ui/kit/QtText.h"

TGoalsPage::TGoalsPage(TPageHost& host, QWidget* parent)
    : TWizardPage(host, QStringLiteral("Goals in Life"), parent) {
  // The goals have no generator: the die stays hidden.
  DiceBtn = MakeDiceButton(this, 486, 2, QString());
  PageAnchors(this).Set(DiceBtn, AnchorRight);
  DiceBtn->hide();
  Goals = MakeMemo(this, 4, 28, QStringLiteral("Describe what your character wants to gain from adventuring, and what your character wants to become."));
}

void TGoalsPage::CharacterOpened() { TextToBox(Char().Goals, Goals); }

void TGoalsPage::StoreToCharacter() { Char().Goals = BoxToText(Goals); }
