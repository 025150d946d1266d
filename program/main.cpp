// hlasovnik [KEYWORD [ARGUMENT…] | free text]
// hlasovnik --plan [off]
//
// Shows and speaks one kind of information, chosen by the first parameter; without one it offers
// the kind menu. One instance runs per first parameter. "--plan" puts the plan of starts (Plan.dat)
// into effect as systemd user timers and prints it, "--plan off" takes it out.
//
// Environment for checks on a machine without a person at the screen:
//   HLASOVNIK_FIXED_TIME  "YYYY-MM-DD HH:MM[:SS]" or "HH:MM[:SS]": the clock stands at that time
//   HLASOVNIK_SCREENSHOT  a file: the canvas is written there as PNG after the first display and
//                         after every key
//   HLASOVNIK_TRANSCRIPT  set: every spoken phrase is written to standard error as one line
//
// hlasovnik --install-desktop | --remove-desktop: puts the program of this folder into the
// desktop's application menu, or takes it out (program/desktop_entry.h).

#include <QApplication>

#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "app/dialogs/dialogs.h"
#include "app/main/entry.h"
#include "app/main/form1.h"
#include "app/settings/plan_page.h"
#include "common/cp1250.h"
#include "common/datetime.h"
#include "common/paths.h"
#include "plan/plan_command.h"
#include "platform/qpa_choice.h"
#include "platform/single_instance.h"
#include "program/desktop_entry.h"
#include "program/kinds_table.h"

int main(int argc, char** argv) {
    // "--plan [off]": the plan of starts put into effect (or taken out), without a display.
    if (argc > 1 && std::string_view(argv[1]) == "--plan") {
        FixClockFromEnvironment();
        const std::vector<std::string_view> rest(argv + 2, argv + argc);
        return PlanCommand(rest, PlanKindsOf(SettingsPages(ProgramKinds())), ProgramFolder(),
                           stdout, stderr);
    }

    if (argc == 2)
        if (const auto code = RunDesktopEntryOption(
                argv[1], ProgramKinds(), std::filesystem::read_symlink("/proc/self/exe")))
            return *code;

    // On a Wayland desktop the window runs through XWayland, where it can be centred and on top.
    ApplyQpaPlatformChoice();
    QApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("Hlasovnik"));
    // The windows belong to the installed desktop entry (desktop_entry.h).
    app.setDesktopFileName(QStringLiteral("hlasovnik"));

    // One instance per first parameter, exactly as typed.
    SingleInstance instance(InstanceKey(argc > 1 ? argv[1] : ""));
    if (!instance.Claim()) return 0;

    if (const auto message = ScreenTooSmallMessage(CurrentScreenSize())) {
        MessageBoxCZ(*message, mtError, mbOK, 0, 10, mrOk);
        return 0;
    }

    FixClockFromEnvironment();

    std::vector<std::string> parameters;
    for (int i = 1; i < argc; ++i) parameters.push_back(Utf8ToCp1250(argv[i]));

    TForm1Setup setup;
    setup.launch = ParseLaunchParameters(parameters, ProgramKinds());
    setup.programFolder = ProgramFolder();
    setup.programPath = QCoreApplication::applicationFilePath().toStdString();
    setup.tempFolder = TempFolder();
    setup.screenshotFile = qEnvironmentVariable("HLASOVNIK_SCREENSHOT").toStdString();
    setup.kinds = ProgramKinds();

    TForm1 form(std::move(setup));
    TieInstanceToWindow(instance, form);
    form.Start();
    return app.exec();
}
