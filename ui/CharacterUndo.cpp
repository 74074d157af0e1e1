/*
 * Turns reported changes of one character into history steps and keeps the menu items, the
 * modified signal and the recovery copy in line with them. Start comes first, as it gives History
 * and Last the state that later changes are compared with. Changed and AsOneStep end in Record,
 * while Undo and Redo go through Restore, which hands older bytes to the callback and shuts Record
 * off meanwhile. Record and Restore both restart a one-shot timer, so the copy is written once
 * changes pause; saving removes it.
 */
#include "ui/CharacterUndo.h"

#include <QAction>
#include <QCoreApplication>
#include <QDateTime>
#include <QKeySequence>
#include <QMenu>
#include <cstdio>

#include "character/CharacterFileIO.h"
#include "character/DNDCharacter.h"
#include "character/DNDRecovery.h"
#include "model/DNDFile.h"
#include "ui/kit/Dialogs.h"
#include "ui/kit/QtText.h"
#include "ui/kit/WindowHelpers.h"
#include "world/DNDWorld.h"

TCharacterUndo::TCharacterUndo(TCharacter& character,
                               std::function<void(const std::string&)> restore, QObject* parent)
    : QObject(parent), Character(character), RestoreBytes(std::move(restore)),
      RecoveryFolder(::RecoveryFolder()) {
  // Each start() begins the 3000 ms anew, so changes that follow faster than that put the write
  // off until a pause.
  RecoveryTimer.setSingleShot(true);
  RecoveryTimer.setInterval(3000);
  connect(&RecoveryTimer, &QTimer::timeout, this, [this] { WriteRecoveryNow(); });
}

TCharacterUndo::~TCharacterUndo() = default;

void TCharacterUndo::AddActions(QMenu* menu) {
  UndoAction = menu->addAction(QStringLiteral("&Undo"), this, [this] { Undo(); });
  UndoAction->setShortcut(QKeySequence::Undo);
  RedoAction = menu->addAction(QStringLiteral("&Redo"), this, [this] { Redo(); });
  // Ctrl+Shift+Z and Ctrl+Y alike, whatever the platform's own binding.
  RedoAction->setShortcuts({QKeySequence(QStringLiteral("Ctrl+Shift+Z")), QKeySequence(QStringLiteral("Ctrl+Y"))});
  UpdateActions();
}

void TCharacterUndo::Start(bool saved) {
  History.Reset(Character.SaveToBytes(), saved);
  Last = Summarize(Character);
  UpdateActions();
  if (saved) RemoveRecovery();
}

void TCharacterUndo::Changed(const std::string& mergeKey) { Record({}, mergeKey); }

// If replace runs Start, History and Last are wiped. Both are copied first and put back
// afterwards, so Record adds the new character as one step on top of the old ones and Undo can
// return to the character before.
void TCharacterUndo::AsOneStep(const std::string& name, const std::function<void()>& replace) {
  TCharacterHistory before = History;
  TCharacterSummary last = Last;
  replace();
  History = std::move(before);
  Last = std::move(last);
  Record(name, {});
}

void TCharacterUndo::Record(const std::string& given, const std::string& mergeKey) {
  // Pages may report changes while Restore loads older bytes; recording those would add a step in
  // the middle of an undo.
  if (Restoring) return;
  TCharacterSummary now = Summarize(Character);
  const std::string name = given.empty() ? DescribeChange(Last, now) : given;
  // Typing merges by its own key; a name typed letter by letter too.
  std::string key = mergeKey;
  if (key.empty() && name == "Name") key = "name";
  if (History.Record(Character.SaveToBytes(), name, key)) {
    // Last moves on only when the history reports true, so the next change is named against the
    // state the history holds.
    Last = std::move(now);
    RecoveryTimer.start();
  }
  UpdateActions();
}

void TCharacterUndo::Saved() {
  // A save may have changed what the file names (its campaign): saved are
  // the bytes as written.
  Changed();
  // MarkSaved must follow Changed, so that the mark falls on the step with the bytes just written.
  History.MarkSaved();
  UpdateActions();
  // Comes after Changed, which may have started the timer; this stops it as well as removing the
  // copy.
  RemoveRecovery();
}

bool TCharacterUndo::Modified() const { return Character.Modified(); }

void TCharacterUndo::Undo() {
  if (History.CanUndo()) Restore(History.Undo());
}

