#pragma once
// Helpers every window shares: the program's font, placing a window where it
// can be reached, and the folder the program keeps its files in.
#include <QFont>
#include <QPoint>
#include <QSize>
#include <QStringList>
#include <QString>

#include "model/DNDUserFolders.h"

// "Verdana" at `pixelHeight`, or the machine's sans-serif font where Verdana
// is missing.
QFont VerdanaFont(int pixelHeight, bool bold = false);

// The setting "Interface size" in per cent (100, 125, 150 or 200; 100 when
// unset or unknown). It scales the whole program from its next start:
// ApplyInterfaceSize runs before the application object exists and leaves
// a scale factor the user set in the environment alone.
int InterfaceSizePercent();
void SetInterfaceSizePercent(int percent);
void ApplyInterfaceSize();
inline constexpr int InterfaceSizes[] = {100, 125, 150, 200};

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
