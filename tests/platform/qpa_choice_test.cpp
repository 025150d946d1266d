// The Qt platform on a Wayland desktop: XWayland where there is one, the user's choice always.
#include "platform/qpa_choice.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <optional>
#include <string>

namespace {

// The environment is given as a lookup over a map, so the process environment plays no part; a
// missing key yields nullptr, which is not the same as an empty string.
TEST(QpaChoice, WaylandSessionsRunOnXWaylandUnlessTheUserChose) {
    const struct {
        const char* name;
        std::map<std::string, std::string> environment;
        const char* platform;
        bool waylandOnly;
    } cases[] = {
        {"X11 session", {{"DISPLAY", ":0"}, {"XDG_SESSION_TYPE", "x11"}}, "", false},
        {"Wayland with XWayland",
         {{"WAYLAND_DISPLAY", "wayland-0"}, {"DISPLAY", ":0"}, {"XDG_SESSION_TYPE", "wayland"}},
         "xcb;wayland",
         false},
        {"Wayland socket only, with XWayland",
         {{"WAYLAND_DISPLAY", "wayland-1"}, {"DISPLAY", ":1"}},
         "xcb;wayland",
         false},
        {"Wayland session type only, with XWayland",
         {{"XDG_SESSION_TYPE", "wayland"}, {"DISPLAY", ":0"}},
         "xcb;wayland",
         false},
        {"Wayland without X", {{"WAYLAND_DISPLAY", "wayland-0"}}, "", true},
        {"Wayland with an empty DISPLAY",
         {{"WAYLAND_DISPLAY", "wayland-0"}, {"DISPLAY", ""}},
         "",
         true},
        {"user chose Wayland",
         {{"WAYLAND_DISPLAY", "wayland-0"}, {"DISPLAY", ":0"}, {"QT_QPA_PLATFORM", "wayland"}},
         "",
         false},
        {"user chose Wayland without X",
         {{"WAYLAND_DISPLAY", "wayland-0"}, {"QT_QPA_PLATFORM", "wayland"}},
         "",
         false},
        {"user's empty choice is none",
         {{"WAYLAND_DISPLAY", "wayland-0"}, {"DISPLAY", ":0"}, {"QT_QPA_PLATFORM", ""}},
         "xcb;wayland",
         false},
        {"no display at all", {}, "", false},
        {"tty session", {{"XDG_SESSION_TYPE", "tty"}, {"DISPLAY", ":0"}}, "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QpaChoice choice = ChooseQpaPlatform([&](const char* name) -> const char* {
            const auto found = c.environment.find(name);
            return found == c.environment.end() ? nullptr : found->second.c_str();
        });
        EXPECT_EQ(choice.platform, c.platform);
        EXPECT_EQ(choice.waylandOnly, c.waylandOnly);
    }
}

// The process's own environment, as the program starts; the variables are put back afterwards.
class QpaEnvironment : public ::testing::Test {
protected:
    // These are the variables the choice depends on; each test starts with all of them removed.
    static constexpr const char* kNames[] = {"QT_QPA_PLATFORM", "WAYLAND_DISPLAY", "DISPLAY",
                                             "XDG_SESSION_TYPE"};
    void SetUp() override {
        for (const char* name : kNames) {
            const char* value = std::getenv(name);
            // nullopt marks a variable that was unset, so TearDown can tell it from one set to an
            // empty string and restore each one exactly.
            saved_[name] = value ? std::optional<std::string>(value) : std::nullopt;
            ::unsetenv(name);
        }
    }
    void TearDown() override {
        for (const auto& [name, value] : saved_) {
            if (value)
                ::setenv(name.c_str(), value->c_str(), 1);
            else
                ::unsetenv(name.c_str());
        }
    }
    // Applies the choice; its notice on standard error.
    static std::string Apply() {
        // The choice writes its notice, if any, to standard error, so capturing it lets the test
        // compare the text.
        testing::internal::CaptureStderr();
        ApplyQpaPlatformChoice();
        return testing::internal::GetCapturedStderr();
    }
    static std::string Platform() {
        const char* value = std::getenv("QT_QPA_PLATFORM");
        // "(unset)" stands in for a missing variable so it can be compared as a string, apart from
        // an empty value.
        return value ? value : "(unset)";
    }

private:
    std::map<std::string, std::optional<std::string>> saved_;
};

// Traced through the three steps: with a Wayland socket and a display, the variable becomes
// "xcb;wayland" with no notice. A value the user set stays as it is, also silently. With no
// display and no choice, only the notice is written and the variable stays unset.
TEST_F(QpaEnvironment, ChoiceReachesQtAndTheNoticeIsCzech) {
    ::setenv("WAYLAND_DISPLAY", "wayland-0", 1);
    ::setenv("DISPLAY", ":0", 1);
    EXPECT_EQ(Apply(), "");
    EXPECT_EQ(Platform(), "xcb;wayland");

    ::setenv("QT_QPA_PLATFORM", "wayland", 1);
    EXPECT_EQ(Apply(), "");
    EXPECT_EQ(Platform(), "wayland");

    ::unsetenv("QT_QPA_PLATFORM");
    ::unsetenv("DISPLAY");
    EXPECT_EQ(Apply(), "Hlasovník běží přímo na Waylandu, protože chybí X server (XWayland): okno "
                       "nelze vycentrovat ani udržet nad ostatními okny.\n");
    EXPECT_EQ(Platform(), "(unset)");
}

} // namespace
