/*
 * Edits one free text of the character: CharacterOpened fills the memo from Char().Personality,
 * and StoreToCharacter writes it back. Typing and dice rolls change the memo alone until then.
 */
#include "ui/PageAppearance.h"

#include <QPlainTextEdit>
#include <QToolButton>

#include "character/DNDCharacter.h"
#include "generators/DNDNames.h"
#include "ui/kit/Anchors.h"
#include "ui/kit/QtText.h"

TAppearancePage::TAppearancePage(TPageHost& host, QWidget* parent)
    : TWizardPage(host, QStringLiteral("Character Appearance, Traits & Disadvantages"), parent) {
  DiceBtn = MakeDiceButton(this, 486, 2, QStringLiteral("Add a random trait"));
  PageAnchors(this).Set(DiceBtn, AnchorRight);
  PersonalityTraits = MakeMemo(this, 4, 28, QStringLiteral("Describe how your character acts and looks like. Click the dice to add a random trait."));
  connect(DiceBtn, &QToolButton::clicked, this, [this] { DiceBtnClick(); });
}

void TAppearancePage::DiceBtnClick() {
  const std::string text = AppendLine(FromQt(PersonalityTraits->toPlainText()), RandomTrait());
  PersonalityTraits->setPlainText(ToQt(text));
  // Replacing the whole text puts the cursor back at the start, so it is moved to the end, where
  // the new trait stands.
  PersonalityTraits->moveCursor(QTextCursor::End);
}

void TAppearancePage::CharacterOpened() { TextToBox(Char().Personality, PersonalityTraits); }

void TAppearancePage::StoreToCharacter() { Char().Personality = BoxToText(PersonalityTraits); }