void TCharacterUndo::Redo() {
  if (History.CanRedo()) Restore(History.Redo());
}

void TCharacterUndo::Restore(const std::string& bytes) {
  Restoring = true;
  RestoreBytes(bytes);
  Restoring = false;
  // The callback changed the character without Record, so Last is taken anew; otherwise the next
  // change would be named against the state before the undo.
  Last = Summarize(Character);
  RecoveryTimer.start();
  UpdateActions();
}

void TCharacterUndo::UpdateActions() {
  // Null until AddActions has run. That makes both actions, so one test covers RedoAction too.
  if (UndoAction) {
    UndoAction->setEnabled(History.CanUndo());
    UndoAction->setText(History.CanUndo() ? QStringLiteral("&Undo ") + ToQt(History.UndoName())
                                          : QStringLiteral("&Undo"));
    RedoAction->setEnabled(History.CanRedo());
    RedoAction->setText(History.CanRedo() ? QStringLiteral("&Redo ") + ToQt(History.RedoName())
                                          : QStringLiteral("&Redo"));
  }
  // Signals only a switch between modified and unmodified, not every change.
  if (Modified() != WasModified) {
    WasModified = Modified();
    emit ModifiedChanged(WasModified);
  }
}

// ---- the recovery copy -------------------------------------------------------------------

QString TCharacterUndo::RecoveryPath() const {
  return PathFromCore(recovery::CopyPath(PathToCore(RecoveryFolder), QCoreApplication::applicationPid()));
}

void TCharacterUndo::WriteRecoveryNow() {
  RecoveryTimer.stop();
  // An undo also starts the timer; if it led back to the saved state, the older copy is removed
  // here instead of rewritten.
  if (!Modified()) {
    RemoveRecovery();
    return;
  }
  std::string bytes = History.Current();
  if (Character.CampaignFile.empty()) {
    // A character never saved names no world yet; the copy must, to be read back.
    Character.CampaignFile = charfile::PlainFileName(World().FileName);
    bytes = Character.SaveToBytes();
    // The name was lent for these bytes only; the character itself still has no campaign file.
    Character.CampaignFile.clear();
  }
  // A failed copy must not stand in the player's way: the next change tries again.
  std::string error;
  recovery::WriteCopy(PathToCore(RecoveryFolder), QCoreApplication::applicationPid(), bytes, error);
}

void TCharacterUndo::RemoveRecovery() {
  RecoveryTimer.stop();
  recovery::RemoveCopy(PathToCore(RecoveryFolder), QCoreApplication::applicationPid());
}

void TCharacterUndo::OfferRecovery(QWidget* parent,
                                   const std::function<bool(const std::string&)>& open) {
  for (const recovery::TOrphan& orphan : recovery::FindOrphans(PathToCore(RecoveryFolder))) {
    std::string bytes;
    // An unreadable copy is skipped without a question and stays on disk.
    if (!ReadWholeFile(orphan.Path, bytes)) continue;
    // The name is read from the copy without touching the character.
    std::string name;
    {
      TCharacter scratch;
      scratch.CampaignsFolder = Character.CampaignsFolder;
      scratch.FallbackCampaignsFolders = Character.FallbackCampaignsFolders;
      // A copy that fails to load still gets its question, as "(unnamed)".
      try {
        if (scratch.LoadFromBytes(bytes, orphan.Path)) name = scratch.GetName();
      } catch (...) {
      }
    }
    const QString when =
        QDateTime::fromSecsSinceEpoch(orphan.ModifiedTime).toString(QStringLiteral("yyyy-MM-dd HH:mm"));
    const QString text =
        QStringLiteral("Tamsholt 3e ended without saving the character \"%1\". A copy of it from %2 was kept.\n\n"
                       "Restore it, or discard the copy?")
            .arg(name.empty() ? QStringLiteral("(unnamed)") : ToQt(name), when);
    const int answer = Dialogs::Choose(parent, text, {QStringLiteral("&Restore"), QStringLiteral("&Discard")});
    if (answer == 0) {
      if (!open(bytes)) continue;  // the window said why; the copy stays for another try
    } else if (answer != 1) {
      continue;  // closed without an answer: ask again next time
    }
    // Reached only after a successful restore or a discard.
    std::remove(orphan.Path.c_str());
    // Further copies stay on disk for a later call, while a discard goes on to the next copy.
    if (answer == 0) break;  // one character in the window
  }
}
