#pragma once
// Where the class, race, skill, feat, spell and item editors open the
// effects editor: on an object's own effects under a caption, or on one
// level of a class with its class abilities first.
#include <QString>

class QWidget;
class TAffected;
class TBaseClass;

void OpenEffectsEditor(QWidget* parent, TAffected& object, const QString& caption);
// `level` is 1 to 20.
void OpenLevelEffectsEditor(QWidget* parent, TBaseClass& cls, int level);
