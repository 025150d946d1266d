/*
 * Tests TForm_Nastaveni, the settings dialog built from a TIni, a program folder, the pages
 * SettingsPages makes from ProgramKinds and the index of the page to open on. Tests built on the
 * form itself set controls found by object name and click Button_OK or Button_Storno. They then
 * compare the record: OK writes the controls back, while Storno or closing leaves it as it was.
 * EditSettings runs the dialog modally. Tests that use it queue their actions with a 0 ms
 * single-shot timer, which runs inside the modal loop. Sound sets are the folders under Wav in the
 * program folder, and NactiIni reads back what OK saved.
 */
#include "app/settings/form_nastaveni.h"

#include "app/main/display_kind.h"
#include "common/cp1250.h"
#include "common/datetime.h"
#include "platform/audio.h"
#include "program/kinds_table.h"
#include "speech/wavy.h"
#include "tests/support/temp_dir.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;

// The pages of the program's kinds.
std::vector<SettingsPageEntry> Pages() {
    return SettingsPages(ProgramKinds());
}

template <typename T> T* Find(const QWidget& form, const char* name) {
    // Searches every child of the form by object name. A missing name is recorded as a non-fatal
    // failure, naming the control, and nullptr comes back.
    T* widget = form.findChild<T*>(QLatin1String(name));
    EXPECT_NE(widget, nullptr) << name;
    return widget;
}

QPushButton* Button(const QWidget& form, const char* name) {
    return Find<QPushButton>(form, name);
}

// A program folder with the sound sets `names` under Wav/.
void MakeSoundSets(const TempDir& dir, std::initializer_list<const char*> names) {
    // create_directories makes Wav as well. An empty list makes no Wav folder, which the "no Wav
    // folder" case relies on.
    for (const char* name : names) fs::create_directories(dir / "Wav" / name);
}

