/*
 * Opens the editor dialog that fits a world entry, a set of effects or a class ability, and keeps
 * a pointer to the character being edited for other code to fetch. The dialogs opened directly
 * here follow one order: build the editor on the stack, hand it the object, call RememberGeometry,
 * then run exec. As exec returns only when the dialog closes, each call blocks its caller, and the
 * object must stay alive until then. A null object opens nothing.
 */
#include "editors/EditorLauncher.h"

#include "editors/FrmAffectedEditor.h"
#include "editors/FrmClassAbilityEditor.h"
#include "editors/FrmClassEditor.h"
#include "editors/FrmDomainEditor.h"
#include "editors/FrmFeatEditor.h"
#include "editors/FrmItemEditor.h"
#include "editors/FrmLanguageEditor.h"
#include "editors/FrmRaceEditor.h"
#include "editors/FrmSkillEditor.h"
#include "editors/FrmSpellEditor.h"
#include "editors/FrmWeaponEditor.h"
#include "world/DNDWorld.h"
#include "ui/kit/WindowMemory.h"

namespace {
// Not owned: nothing here destroys the character. Whoever does must first set another one or null,
// or EditedCharacter would hand out a dangling pointer.
TCharacter* editedCharacter = nullptr;
}

void SetEditedCharacter(TCharacter* character) { editedCharacter = character; }
TCharacter* EditedCharacter() { return editedCharacter; }

void OpenEditorFor(QWidget* parent, TPrimalDNDObject* entry, TEditorKind kind) {
  if (!entry) return;
  // There is no default case, so a compiler that checks enum switches can point out a kind added
  // later without an editor.
  switch (kind) {
    case TEditorKind::Class: {
      // The kind and the entry's real type must agree. With TEditorKind::Class and a race as entry
      // the cast gives null, and the call ends without opening a dialog; the other cases work the
      // same way.
      if (auto* object = dynamic_cast<TBaseClass*>(entry)) {
        TClassEditor editor(parent);
        editor.SetClass(object);
        RememberGeometry(&editor);
        editor.exec();
      }
      break;
    }
    case TEditorKind::Race: {
      if (auto* object = dynamic_cast<TBaseRace*>(entry)) {
        TRaceEditor editor(parent);
        editor.SetRace(object);
        RememberGeometry(&editor);
        editor.exec();
      }
      break;
    }
    case TEditorKind::Skill: {
      if (auto* object = dynamic_cast<TBaseSkill*>(entry)) {
        TSkillEditor editor(parent);
        editor.SetSkill(object);
        RememberGeometry(&editor);
        editor.exec();
      }
      break;
    }
    case TEditorKind::Feat: {
      if (auto* object = dynamic_cast<TBaseFeat*>(entry)) {
        TFeatEditor editor(parent);
        editor.SetFeat(object);
        RememberGeometry(&editor);
        editor.exec();
      }
      break;
    }
    case TEditorKind::Spell: {
      if (auto* object = dynamic_cast<TBaseSpell*>(entry)) {
        TSpellEditor editor(parent);
        editor.SetSpell(object);
        RememberGeometry(&editor);
        editor.exec();
      }
      break;
    }
    case TEditorKind::Item: {
      if (auto* object = dynamic_cast<TDNDItem*>(entry)) {
        TItemEditor editor(parent);
        editor.SetItem(object);
        RememberGeometry(&editor);
        editor.exec();
      }
      break;
    }
    case TEditorKind::Domain: {
      if (auto* object = dynamic_cast<TDomain*>(entry)) {
        TDomainEditor editor(parent);
        editor.SetDomain(object);
        RememberGeometry(&editor);
        editor.exec();
      }
      break;
    }
    case TEditorKind::Language: {
      if (auto* object = dynamic_cast<TLanguage*>(entry)) {
        TLanguageEditor editor(parent);
        editor.SetLanguage(object);
        RememberGeometry(&editor);
        editor.exec();
      }
      break;
    }
    case TEditorKind::Weapon: {
      if (auto* object = dynamic_cast<TWeapon*>(entry)) {
        TWeaponEditor editor(parent);
        editor.SetWeapon(object);
        RememberGeometry(&editor);
        editor.exec();
      }
      break;
    }
  }
}

void OpenEffectsEditor(QWidget* parent, TAffected* object, const QString& caption,
                       TBaseClass* owner, int level, bool classAbilitiesFirst) {
  if (!object) return;
  TAffectEditor editor(parent);
  // With an empty caption the editor keeps the title it gave itself.
  if (!caption.isEmpty()) editor.setWindowTitle(caption);
  editor.SetAffected(object);
  // Either value is enough to pass both on, so the editor may receive a null owner with a level
  // above 0, or an owner with level 0.
  if (owner || level > 0) editor.SetAbilityOwner(owner, level);
  if (classAbilitiesFirst) editor.ShowClassAbilitiesPage();
  RememberGeometry(&editor);
  editor.exec();
}

void OpenClassAbilityEditor(QWidget* parent, TClassAbility* ability, TBaseClass* owner, int level) {
  if (!ability) return;
  // This dialog is built and run by EditClassAbility, so unlike the functions above there is no
  // RememberGeometry or exec here.
  EditClassAbility(parent, ability, owner, level);
}
