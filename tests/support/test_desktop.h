#pragma once
// A desktop of the tests' own: the XDG data and config folders inside a folder of its own, so that
// no application, MIME association or setting installed on the machine reaches a test (nor the
// programs it starts, which inherit the environment). Only the system's MIME database is linked
// in, for the types of files and extensions. No desktop name is set.
//
// Every test program runs on an empty one from its start (test_main.cpp). A test that installs its
// own applications or associations makes another for its duration; the previous one comes back
// when the object goes.
//
//   <folder>/config   XDG_CONFIG_HOME (mimeapps.list)
//   <folder>/etc-xdg  XDG_CONFIG_DIRS
//   <folder>/data     XDG_DATA_HOME (applications/*.desktop)
//   <folder>/share    XDG_DATA_DIRS, first (applications/, applications/mimeapps.list), followed
//                     by folders holding only the system's MIME database

#include "tests/support/temp_dir.h"

#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class TestDesktop {
public:
    // The desktop in a folder of its own.
    TestDesktop();
    // The desktop in `folder` (which the caller keeps).
    explicit TestDesktop(const std::filesystem::path& folder);
    ~TestDesktop();
    TestDesktop(const TestDesktop&) = delete;
    TestDesktop& operator=(const TestDesktop&) = delete;

    const std::filesystem::path& path() const { return folder_; }

private:
    void Install();

    std::optional<TempDir> own_;
    std::filesystem::path folder_;
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};