TEST(FormNastaveni, HasEveryControlOnItsPage) {
    TempDir dir;
    TIni ini;
    TForm_Nastaveni form(ini, dir.path(), Pages(), 0);
    EXPECT_EQ(form.windowTitle(), QString::fromUtf8("Nastavení"));
    // The width grows only as far as the row of captions needs.
    EXPECT_EQ(form.height(), 261);
    EXPECT_GE(form.width(), 686);
    EXPECT_LE(form.width(), 686 + 60);
    auto* pages = Find<QTabWidget>(form, "PageControl1");
    // 12 pages: the 10 kind pages at 0 to 9, PLÁN at 10 and SERVERY at 11.
    ASSERT_EQ(pages->count(), 12); // the kinds' pages, the plan of starts, the servers' page
    EXPECT_EQ(pages->tabText(11), QStringLiteral("SERVERY"));
    // Every caption in view in the fixed width: the row has no scroll buttons.
    form.show();
    // Lets the shown form lay out its tab bar before the tab rectangles are measured.
    QApplication::processEvents();
    // Each tab's bottom-right corner, mapped into form coordinates, must lie within the form's
    // width. This shows no caption needs the scroll buttons.
    for (int i = 0; i < pages->count(); ++i)
        EXPECT_LE(pages->tabBar()->mapTo(&form, pages->tabBar()->tabRect(i).bottomRight()).x(),
                  form.width())
            << pages->tabText(i).toStdString();
    const struct {
        const char* caption;
        std::vector<const char*> controls;
    } expected[] = {
        {"OBECNÉ",
         {"SpinEdit_Obecne_CasNavigace", "SpinEdit_Obecne_CasChyby", "CheckBox_Obecne_Zesilit",
          "CheckBox_Obecne_Asynchro", "CheckBox_Obecne_CistText", "ComboBox_Obecne_Wavy",
          "Button_Obecne_Ukazka"}},
        {"HODINY", {"SpinEdit_Hodiny_Cas"}},
        {"TEPLOTA", {"SpinEdit_Teplota_Cas"}},
        {"MHD", {"SpinEdit_MHD_Cas", "Edit_MHD_Zastavka", "Memo_MHD_SmerMesto"}},
        {"DOPRAVA", {"SpinEdit_Doprava_Cas", "Memo_Doprava_Destinace", "ComboBox_Doprava_Vozidla"}},
        {"TELEVIZE", {"SpinEdit_Televize_Cas", "Memo_Televize_Vesmir"}},
        {"MARELA", {"SpinEdit_Marela_Cas"}},
        {"ALBERT",
         {"SpinEdit_Albert_Cas", "Memo_Albert_VynechaneKapitoly", "Memo_Albert_Hlidat",
          "ComboBox_Albert_Market"}},
        {"DOM. ÚČETNICTVÍ", {"SpinEdit_DomUcto_Cas"}},
        {"TEXT", {"SpinEdit_Text_Cas"}},
    };
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(pages->tabText(i), QString::fromUtf8(expected[i].caption));
        QWidget* page = pages->widget(i);
        for (const char* name : expected[i].controls)
            EXPECT_NE(page->findChild<QWidget*>(QLatin1String(name)), nullptr)
                << expected[i].caption << ' ' << name;
        // Each kind page has its own GroupBox_Cas, so the search is done per page, not over the
        // whole form.
        auto* timeGroup = page->findChild<QGroupBox*>(QStringLiteral("GroupBox_Cas"));
        ASSERT_NE(timeGroup, nullptr);
        EXPECT_EQ(timeGroup->title(), QString::fromUtf8(" Čas zobrazení [s]: "));
    }
    // After the kinds, the plan of starts.
    EXPECT_EQ(pages->tabText(10), QString::fromUtf8("PLÁN"));
    for (const char* name : {"Table_Plan", "Button_Plan_Pridat", "Button_Plan_Odebrat"})
        EXPECT_NE(pages->widget(10)->findChild<QWidget*>(QLatin1String(name)), nullptr) << name;
    // The display times (the servers' page has ports and waits of its own).
    for (auto* spin : form.findChildren<QSpinBox*>()) {
        // The servers' spin boxes are excluded, since their ranges differ from the 0 to 60 display
        // times.
        if (spin->objectName().startsWith(QStringLiteral("SpinEdit_Servery_"))) continue;
        EXPECT_EQ(spin->minimum(), 0);
        EXPECT_EQ(spin->maximum(), 60);
    }
    EXPECT_EQ(Find<QPlainTextEdit>(form, "Memo_MHD_SmerMesto")->lineWrapMode(),
              QPlainTextEdit::NoWrap);
    auto* vozidla = Find<QComboBox>(form, "ComboBox_Doprava_Vozidla");
    EXPECT_FALSE(vozidla->isEditable());
    EXPECT_EQ(vozidla->itemText(2), QStringLiteral("pouze autobus"));
    EXPECT_EQ(Button(form, "Button_OK")->text(), QStringLiteral("&OK"));
    EXPECT_EQ(Button(form, "Button_Storno")->text(), QStringLiteral("&Storno"));
}

