#pragma once
// What the core shows goes through its observer interfaces; this installs the windows that
// implement them: the busy cursor, the SQL progress window, the FTP progress window and the error
// box of a refused update copy. Every window program calls it once at its start.

#include <QString>

void InstallCoreWindows();

// The error box of a refused final copy of the update: an error box with OK, each CR of the text
// beginning a line; nothing without a widget application.
void ShowRefusedCopy(const QString& text);
