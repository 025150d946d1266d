// The free-text kind in the main window: the text shrunk and wrapped inside its panel, the two
// words that have snippets, and any other text read aloud in the voice of the sound set.

#include <gtest/gtest.h>

#include <QTest>

#include "common/cp1250.h"
#include "common/drawing.h"
#include "kinds/text/free_text.h"
#include "speech/voice.h"
#include "tests/support/window/form_fixture.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>

namespace {

namespace fs = std::filesystem;
using Snippets = std::vector<std::string>;

TEST(TextKind, TextKindSpeaksOnlyItsTwoWords) {
    {
        FormFixture f;
        TForm1& form = f.Start({std::string("KLÁVESNICE"_cz)});
        f.SaveScreenshot("text.png");
        EXPECT_EQ(form.Speech().Snippets(), (Snippets{"_klavesnice.snd", "konec.wav"}));
        // The panel's frame fills the 20 px margin; its inside starts 20 px in.
        const QImage& image = form.canvasImage();
        EXPECT_EQ(PixelAt(image, 0, image.height() / 2), 0xAAAAAAu);
        EXPECT_EQ(PixelAt(image, 20, image.height() / 2), 0xEEEEEEu);
        EXPECT_TRUE(form.mask().contains(QPoint(image.width() / 2, image.height() / 2)));
    }
    {
        // Any other text has no snippet of its own (read aloud, it is a free text).
        FormFixture f;
        f.Settings([](TIni& ini) { ini.Obecne.CistText = false; });
        TForm1& form = f.Start({std::string("Klávesnice"_cz)});
        EXPECT_TRUE(form.Speech().Snippets().empty());
        EXPECT_EQ(form.KindText, std::string("Klávesnice"_cz));
    }
}

// The sound sets of the program folder whose voice can speak here.
std::vector<std::string> SetsWithAVoice() {
    std::vector<std::string> sets;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(fs::path(HL_PROGRAM_DIR) / "Wav", ec))
        if (SetCanSpeakText(entry.path())) sets.push_back(entry.path().filename().string());
    std::sort(sets.begin(), sets.end());
    return sets;
}

// A free text is read aloud in the voice of each sound set: one phrase holding the text between
// the starting silence and the end tone, played once the synthesiser is done, while the window
// already shows the text.
TEST(TextKind, FreeTextIsReadAloudInTheVoiceOfEachSet) {
    const std::vector<std::string> sets = SetsWithAVoice();
    if (sets.empty()) GTEST_SKIP() << "no sound set with a voice (espeak-ng missing)";
    for (const std::string& set : sets) {
        SCOPED_TRACE(set);
        FormFixture f;
        f.Settings([&](TIni& ini) { ini.Obecne.Wavy = set; });
        TForm1& form =
            f.Start({std::string("Dobrý"_cz), std::string("den,"_cz), std::string("Žofie"_cz)});
        EXPECT_EQ(form.KindText, std::string("Dobrý den, Žofie"_cz));
        ASSERT_TRUE(FormFixture::WaitFor([&] { return !f.audio.Played().empty(); }, 20000));
        EXPECT_FALSE(form.Speech().Synthesising());
        EXPECT_EQ(form.Speech().Items(), (Snippets{std::string("text:\"Dobrý den, Žofie\""_cz),
                                                   "pause:0.5", "konec.wav"}));
        // The start's 0.2 s, the words, the pause and the end tone: the words take a while.
        const double seconds = SoundLength(f.audio.Played().front()).count();
        EXPECT_GT(seconds, 0.2 + 0.5 + 0.45 + 0.5);
        EXPECT_EQ(f.audio.Played().size(), 1u);
    }
}

