#include "editors/EffectsDoor.h"

#include "model/DNDClasses.h"

// Filled in once the effects editor is there.
void OpenEffectsEditor(QWidget*, TAffected&, const QString&) {}

void OpenLevelEffectsEditor(QWidget*, TBaseClass& cls, int level) { (void)cls.LevelAt(level); }