TEST(FormNastaveni, OkStoresTheChangedControls) {
    TempDir dir;
    MakeSoundSets(dir, {"acapela", "žena"});
    TIni ini;
    ini.MHD.SmerMesto = {"Centrum"};
    ini.Albert.Market = 1;
    // Opened on page 3, MHD. The controls still reach fields on every page, whichever page is
    // current.
    TForm_Nastaveni form(ini, dir.path(), Pages(), 3);

    EXPECT_EQ(Find<QComboBox>(form, "ComboBox_Obecne_Wavy")->currentText(),
              QStringLiteral("eSpeak"));
    EXPECT_EQ(Find<QPlainTextEdit>(form, "Memo_MHD_SmerMesto")->toPlainText(),
              QStringLiteral("Centrum"));
    EXPECT_EQ(Find<QComboBox>(form, "ComboBox_Albert_Market")->currentIndex(), 1);

    Find<QSpinBox>(form, "SpinEdit_Hodiny_Cas")->setValue(30);
    Find<QSpinBox>(form, "SpinEdit_Obecne_CasChyby")->setValue(0);
    Find<QCheckBox>(form, "CheckBox_Obecne_Zesilit")->setChecked(true);
    Find<QCheckBox>(form, "CheckBox_Obecne_Asynchro")->setChecked(false);
    Find<QCheckBox>(form, "CheckBox_Obecne_CistText")->setChecked(false);
    // "žena" has no voice label, so it is offered under its folder name. It is stored as that name
    // in the _cz encoding.
    Find<QComboBox>(form, "ComboBox_Obecne_Wavy")->setCurrentText(QString::fromUtf8("žena"));
    Find<QLineEdit>(form, "Edit_MHD_Zastavka")->setText(QString::fromUtf8("Náměstí Míru"));
    // "a\n\nb\n" is stored as {"a", "", "b"}: the empty line in the middle is kept and the
    // trailing newline adds no entry.
    Find<QPlainTextEdit>(form, "Memo_MHD_SmerMesto")->setPlainText(QStringLiteral("a\n\nb\n"));
    Find<QComboBox>(form, "ComboBox_Doprava_Vozidla")->setCurrentIndex(2);
    Find<QComboBox>(form, "ComboBox_Albert_Market")->setCurrentIndex(0);
    Find<QPlainTextEdit>(form, "Memo_Albert_Hlidat")->setPlainText(QString::fromUtf8("máslo"));
    Button(form, "Button_OK")->click();

    EXPECT_EQ(form.result(), QDialog::Accepted);
    TIni expected;
    expected.Hodiny.Cas = 30;
    expected.Obecne.CasChyby = 0;
    expected.Obecne.Zesilit = true;
    expected.Obecne.Asynchro = false;
    expected.Obecne.CistText = false;
    expected.Obecne.Wavy = std::string("žena"_cz);
    expected.MHD.Zastavka = std::string("Náměstí Míru"_cz);
    expected.MHD.SmerMesto = {"a", "", "b"}; // empty lines kept until the next load
    expected.Doprava.Vozidla = 2;
    expected.Albert.Market = 0;
    expected.Albert.Hlidat = {std::string("máslo"_cz)};
    EXPECT_EQ(ini, expected);
}

TEST(FormNastaveni, StornoAndClosingLeaveTheRecordAsItWas) {
    TempDir dir;
    TIni ini;
    ini.Televize.Vesmir = {"Kosmos"};
    // The copy before any change serves both ways of rejecting, which run in turn on the same
    // record.
    const TIni before = ini;
    for (const char* how : {"Button_Storno", "close"}) {
        TForm_Nastaveni form(ini, dir.path(), Pages(), 5);
        Find<QSpinBox>(form, "SpinEdit_Televize_Cas")->setValue(60);
        Find<QPlainTextEdit>(form, "Memo_Televize_Vesmir")->clear();
        Find<QLineEdit>(form, "Edit_MHD_Zastavka")->clear();
        if (std::string(how) == "close") {
            // Closing a shown dialog rejects it like Storno. show is needed first for close to act
            // as the user's close.
            form.show();
            form.close();
        } else {
            Button(form, how)->click();
        }
        EXPECT_EQ(form.result(), QDialog::Rejected) << how;
        EXPECT_EQ(ini, before) << how;
    }
}

