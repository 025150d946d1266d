// The leaflet keyword before its module comes: Left and Right start the sibling viewer program in
// the program folder with its view, and the window then closes after the error time.

#include <gtest/gtest.h>

#include <QTest>

#include <fstream>

#include "form_fixture.h"
#include "temp_dir.h"

namespace {

// A stand-in viewer that writes its parameters beside itself.
void WriteViewer(const std::filesystem::path& folder, const std::string& name) {
    const std::filesystem::path program = folder / name;
    std::ofstream(program) << "#!/bin/sh\necho \"$@\" > \"$0.ran\"\n";
    std::filesystem::permissions(program, std::filesystem::perms::owner_all);
}

TEST(ViewerKeys, LeftAndRightStartTheSiblingViewer) {
    struct Case {
        const char* keyword;
        Qt::Key key;
        const char* program;
        const char* view;
    };
    const Case cases[] = {
        {"ALBERT", Qt::Key_Left, "letak_prohlizec", "vypis"},
        {"ALBERT", Qt::Key_Right, "letak_prohlizec", "vyber"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.keyword) + " " + c.view);
        FormFixture f;
        f.Settings([](TIni& ini) {
            ini.Obecne.CasChyby = 3;
            ini.Televize.Cas = 0;
            ini.Albert.Cas = 0;
        });
        WriteViewer(f.programFolder(), c.program);
        TForm1& form = f.Start({c.keyword});
        EXPECT_EQ(form.CloseInterval(), 0);
        QTest::keyClick(&form, c.key);
        const std::filesystem::path ran = f.programFolder() / (std::string(c.program) + ".ran");
        ASSERT_TRUE(FormFixture::WaitFor([&ran] { return std::filesystem::exists(ran); }, 5000));
        EXPECT_TRUE(FormFixture::WaitFor(
            [&ran, &c] { return ReadBytes(ran) == std::string(c.view) + "\n"; }, 2000));
        EXPECT_EQ(form.CloseInterval(), 3000);
        EXPECT_TRUE(form.CloseTimerEnabled());
    }
}

} // namespace
