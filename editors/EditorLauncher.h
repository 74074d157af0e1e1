#pragma once
// The one place that knows which editor window edits which kind of entry.
// The customizer, the effects editor and the class editor open editors only
// through these functions; each editor unit adds its own case here.
#include <QString>

class QWidget;
class TPrimalDNDObject;
class TAffected;
class TBaseClass;
class TClassAbility;
class TCharacter;

// The customizer's pages, in page order.
enum class TEditorKind { Class, Race, Skill, Feat, Spell, Domain, Language, Weapon, Item };

// Opens the editor of `kind` modally on `entry`, a catalogue object of that
// kind, and returns when it has closed; the entry is edited in place.
void OpenEditorFor(QWidget* parent, TPrimalDNDObject* entry, TEditorKind kind);

// The effects editor (TAffectEditor) modally on any effect set. For a class
// level, `owner` and `level` (1..20) name it for the class ability editor,
// and `classAbilitiesFirst` shows its class abilities page first. An empty
// caption keeps the window's own.
void OpenEffectsEditor(QWidget* parent, TAffected* object, const QString& caption = QString(),
                       TBaseClass* owner = nullptr, int level = 0,
                       bool classAbilitiesFirst = false);

// The class ability editor modally on `ability` of level `level` of `owner`
// (either may be unknown: none and 0).
void OpenClassAbilityEditor(QWidget* parent, TClassAbility* ability, TBaseClass* owner, int level);

// The character whose references the editors keep sound while they delete
// owned entries (the customizer sets it for as long as it is open).
void SetEditedCharacter(TCharacter* character);
TCharacter* EditedCharacter();