TEST(FormNastaveni, ValuesTheControlsCannotShowStayUnlessChanged) {
    TempDir dir;
    TIni ini;
    ini.Marela.Cas = 120;
    ini.Text.Cas = 120;
    ini.Doprava.Vozidla = 7;
    // Marela.Cas 120 is beyond the spin box's 60, and Vozidla 7 is beyond the list's entries.
    // Values left untouched are kept on OK, while Text.Cas, which was changed, takes the new 20.
    TForm_Nastaveni form(ini, dir.path(), Pages(), 0);
    EXPECT_EQ(Find<QSpinBox>(form, "SpinEdit_Marela_Cas")->value(), 60);
    Find<QSpinBox>(form, "SpinEdit_Text_Cas")->setValue(20);
    Button(form, "Button_OK")->click();
    EXPECT_EQ(ini.Marela.Cas, 120);
    EXPECT_EQ(ini.Text.Cas, 20);
    EXPECT_EQ(ini.Doprava.Vozidla, 7);
}

// A display time typed beyond the range is the range's end, where the arrows stop too, not its
// first digit; a number still being typed counts when "OK" is pressed; 0 has its word beside.
TEST(FormNastaveni, DisplayTimesTypedBeyondTheRangeAreItsEnd) {
    TempDir dir;
    TIni ini;
    TForm_Nastaveni form(ini, dir.path(), Pages(), 1);
    auto* spin = Find<QSpinBox>(form, "SpinEdit_Hodiny_Cas");
    auto* word = Find<QLabel>(form, "Label_Hodiny_Cas_Nezavirat");
    const struct {
        const char* typed;
        int value;
        const char* word;
    } cases[] = {{"99999", 60, ""}, {"45", 45, ""}, {"0", 0, "nezavírat"},
                 {"61", 60, ""},    {"007", 7, ""}, {"x", 7, ""}};
    for (const auto& c : cases) {
        spin->selectAll();
        QTest::keyClicks(spin, QString::fromLatin1(c.typed));
        QTest::keyClick(spin, Qt::Key_Enter);
        EXPECT_EQ(spin->value(), c.value) << c.typed;
        EXPECT_EQ(word->text(), QString::fromUtf8(c.word)) << c.typed;
    }
    QTest::keyClick(spin, Qt::Key_Up);
    EXPECT_EQ(spin->value(), 8);

    spin->selectAll();
    // 750 is typed without Enter. OK still takes the pending text, clamped to 60.
    QTest::keyClicks(spin, QStringLiteral("750"));
    Button(form, "Button_OK")->click();
    EXPECT_EQ(ini.Hodiny.Cas, 60);
}

TEST(FormNastaveni, SoundSets) {
    const struct {
        const char* what;
        std::initializer_list<const char*> folders;
        const char* stored;
        const char* stores;
    } cases[] = {
        {"stored set selected", {"b", "a", "c"}, "c", "c"},
        // A set whose folder is away stays chosen, first in the list.
        {"removed set: kept", {"b", "a"}, "gone", "gone"},
        {"no Wav folder: kept", {}, "acapela", "acapela"},
        {"nothing stored: the first entry", {"b", "a"}, "", "a"},
    };
    for (const auto& c : cases) {
        TempDir dir;
        MakeSoundSets(dir, c.folders);
        // A plain file under Wav is not a set, so the counts below leave it out.
        dir.write("Wav/notes.txt", "not a folder");
        TIni ini;
        ini.Obecne.Wavy = c.stored;
        TForm_Nastaveni form(ini, dir.path(), Pages(), 0);
        // told is true when a non-empty stored name has no folder. The list then has one extra
        // entry for that name, and the notice shows it as „name“ followed by "chybí".
        const bool told =
            *c.stored && std::find_if(c.folders.begin(), c.folders.end(), [&](const char* f) {
                             return std::string(f) == c.stored;
                         }) == c.folders.end();
        EXPECT_EQ(Find<QComboBox>(form, "ComboBox_Obecne_Wavy")->count(),
                  static_cast<int>(c.folders.size()) + (told ? 1 : 0))
            << c.what;
        auto* notice = Find<QLabel>(form, "Label_Obecne_WavyChybi");
        EXPECT_EQ(!notice->isHidden(), told) << c.what;
        if (told) {
            EXPECT_TRUE(notice->text().contains(QString::fromUtf8("„") + c.stored +
                                                QString::fromUtf8("“ chybí")))
                << notice->text().toStdString();
        }
        Button(form, "Button_OK")->click();
        EXPECT_EQ(ini.Obecne.Wavy, c.stores) << c.what;
        // Saved as well: the next start keeps the set.
        TIni back;
        // Reading the folder again shows that OK also wrote the file, not only the record.
        NactiIni(back, dir.path());
        EXPECT_EQ(back.Obecne.Wavy, c.stores) << c.what;
    }
}

