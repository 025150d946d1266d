/*
 * Builds a throwaway program folder by copying in the built program, the updater and the SVG
 * module and linking in the sound set. Start then runs the program from that folder with its own
 * runtime and temporary folders. ExpectClosesAfterItsFullTime waits on the started process and
 * checks how long it stayed open.
 */
#include "tests/support/window/program_folder.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QProcessEnvironment>

#include <sys/stat.h>

namespace fs = std::filesystem;

ProgramFolder::ProgramFolder() {
    fs::copy_file(HL_PROGRAM, dir_ / "hlasovnik");
    fs::copy_file(HL_UPDATER, dir_ / "update.dat");
    fs::copy_file(HL_SVG_MODULE, dir_ / "libhl_svg.so");
    fs::create_directory_symlink(fs::path(HL_PROGRAM_DIR) / "Wav", dir_ / "Wav");
    fs::create_directory(dir_ / "run");
    ::chmod((dir_ / "run").c_str(), 0700);
    fs::create_directory(dir_ / "tmp");
}

void ProgramFolder::Settings(const TIni& ini) {
    // An ASSERT in a void helper returns only from this function, so the calling test goes on.
    ASSERT_EQ(UlozIni(ini, dir_.path()), 0);
}

std::unique_ptr<QProcess> ProgramFolder::Start(const QStringList& parameters,
                                               const QStringList& environment) {
    auto process = std::make_unique<QProcess>();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "xcb");
    env.insert("XDG_RUNTIME_DIR", QString::fromStdString((dir_ / "run").string()));
    env.insert("TMPDIR", QString::fromStdString((dir_ / "tmp").string()));
    for (const QString& entry : environment) {
        // section(…, 1) keeps everything after the first '=', so "A=b=c" sets A to "b=c".
        if (entry.contains('='))
            env.insert(entry.section('=', 0, 0), entry.section('=', 1));
        else
            env.remove(entry);
    }
    process->setProcessEnvironment(env);
    process->start(QString::fromStdString((dir_ / "hlasovnik").string()), parameters);
    EXPECT_TRUE(process->waitForStarted(10000));
    return process;
}

void ExpectClosesAfterItsFullTime(QProcess& process, int displaySeconds) {
    QElapsedTimer clock;
    clock.start();
    ASSERT_TRUE(process.waitForFinished(15000));
    // The clock starts when this function is called. For displaySeconds 5, a run of 4500 up to
    // 8999 ms passes, and the process must also have exited with code 0.
    EXPECT_GE(clock.elapsed(), displaySeconds * 1000 - 500);
    EXPECT_LT(clock.elapsed(), displaySeconds * 1000 + 4000);
    EXPECT_EQ(process.exitCode(), 0);
}