// The text stays silent when reading aloud is off in the settings, and when the set's voice
// cannot speak here (no synthesiser installed, or a set without a voice).
TEST(TextKind, FreeTextStaysSilentWhenOffOrWithoutAVoice) {
    const fs::path acapela = fs::path(HL_PROGRAM_DIR) / "Wav" / "acapela";
    if (!fs::exists(acapela / "0.wav")) GTEST_SKIP() << "the sound set was not made";
    enum Why { off, noSynthesiser, noVoice };
    for (const Why why : {off, noSynthesiser, noVoice}) {
        SCOPED_TRACE(why);
        FormFixture f;
        if (why == off) f.Settings([](TIni& ini) { ini.Obecne.CistText = false; });
        if (why == noVoice) {
            // The set's sounds without its voice file.
            fs::remove(f.programFolder() / "Wav");
            fs::create_directories(f.programFolder() / "Wav" / "acapela");
            for (const auto& entry : fs::directory_iterator(acapela))
                if (entry.path().filename() != kVoiceFileName)
                    fs::create_symlink(entry.path(), f.programFolder() / "Wav" / "acapela" /
                                                         entry.path().filename());
        }
        const std::string path = std::getenv("PATH") ? std::getenv("PATH") : "";
        if (why == noSynthesiser) setenv("PATH", f.programFolder().c_str(), 1);
        TForm1& form = f.Start({std::string("Dobrý"_cz), std::string("den"_cz)});
        EXPECT_FALSE(form.Speech().Synthesising());
        FormFixture::WaitFor([] { return false; }, 1000);
        setenv("PATH", path.c_str(), 1);
        EXPECT_TRUE(f.audio.Played().empty());
        EXPECT_TRUE(form.Speech().Items().empty());
    }
}

// Texts of every length stay whole on a 1920-pixel screen: shown smaller, and below the smallest
// readable size on more lines, always inside the panel.
TEST(TextKind, LongFreeTextShrinksThenWrapsInsideThePanel) {
    const std::string pangram(std::string_view("Příliš žluťoučký kůň úpěl ďábelské ódy"_cz));
    const std::string fourTimes = pangram + " " + pangram + " " + pangram + " " + pangram;
    std::string many;
    for (int i = 0; i < 8; ++i) many += (i ? " " : "") + pangram;
    struct Case {
        std::string text;
        int size;  // 0: below 24 but not below 16
        int lines; // 0: more than one
        const char* png;
    };
    const Case cases[] = {
        {pangram, 24, 1, nullptr},
        {fourTimes, 0, 1, "text_smaller.png"},
        {many, 16, 0, "text_wrapped.png"},
        {std::string(300, 'W'), 16, 0, nullptr}, // one word longer than the screen
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.substr(0, 20) + " (" + std::to_string(c.text.size()) + ")");
        FormFixture f;
        TForm1& form = f.Start({c.text});
        if (c.png) f.SaveScreenshot(c.png);

        QImage probe(1, 1, QImage::Format_RGB32);
        Canvas canvas(probe);
        canvas.font = CanvasFont{"Arial", 24, fsBold, 0xFF0000};
        const FreeTextLayout layout = LayOutFreeText(canvas, c.text, 1920 - 60);
        if (c.size)
            EXPECT_EQ(layout.size, c.size);
        else
            EXPECT_TRUE(layout.size > 16 && layout.size < 24) << layout.size;
        if (c.lines)
            EXPECT_EQ(layout.lines.size(), static_cast<std::size_t>(c.lines));
        else
            EXPECT_GT(layout.lines.size(), 1u);
        // Nothing is lost: the lines hold the text's letters in order.
        std::string joined, letters;
        for (const std::string& line : layout.lines) {
            EXPECT_LE(TextExtent(canvas, line).width(), 1920 - 60) << line;
            joined += line;
        }
        std::erase(joined, ' ');
        std::erase_if(letters = c.text, [](char ch) { return ch == ' '; });
        EXPECT_EQ(joined, letters);

        // The window fits the screen and no letter lies on the panel's frame: the frame's
        // columns keep their colour from top to bottom.
        const QImage& image = form.canvasImage();
        EXPECT_LE(image.width(), 1920);
        for (const int x : {5, image.width() - 6}) {
            int overdrawn = 0;
            for (int y = 20; y < image.height() - 20; ++y)
                overdrawn += image.pixel(x, y) != image.pixel(x, 20);
            EXPECT_EQ(overdrawn, 0) << "column " << x;
        }
    }
}

} // namespace