// The sets are offered by their voices and kept by their folders' names; a set being made (a
// hidden folder) is none.
TEST(FormNastaveni, SoundSetsAreOfferedByTheirVoices) {
    TempDir dir;
    // .dita.new is hidden and so not offered. The list is ordered by the shown labels, not by
    // folder names. "moje sada" has no voice label and is shown as it is named. The acapela folder
    // appears as the "eSpeak" entry.
    MakeSoundSets(dir, {"machac", "acapela", "dita", "ph", "krb", "moje sada", ".dita.new"});
    TIni ini;
    ini.Obecne.Wavy = "machac";
    TForm_Nastaveni form(ini, dir.path(), Pages(), 0);
    auto* wavy = Find<QComboBox>(form, "ComboBox_Obecne_Wavy");
    QStringList labels;
    for (int i = 0; i < wavy->count(); ++i) labels << wavy->itemText(i);
    EXPECT_EQ(labels,
              (QStringList{QStringLiteral("eSpeak"), QString::fromUtf8("Dita (žena)"),
                           QStringLiteral("Krb (chlapec)"), QString::fromUtf8("Macháč (muž)"),
                           QStringLiteral("moje sada"), QString::fromUtf8("PH (muž)")}));
    EXPECT_EQ(wavy->currentText(), QString::fromUtf8("Macháč (muž)"));
    // Entry 1 is "Dita (žena)". On OK it stores its folder's name, dita, not the label.
    wavy->setCurrentIndex(1);
    Button(form, "Button_OK")->click();
    EXPECT_EQ(ini.Obecne.Wavy, "dita");
}

// "Přehrát ukázku" says the present time in the set chosen in the list, even before "OK", in the
// background: the dialog goes on at once.
TEST(FormNastaveni, TheSampleSpeaksInTheChosenSet) {
    const fs::path wav = fs::path(HL_PROGRAM_DIR) / "Wav";
    const std::vector<std::string> sets = ListSoundSets(fs::path(HL_PROGRAM_DIR));
    // Skips unless the program's own Wav folder holds at least one set with a 0.wav.
    if (sets.empty() || !fs::exists(wav / sets.back() / "0.wav"))
        GTEST_SKIP() << "no sound set was made";
    TempDir dir;
    // The symlink lets the temporary folder see the program's sets without copying them.
    fs::create_directory_symlink(wav, dir / "Wav");
    RecordingAudio audio;
    SetAudioBackend(&audio);
    // The clock is fixed at 14:05, so the sample is known: 14.wav for the hour, then 0.wav and
    // 5.wav for the minutes.
    SetClock(EncodeDate(2026, 12, 12) + EncodeTime(14, 5, 0));
    TIni ini;
    ini.Obecne.Wavy = sets.front();
    {
        TForm_Nastaveni form(ini, dir.path(), Pages(), 0);
        auto* wavy = Find<QComboBox>(form, "ComboBox_Obecne_Wavy");
        wavy->setCurrentIndex(wavy->count() - 1); // another set than the stored one
        Button(form, "Button_Obecne_Ukazka")->click();
        ASSERT_NE(form.SampleSpeech(), nullptr);
        EXPECT_EQ(form.SampleSpeech()->Folder(), dir / "Wav" / sets.back());
        EXPECT_EQ(form.SampleSpeech()->Items(),
                  (std::vector<std::string>{"_je.snd", "14.wav", "_hodin.snd", "0.wav", "5.wav",
                                            "_minut.snd", "pause:0.5", "konec.wav"}));
        // Exactly one sound was played. Its PCM sample rate matches the header of the chosen set's
        // 0.wav.
        ASSERT_EQ(audio.Played().size(), 1u);
        TWAV_Soubor model;
        ASSERT_EQ(ReadWavHeader(wav / sets.back() / "0.wav", model), 0);
        const auto format = ParsePcmFormat(audio.Played().front());
        ASSERT_TRUE(format.has_value());
        EXPECT_EQ(format->sampleRate, model.SampleRate());
        Button(form, "Button_Storno")->click();
    }
    SetClock(std::nullopt);
    SetAudioBackend(nullptr);
    // Storno keeps the stored set, even though the sample used another one.
    EXPECT_EQ(ini.Obecne.Wavy, sets.front());

    // Without any set there is nothing to play.
    TempDir empty;
    TForm_Nastaveni form(ini, empty.path(), Pages(), 0);
    // With no Wav folder there is no set to offer, so the sample button is disabled.
    EXPECT_FALSE(Button(form, "Button_Obecne_Ukazka")->isEnabled());
}

