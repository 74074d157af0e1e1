#pragma once
// Helpers every window shares: the program's font, placing a window where it
// can be reached, and the folder the program keeps its files in.
#include <QColor>
#include <QFont>
#include <QPalette>
#include <QPoint>
#include <QSize>
#include <QStringList>
#include <functional>
#include <QString>

#include "model/DNDUserFolders.h"

// "Verdana" at `pixelHeight`, or the machine's sans-serif font where Verdana
// is missing.
QFont VerdanaFont(int pixelHeight, bool bold = false);

// On a dark palette, a colour of `role` that does not stand out from
// `background` (a link or placeholder left at a light theme's default) is
// lifted until it reads; `light`, when given, is the colour used on a light
// palette. KeepReadable keeps `widget` so as its palette changes.
QColor ReadableColour(const QPalette& palette, QPalette::ColorRole role, QPalette::ColorRole background,
                      QColor light = QColor());
class QWidget;
void KeepReadable(QWidget* widget, QPalette::ColorRole role, QPalette::ColorRole background,
                  QColor light = QColor());

// Colours a widget sets for itself from the palette it inherits (`own`
// starts with no role set), set again whenever that palette changes, so a
// desktop switching to a dark theme leaves no light copy behind.
using TOwnColours = std::function<void(const QPalette& inherited, QPalette& own)>;
void KeepOwnColours(QWidget* widget, TOwnColours colours);

// The setting "Interface size" in per cent (100, 125, 150 or 200; 100 when
// unset or unknown), or AutomaticInterfaceSize. It scales the whole program,
// fonts and layout together, from its next start: the scale factor can only
// be given before the application object exists, so ApplyInterfaceSize runs
// then, and leaves a scale factor the user set in the environment alone.
inline constexpr int AutomaticInterfaceSize = 0;
int InterfaceSizePercent();
void SetInterfaceSizePercent(int percent);
// Whether the setting is "Automatic" (then NoteDesktopFont is due).
bool ApplyInterfaceSize();
inline constexpr int InterfaceSizes[] = {100, 125, 150, 200};

// "Automatic": the program's text grows as the desktop's font is larger than
// a usual one (10 pt, which the design's 11-pixel text matches), in steps of
// 25 % from 100 % to 200 %. The desktop's font is known only once the
// application object exists, so NoteDesktopFont keeps the size it asks for
// and the next start applies it; choosing "Automatic" notes it at once.
int DesktopInterfacePercent(const QFont& desktopFont);
void NoteDesktopFont();
// The size the next start applies: the setting, or for "Automatic" the one
// last noted (100 % before any).
int AppliedInterfacePercent();

// Where a window of `size` wanted at `topLeft` can be reached: the same place
// when it overlaps a screen, else moved onto the nearest screen.
QPoint OnNearestScreen(const QPoint& topLeft, const QSize& size);

// The folder that holds campaigns, characters and charactersheets: the
// executable's folder, unless a test or tool sets another before the main
// window is created.
QString ProgramFolder();
void SetProgramFolder(const QString& folder);

// Where the windows read and write, for ProgramFolder(): beside it in a
// writable build tree, else the user's data folder and the bundled worlds
// (model/DNDUserFolders.h).
TUserFolders ProgramFolders();
QString CharactersFolder();
QString SheetsFolder();
QString UserCampaignsFolder();
// The folders a world is looked up in, the user's first.
QStringList CampaignFolders();

// Where the recovery copy of a modified character goes: the user's state
// folder, or "recovery" in a program folder set from outside (a test, a
// tool), so such runs never meet the user's copies.
QString RecoveryFolder();
