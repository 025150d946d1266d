// hlasovnik [--demo] [KEYWORD [ARGUMENT…] | free text]
// hlasovnik --plan [off]
//
// Shows and speaks one kind of information, chosen by the first parameter; without one it offers
// the kind menu. One instance runs per first parameter. With --demo every kind shows sample
// content from sample servers on this computer (demo_session.h). "--plan" puts the plan of starts
// (Plan.dat) into effect as systemd user timers and prints it, "--plan off" takes it out.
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
#include "app/main/display_kind.h"
#include "app/main/entry.h"
#include "app/main/form1.h"
#include "app/main/launch_params.h"
#include "app/settings/plan_page.h"
#include "common/cp1250.h"
#include "common/datetime.h"
#include "common/paths.h"
#include "plan/plan_command.h"
#include "platform/qpa_choice.h"
#include "platform/single_instance.h"
#include "program/demo_session.h"
#include "program/desktop_entry.h"
#include "program/kinds_table.h"

namespace {

// The launch parameters in Windows-1250, as the kinds read them.
std::vector<std::string> Cp1250Parameters(const std::vector<std::string>& arguments) {
    std::vector<std::string> parameters;
    for (const std::string& argument : arguments) parameters.push_back(Utf8ToCp1250(argument));
    return parameters;
}

} // namespace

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

    std::vector<std::string> arguments(argv + 1, argv + argc);
    const bool demo = TakeDemoSwitch(arguments);

    // One instance per first parameter, exactly as typed (the demo's apart from the user's).
    SingleInstance instance(InstanceKey(demo                ? DemoInstanceParameter(arguments)
                                        : arguments.empty() ? std::string()
                                                            : arguments.front()));
    if (!instance.Claim()) return 0;

    if (const auto message = ScreenTooSmallMessage(CurrentScreenSize())) {
        MessageBoxCZ(*message, mtError, mbOK, 0, 10, mrOk);
        return 0;
    }

    FixClockFromEnvironment();

    // Declared before the window, so that the demo ends after the window has closed.
    DemoSession session;
    if (demo) {
        std::string error;
        if (!session.Start(ProgramFolder(), instance.SocketPath().toStdString(), error)) {
            std::fprintf(stderr, "hlasovnik --demo: %s\n", error.c_str());
            MessageBoxCZ(Utf8ToCp1250("Ukázku se nepodařilo spustit:\r\r" + error), mtError, mbOK,
                         0, 30, mrOk);
            return 1;
        }
        SetProgramFolder(session.ProgramFolder());
    }

    TForm1Setup setup;
    setup.launch = ParseLaunchParameters(Cp1250Parameters(arguments), ProgramKinds());
    setup.programFolder = ProgramFolder();
    setup.programPath = QCoreApplication::applicationFilePath().toStdString();
    setup.tempFolder = TempFolder();
    setup.screenshotFile = qEnvironmentVariable("HLASOVNIK_SCREENSHOT").toStdString();
    setup.kinds = ProgramKinds();

    TForm1 form(std::move(setup));
    TieInstanceToWindow(instance, form);
    form.Start();
    // A window closed during its first showing leaves nothing for the event loop to wait for.
    if (form.IsClosed()) return 0;
    return app.exec();
}
