#pragma once
// A program folder of its own for a test of the real program: a copy of the program, the updater
// and the SVG module, its own settings, the default sound set linked in, and its own runtime and
// temporary folders (so its single-instance sockets and working folder are its own).

#include <QProcess>
#include <QStringList>

#include <filesystem>
#include <memory>
#include <string_view>

#include "settings/ini.h"
#include "tests/support/temp_dir.h"

class ProgramFolder {
public:
    ProgramFolder();

    void Settings(const TIni& ini);

    // Starts the program with the parameters on Qt's X11 platform. Environment entries
    // "NAME=value" are added or replace the variable; a bare "NAME" removes it.
    std::unique_ptr<QProcess> Start(const QStringList& parameters,
                                    const QStringList& environment = {});

    const std::filesystem::path& path() const { return dir_.path(); }
    std::filesystem::path operator/(std::string_view name) const { return dir_ / name; }

private:
    TempDir dir_;
};

// After a menu or dialog of the program has closed, its window stays its whole display time, then
// closes by itself.
void ExpectClosesAfterItsFullTime(QProcess& process, int displaySeconds);
