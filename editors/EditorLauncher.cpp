#include "editors/EditorLauncher.h"

#include "editors/FrmAbilityBox.h"
#include "editors/FrmAffectedEditor.h"
#include "editors/FrmNameBox.h"
#include "model/DNDObjects.h"

namespace {
TCharacter* editedCharacter = nullptr;
}

void SetEditedCharacter(TCharacter* character) { editedCharacter = character; }
TCharacter* EditedCharacter() { return editedCharacter; }

void OpenEditorFor(QWidget* parent, TPrimalDNDObject* entry, TEditorKind kind) {
  if (!entry) return;
  switch (kind) {
    // Until each kind has its own editor: the effects of the entry, or its
    // name where an entry has no effects.
    case TEditorKind::Class:
    case TEditorKind::Race:
    case TEditorKind::Skill:
    case TEditorKind::Feat:
    case TEditorKind::Spell:
    case TEditorKind::Item:
      if (auto* affected = dynamic_cast<TAffected*>(entry)) OpenEffectsEditor(parent, affected);
      break;
    case TEditorKind::Domain:
    case TEditorKind::Language:
    case TEditorKind::Weapon: {
      TNameBox box(parent, entry);
      box.exec();
      break;
    }
  }
}

void OpenEffectsEditor(QWidget* parent, TAffected* object, const QString& caption,
                       TBaseClass* owner, int level, bool classAbilitiesFirst) {
  if (!object) return;
  TAffectEditor editor(parent);
  if (!caption.isEmpty()) editor.setWindowTitle(caption);
  editor.SetAffected(object);
  if (owner || level > 0) editor.SetAbilityOwner(owner, level);
  if (classAbilitiesFirst) editor.ShowClassAbilitiesPage();
  editor.exec();
}

void OpenClassAbilityEditor(QWidget* parent, TClassAbility* ability, TBaseClass* owner, int level) {
  if (!ability) return;
  TAbilityBox box(parent, ability, owner, level);
  box.exec();
}