TEST(FormNastaveni, EditSettingsOpensOnThePageOfTheKind) {
    TempDir dir;
    TIni ini;
    for (const bool confirm : {true, false}) {
        int shownPage = -1;
        // Fires inside EditSettings' modal loop. It reads the page shown, then changes the
        // TELEVIZE time and confirms or cancels.
        QTimer::singleShot(0, [&] {
            auto* form = qobject_cast<TForm_Nastaveni*>(QApplication::activeModalWidget());
            ASSERT_NE(form, nullptr);
            shownPage = Find<QTabWidget>(*form, "PageControl1")->currentIndex();
            Find<QSpinBox>(*form, "SpinEdit_Televize_Cas")->setValue(confirm ? 40 : 50);
            Button(*form, confirm ? "Button_OK" : "Button_Storno")->click();
        });
        EXPECT_EQ(EditSettings(Pages(), 5, ini, dir.path()), confirm);
        EXPECT_EQ(shownPage, 5); // "TELEVIZE"
        // The first pass stores 40. The second pass sets 50 and cancels, so 40 remains.
        // EditSettings returns whether OK was taken.
        EXPECT_EQ(ini.Televize.Cas, 40);
    }
}

} // namespace

namespace {

// The modal window on top once the event loop runs, handed to `action`.
void WhenModal(std::function<void(QWidget*)> action) {
    // A 0 ms single shot runs once the modal dialog's event loop turns, when activeModalWidget is
    // that dialog.
    QTimer::singleShot(0, [action = std::move(action)] {
        QWidget* modal = QApplication::activeModalWidget();
        ASSERT_NE(modal, nullptr);
        action(modal);
    });
}

TEST(FormNastaveni, StartsOnTheFirstFieldOfThePage) {
    TempDir dir;
    TIni ini;
    // Kind index 5 opens TELEVIZE and 0 opens OBECNÉ. Focus goes to each page's first field.
    for (const auto& [kind, field] :
         {std::pair{5, "SpinEdit_Televize_Cas"}, std::pair{0, "SpinEdit_Obecne_CasNavigace"}}) {
        QString focused;
        WhenModal([&focused](QWidget* form) {
            if (QWidget* w = form->focusWidget()) focused = w->objectName();
            Button(*form, "Button_Storno")->click();
        });
        EditSettings(Pages(), kind, ini, dir.path());
        EXPECT_EQ(focused.toStdString(), field);
    }
}

TEST(FormNastaveni, AFailedSaveIsShownAndTheDialogStaysOpen) {
    TempDir dir;
    // The folder does not exist. NactiIni there leaves the defaults, with Hodiny.Cas at 5, as the
    // last check shows.
    const fs::path folder = dir / "chybi"; // the files cannot be written there
    TIni ini;
    NactiIni(ini, folder);
    QString message;
    bool stillOpen = false;
    WhenModal([&](QWidget* form) {
        Find<QSpinBox>(*form, "SpinEdit_Hodiny_Cas")->setValue(33);
        // Queued before OK is clicked. The error box opens modally inside OK's handler, and this
        // runs in its loop, takes the Label1 text and closes the box.
        WhenModal([&](QWidget* box) {
            EXPECT_EQ(box->objectName(), QStringLiteral("TMessageForm"));
            if (auto* label = box->findChild<QLabel*>(QStringLiteral("Label1")))
                message = label->text();
            box->close();
        });
        Button(*form, "Button_OK")->click();
        // After the failed save the dialog is still visible. Storno then rejects it, so
        // EditSettings returns false and the record keeps 5.
        stillOpen = form->isVisible();
        Button(*form, "Button_Storno")->click();
    });
    EXPECT_FALSE(EditSettings(Pages(), 1, ini, folder));
    EXPECT_TRUE(stillOpen);
    EXPECT_TRUE(message.contains(QString::fromStdString((folder / "Hlasovnik.ini").string())))
        << message.toStdString();
    EXPECT_TRUE(message.contains(QString::fromUtf8("nelze zapsat: složka neexistuje")))
        << message.toStdString();
    EXPECT_EQ(ini.Hodiny.Cas, 5); // "Storno": as it was

    // The folder made, OK saves and closes.
    fs::create_directory(folder);
    WhenModal([](QWidget* form) {
        Find<QSpinBox>(*form, "SpinEdit_Hodiny_Cas")->setValue(33);
        Button(*form, "Button_OK")->click();
    });
    EXPECT_TRUE(EditSettings(Pages(), 1, ini, folder));
    TIni back;
    NactiIni(back, folder);
    EXPECT_EQ(back.Hodiny.Cas, 33);
}

} // namespace

