#pragma once
// The clipboard, and handing a text over to the desktop's text editor.

#include <cstdint>
#include <string_view>

class QWidget;

// Puts the text (Windows-1250) on the clipboard as plain text.
void CopyToClipboard(std::string_view text);

// The first top-level window of the process, in Qt's order of top-level widgets, that is visible
// and enabled; nullptr when there is none. Only the windows of this process can be found: the
// desktop offers no portable way to reach another program's windows (X11 would need its
// _NET_WM_PID hints, Wayland has none), so any other process identifier gives nullptr.
QWidget* FindProcessWindow(std::int64_t processId);

// Opens the text in the desktop's text editor: the text goes on the clipboard, is written to the
// new file "schranka.txt" (or "schranka_2.txt", …) in the working folder (DownloadFolder(), or the
// temporary folder before one is set) as UTF-8 with CR LF line breaks, and that file is opened in
// the default application for plain text. When no editor can be started the standard error box says
// "Err 1"; when the file cannot be written, "Err 2".
void PasteIntoTextEditor(std::string_view text);
