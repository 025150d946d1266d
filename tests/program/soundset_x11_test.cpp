// The sound sets with the real program under Xvfb: a free text spoken in the voice of each set,
// and a broken set, with which the window shows and closes as always, silent, and the set's fault
// is told once.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "speech/voice.h"

#include "tests/support/window/program_folder.h"
#include "tests/support/window/x11_windows.h"

namespace {

namespace fs = std::filesystem;

void Put(std::string& out, std::uint64_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>(value >> (8 * i)));
}

// A header without samples whose fields agree with each other in 32 bits: 65 535 channels of
// 8 bits at 4 294 967 295 Hz (the byte rate wraps around).
std::string AbsurdTemplate() {
    const std::uint32_t channels = 65535, rate = 4294967295u;
    std::string out = "RIFF";
    Put(out, 36, 4);
    out += "WAVEfmt ";
    Put(out, 16, 4);
    Put(out, 1, 2);
    Put(out, channels, 2);
    Put(out, rate, 4);
    Put(out, std::uint64_t{rate} * channels, 4);
    Put(out, channels, 2);
    Put(out, 8, 2);
    out += "data";
    Put(out, 0, 4);
    return out;
}

TEST(BrokenSoundSet, AbsurdTemplateLeavesTheClockSilentWithOneNotice) {
    XServer x;
    ASSERT_TRUE(x.Connected());
    ProgramFolder folder;
    TIni ini;
    ini.Hodiny.Cas = 2;
    folder.Settings(ini);
    // The default set's snippets, with the crafted template in place of its 0.wav.
    fs::remove(folder / "Wav");
    const fs::path set = folder / "Wav" / "acapela";
    fs::create_directories(set);
    const fs::path original = fs::path(HL_PROGRAM_DIR) / "Wav" / "acapela";
    if (fs::exists(original))
        for (const auto& entry : fs::directory_iterator(original))
            if (entry.path().filename() != "0.wav")
                fs::create_symlink(entry.path(), set / entry.path().filename());
    std::ofstream(set / "0.wav", std::ios::binary) << AbsurdTemplate();

    auto process = folder.Start({"HODINY"}, {"HLASOVNIK_TRANSCRIPT=1"});
    const long pid = static_cast<long>(process->processId());
    const auto window = x.WaitForWindow(
        "HLASOVNIK", [&](const XTopLevel& w) { return w.pid == pid && w.width == 400; }, 20000);
    EXPECT_TRUE(window);
    ASSERT_TRUE(process->waitForFinished(20000));
    EXPECT_EQ(process->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(process->exitCode(), 0);
    const std::string errors = process->readAllStandardError().toStdString();
    EXPECT_EQ(errors.find("phrase:"), std::string::npos) << errors;
    const std::string notice = "Zvuková sada " + set.string() + " je nepoužitelná";
    const auto first = errors.find(notice);
    EXPECT_NE(first, std::string::npos) << errors;
    EXPECT_EQ(errors.find(notice, first + 1), std::string::npos) << errors;
}

// "hlasovnik Dobrý den" speaks the text in the voice of the chosen set: the transcript holds one
// phrase with the text, whichever voice the set has.
TEST(SoundSets, FreeTextIsSpokenInEachVoice) {
    XServer x;
    ASSERT_TRUE(x.Connected());
    std::vector<std::string> sets;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(fs::path(HL_PROGRAM_DIR) / "Wav", ec))
        if (SetCanSpeakText(entry.path())) sets.push_back(entry.path().filename().string());
    if (sets.empty()) GTEST_SKIP() << "no sound set with a voice (espeak-ng missing)";
    std::sort(sets.begin(), sets.end());
    for (const std::string& set : sets) {
        SCOPED_TRACE(set);
        ProgramFolder folder;
        TIni ini;
        ini.Text.Cas = 3;
        ini.Obecne.Wavy = set;
        folder.Settings(ini);
        auto process = folder.Start({QString::fromUtf8("Dobrý"), QStringLiteral("den")},
                                    {"HLASOVNIK_TRANSCRIPT=1"});
        ASSERT_TRUE(process->waitForFinished(30000));
        EXPECT_EQ(process->exitCode(), 0);
        const std::string errors = process->readAllStandardError().toStdString();
        EXPECT_NE(errors.find("phrase: text:\"Dobrý den\" pause:0.5 konec.wav\n"),
                  std::string::npos)
            << errors;
    }
}

} // namespace