// The general page tells whether updates are checked: no key, a key with its fingerprint (the
// digits `openssl pkey -pubin -outform DER | sha256sum` prints), a key that cannot be used.
TEST(FormNastaveni, TheGeneralPageShowsTheKeyOfSignedUpdates) {
    const struct {
        const char* what;
        const char* pem; // nullptr: no update.pub
        const char* text;
    } cases[] = {
        {"no key", nullptr, "Klíč update.pub není nastaven: aktualizace se neověřují."},
        {"a key",
         "-----BEGIN PUBLIC KEY-----\n"
         "MCowBQYDK2VwAyEAGKEAElWBtee3QQjsoQILfYTipOR42qkwtkyuod6FVgo=\n"
         "-----END PUBLIC KEY-----\n",
         "Klíč update.pub je nastaven: aktualizace se přijmou jen s jeho podpisem.\n"
         "Otisk SHA-256: 9409 5930 71cf c26a 3abe 37d9 0a51 bece ba13 ce2d 06d0 b954 ec10 f14c "
         "2f39 5a0b"},
        {"not a key", "ssh-ed25519 AAAA",
         "Klíč update.pub v programové složce není veřejný klíč Ed25519 ve formátu PEM (jak ho "
         "zapíše openssl pkey -pubout). Aktualizace budou odmítnuty."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        // Without a pem no update.pub is written, which gives the "no key" case.
        if (c.pem) dir.write("update.pub", c.pem);
        TIni ini;
        TForm_Nastaveni form(ini, dir.path(), Pages(), 0);
        auto* page = Find<QTabWidget>(form, "PageControl1")->widget(0);
        auto* label = page->findChild<QLabel*>(QStringLiteral("Label_KlicAktualizace"));
        ASSERT_NE(label, nullptr);
        // The whole text is compared, including the fingerprint written as groups of four
        // hexadecimal digits.
        EXPECT_EQ(label->text(), QString::fromUtf8(c.text));
    }
}
