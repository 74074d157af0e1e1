#pragma once
// Undo and redo of the one character, and its recovery copy. The frame tells
// it after every change; it records the character's bytes as a step named
// by what changed, gives back earlier bytes on Undo, and keeps a copy of a
// modified character on disk a few seconds after the last change, so a
// crash loses nothing.
#include <QObject>
#include <QString>
#include <QTimer>
#include <functional>
#include <string>

#include "character/DNDCharacterChanges.h"
#include "character/DNDCharacterHistory.h"

class QAction;
class QMenu;
class QWidget;
class TCharacter;

class TCharacterUndo : public QObject {
  Q_OBJECT

public:
  // `restore` reads bytes into the character and shows them on every page.
  TCharacterUndo(TCharacter& character, std::function<void(const std::string&)> restore,
                 QObject* parent = nullptr);
  ~TCharacterUndo() override;

  // "Undo ..." and "Redo ..." with their shortcuts, appended to `menu`.
  void AddActions(QMenu* menu);
  QAction* UndoAction = nullptr;
  QAction* RedoAction = nullptr;

  // A fresh history at the character as it is: an opened (saved) file, or
  // a new character nobody has touched.
  void Start(bool saved);
  // After a change: records the character's bytes as one step. Steps with
  // the same non-empty `mergeKey` in a row are one (a run of typing).
  void Changed(const std::string& mergeKey = {});
  // Runs `replace`, which starts a character anew (a random character), as
  // one step `name` of the history that was there before it.
  void AsOneStep(const std::string& name, const std::function<void()>& replace);
  // After a successful save.
  void Saved();
  void Undo();
  void Redo();
  // Differs from what was last saved or opened.
  bool Modified() const;
  const TCharacterHistory& Steps() const { return History; }

  // ---- the recovery copy ---------------------------------------------------------
  // Where copies go (the state folder unless a test sets another).
  void SetRecoveryFolder(const QString& folder) { RecoveryFolder = folder; }
  QString RecoveryPath() const;
  // Delay between the last change and the copy; a test shortens it.
  void SetRecoveryDelay(int milliseconds) { RecoveryTimer.setInterval(milliseconds); }
  // Writes or removes the copy now, as the timer would.
  void WriteRecoveryNow();
  // Removes this program's copy (after a save, at a clean exit).
  void RemoveRecovery();
  // Copies left by a crashed or killed run: each is offered with the
  // character's name and its time; `open` reads the bytes into the window.
  // A copy is removed once restored or discarded.
  void OfferRecovery(QWidget* parent, const std::function<bool(const std::string&)>& open);

signals:
  void ModifiedChanged(bool modified);

private:
  void Record(const std::string& name, const std::string& mergeKey);
  void UpdateActions();
  void Restore(const std::string& bytes);

  TCharacter& Character;
  std::function<void(const std::string&)> RestoreBytes;
  TCharacterHistory History;
  TCharacterSummary Last;
  bool Restoring = false;
  bool WasModified = false;
  QString RecoveryFolder;
  QTimer RecoveryTimer;
};
