#pragma once
// The Czech dialogs: the message box with Czech buttons and an optional self-closing timeout, the
// Yes/No confirmation, the about window and the launch-parameter overview. All of them are modal
// and return when the window has closed. Texts are Windows-1250; a CR (or CR LF) starts a new line.
// While one is open it is QApplication::activeModalWidget(): the message box has the object name
// "TMessageForm" with the buttons "BitBtn1" … "BitBtn9" and the countdown "Timer_Cekani"; the
// confirmation is a QMessageBox named "ConfirmCZ"; the windows "TForm_About" and
// "TForm_Prehled_Parametru_Spusteni" (with "Timer_Konec").
//
//   if (MessageBoxCZ("Chcete program aktualizovat ?"_cz, mtInformation, mbYes | mbNo, 0, 10, mrNo)
//       == mrYes) ...

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

// Message types: the title and the icon of the box.
enum : std::uint8_t {
    mtWarning = 0,      // "Varování"
    mtError = 1,        // "Chyba"
    mtInformation = 2,  // "Hlasovnik"
    mtConfirmation = 3, // "Potvrzení"
    mtPlain = 4,        // any other value: no title, no icon
};

// Button set: bit i shows button i.
enum : std::uint16_t {
    mbYes = 1u << 0,    // "&Ano"      -> mrYes
    mbNo = 1u << 1,     // "&Ne"       -> mrNo
    mbOK = 1u << 2,     // "&OK"       -> mrOk (always the default button)
    mbCancel = 1u << 3, // "&Storno"   -> mrCancel (always answers Esc)
    mbAbort = 1u << 4,  // "Př&erušit" -> mrAbort
    mbRetry = 1u << 5,  // "O&pakovat" -> mrRetry
    mbIgnore = 1u << 6, // "&Ignorovat" -> mrIgnore
    mbAll = 1u << 7,    // "&Všechny"  -> mrAll
    mbHelp = 1u << 10,  // "&Nápověda": shows the help topic, the box stays open
};

// Results.
enum : int {
    mrNone = 0,
    mrOk = 1,
    mrCancel = 2,
    mrAbort = 3,
    mrRetry = 4,
    mrIgnore = 5,
    mrYes = 6,
    mrNo = 7,
    mrAll = 8,
};

// The Czech message box. Returns the result of the button pressed, or `timeoutResult` when
// `timeoutSeconds` (> 0) ran out first; 0 or less means no timeout. Closing the window by its
// title bar answers like Esc when the box has a cancel button, otherwise mrCancel.
int MessageBoxCZ(std::string_view text, std::uint8_t type, std::uint16_t buttons, int helpContext,
                 int timeoutSeconds, int timeoutResult);
int MessageBoxCZ(std::string_view text, std::uint8_t type, std::uint16_t buttons,
                 int helpContext = 0);

// A Yes/No question in the platform's standard message dialog with the warning icon and Czech
// captions. Returns mrYes or mrNo (Esc and closing the window answer mrNo).
int ConfirmCZ(std::string_view text, std::uint8_t type);

// The about window; Esc or a click closes it.
void ShowAbout();

// The overview of the launch keywords (Windows-1250), and of the free text after them; closes
// itself after one minute, or with Esc.
void ShowLaunchOverview(std::vector<std::string> keywords);

// What the help button of the message box does with its help context. Without a handler the
// button does nothing (the box stays open either way).
void SetMessageBoxHelpHandler(std::function<void(int helpContext)> handler);
