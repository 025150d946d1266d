// The SERVERY page of the settings dialog on a real X server with the Czech keyboard layout:
// Servery.ini edited and saved with its comments, passwords never shown, and "Vyzkoušet" against
// live and dead sources on loopback (a web server, the test MariaDB server, an FTP server).

#include "app/settings/form_nastaveni.h"
#include "app/settings/servers_page.h"
#include "common/cp1250.h"
#include "common/servers.h"
#include "tests/support/ftp_server.h"
#include "tests/support/http_server.h"
#include "tests/support/mariadb/mariadb_server.h"
#include "tests/support/temp_dir.h"
#include "tests/support/window/modal.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

// The X11 headers last: their macros (None, Status) clash with GoogleTest and Qt.
#include <X11/XKBlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace {

namespace fs = std::filesystem;

// Looks up a child by type and object name. A missing widget is recorded as a non-fatal failure
// that names the widget, and nullptr is returned to the caller.
template <typename T> T* Find(const QWidget& form, const QString& name) {
    T* widget = form.findChild<T*>(name);
    EXPECT_NE(widget, nullptr) << name.toStdString();
    return widget;
}

// Shorthand for line edits, whose object names here are plain ASCII literals.
QLineEdit* Edit(const QWidget& form, const char* name) {
    return Find<QLineEdit>(form, QLatin1String(name));
}

// Shows the source `id` on the page, as a click in the list of sources does.
void ShowSource(const QWidget& form, const char* id) {
    // The stacked widget inside the SERVERY tab holds one panel per source. The list row is set to
    // the panel's index in that stack, which relies on list rows and stack pages being in the same
    // order. The assertion then checks that the page really switched.
    auto* stack =
        Find<QWidget>(form, QStringLiteral("TabSheet_Servery"))->findChild<QStackedWidget*>();
    auto* list = Find<QListWidget>(form, QStringLiteral("ListBox_Servery"));
    auto* panel = Find<QWidget>(form, QLatin1String("Panel_Servery_") + QLatin1String(id));
    list->setCurrentRow(stack->indexOf(panel));
    ASSERT_EQ(stack->currentWidget(), panel);
}

// What one trial left behind: the result text, whether the label's style sheet has the green
// #006000, how long the click took, and how many paint events the label got meanwhile.
struct CheckRun {
    QString text;
    bool green = false;
    qint64 milliseconds = 0;
    int paints = 0; // the result line painted while the source was tried
};

// Event filter that counts paint events reaching the watched object. It returns false for every
// event, so the label still draws normally.
class PaintCounter : public QObject {
public:
    int paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) ++paints;
        return false;
    }
};

// Clicks "Vyzkoušet" of the source and returns what its result line says.
CheckRun Try(const QWidget& form, const char* id) {
    // The source's panel must be the current page before its button is clicked.
    ShowSource(form, id);
    const QString prefix = QLatin1String(id);
    auto* button =
        Find<QPushButton>(form, QStringLiteral("Button_Servery_%1_Vyzkouset").arg(prefix));
    auto* label = Find<QLabel>(form, QStringLiteral("Label_Servery_%1_Vysledek").arg(prefix));
    // The filter is installed only around the click, so the count covers just the trial. It is
    // removed before the counter goes out of scope at the end of this call.
    PaintCounter counter;
    label->installEventFilter(&counter);
    QElapsedTimer clock;
    clock.start();
    button->click(); // the trial runs inside the click
    CheckRun run{label->text(), label->styleSheet().contains(QStringLiteral("#006000")),
                 clock.elapsed(), counter.paints};
    label->removeEventFilter(&counter);
    return run;
}

// Finds a loopback TCP port with nothing listening. The port stays zero from the
// value-initialisation, so bind lets the kernel pick a free port. getsockname reads that port
// back, and closing the socket releases it without it ever listening.
int ClosedPort() {
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size);
    close(fd);
    return ntohs(address.sin_port);
}

// Permission bits only, because 07777 drops the file-type bits; an owner-only file gives 0600. It
// returns 0 when stat fails, for example when the file is missing.
unsigned ModeOf(const fs::path& file) {
    struct stat st {};
    return stat(file.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

// The dialog's window as the X server shows it, for people to look at.
void SaveWindow(QWidget& window, const std::string& name) {
    // Pending events and a short wait let the page finish painting before the window is grabbed.
    // The PNG goes into the directory named by HL_SCREENSHOT_DIR.
    QApplication::processEvents();
    QTest::qWait(100);
    const QPixmap shot = window.screen()->grabWindow(window.winId());
    shot.save(QString::fromStdString(std::string(HL_SCREENSHOT_DIR) + "/" + name), "PNG");
}

// A settings dialog on the SERVERY page, shown on the X server.
struct Dialog {
    // The last argument opens the dialog on the SERVERY page, which the first test checks. The
    // folder is where Servery.ini is read and saved. Waiting for exposure makes sure the window is
    // mapped before keys or grabs are sent to it.
    explicit Dialog(const fs::path& folder) : form(ini, folder, {}, 0, nullptr, "SERVERY") {
        form.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&form));
    }
    // Must stay declared before form: members are constructed in declaration order, and form is
    // built from ini.
    TIni ini;
    TForm_Nastaveni form;
};

// Types on the X server's keyboard as a person does, into the focused window.
class Keyboard {
public:
    // Opens its own connection to the display named by DISPLAY; ok() is false when that fails.
    Keyboard() : display_(XOpenDisplay(nullptr)) {}
    ~Keyboard() {
        if (display_) XCloseDisplay(display_);
    }
    bool ok() const { return display_ != nullptr; }
    // Group 0, level 0: the symbol the key types without modifiers under the current layout.
    KeySym Symbol(unsigned int keycode) const {
        return XkbKeycodeToKeysym(display_, static_cast<KeyCode>(keycode), 0, 0);
    }
    void Press(QWidget& window, unsigned int keycode) {
        // Focus is set on every press so the synthetic key goes to this window. XSync waits until
        // the server has handled both the press and the release, and the short wait lets Qt
        // deliver them to the focused widget.
        XSetInputFocus(display_, window.winId(), RevertToParent, CurrentTime);
        XTestFakeKeyEvent(display_, keycode, True, CurrentTime);
        XTestFakeKeyEvent(display_, keycode, False, CurrentTime);
        XSync(display_, False);
        QTest::qWait(30);
    }

private:
    Display* display_;
};

TEST(ServersPage, EditsServeryIniKeepingItsCommentsAndNeverShowsAPassword) {
    // The Czech layout: the number row types ě š č ř ž ý á í é.
    ASSERT_EQ(QProcess::execute(QStringLiteral("setxkbmap"), {QStringLiteral("cz")}), 0);
    Keyboard keyboard;
    ASSERT_TRUE(keyboard.ok());
    // Checking one key proves that setxkbmap took effect before anything is typed.
    ASSERT_EQ(keyboard.Symbol(11), static_cast<KeySym>(XK_ecaron));

    TempDir dir;
    const std::string original = "; Zdroje pro Hlasovník – ruční úprava\n"
                                 "[Web]\n"
                                 "Portal=http://www.localhost:8080\n"
                                 "PortalUzivatel=rezide\n"
                                 "PortalHeslo=Tajné-heslo-1\n"
                                 "# neznámý klíč zůstane\n"
                                 "Budouci=ano\n"
                                 "[Marela]\n"
                                 "Heslo=Jiné-heslo-2\n";
    // The file holds both comment styles, ';' and '#', and an unknown key Budouci, which saving
    // must keep.
    const fs::path file = dir.write("Servery.ini", original);
    {
        // The block scope destroys the dialog before the saved file is read.
        Dialog dialog(dir.path());
        QWidget& form = dialog.form;
        EXPECT_EQ(Find<QTabWidget>(form, QStringLiteral("PageControl1"))->currentWidget(),
                  Find<QWidget>(form, QStringLiteral("TabSheet_Servery")));
        EXPECT_EQ(Edit(form, "Edit_Servery_Web_Portal")->text(),
                  QStringLiteral("http://www.localhost:8080"));
        EXPECT_EQ(Edit(form, "Edit_Servery_Web_PortalUzivatel")->text(), QStringLiteral("rezide"));
        // No stored password (nor a built-in one) is in any field, masked or not.
        const TServery builtIn = DefaultServers();
        // Every line edit of the whole dialog is searched for both stored passwords, not just
        // those on the SERVERY page.
        for (const QLineEdit* edit : form.findChildren<QLineEdit*>()) {
            for (const char* secret : {"Tajné-heslo-1", "Jiné-heslo-2"})
                EXPECT_FALSE(edit->text().contains(QString::fromUtf8(secret)))
                    << edit->objectName().toStdString();
            if (edit->objectName().endsWith(QStringLiteral("Heslo"))) {
                EXPECT_EQ(edit->echoMode(), QLineEdit::Password);
                EXPECT_TRUE(edit->text().isEmpty()) << edit->objectName().toStdString();
            }
        }
        // The file has no Pocasi section, so the server field shows the built-in default, yet the
        // password field stays empty all the same.
        EXPECT_EQ(Edit(form, "Edit_Servery_Pocasi_Heslo")->text(), QString());
        EXPECT_EQ(Edit(form, "Edit_Servery_Pocasi_Server")->text(),
                  ToQString(builtIn.Pocasi.Server));

        // A new address, a login typed on the Czech keyboard, a new password for the weather
        // database; the portal's password field stays empty (unchanged).
        ShowSource(form, "Portal");
        Edit(form, "Edit_Servery_Web_Portal")->setText(QStringLiteral("http://www.portal.cz/"));
        ShowSource(form, "Marela");
        QLineEdit* login = Edit(form, "Edit_Servery_Marela_Login");
        login->clear();
        login->setFocus();
        // On the Czech layout these five number-row keys type ě, š, č, ř, ž.
        for (unsigned int keycode : {11u, 12u, 13u, 14u, 15u}) keyboard.Press(form, keycode);
        EXPECT_EQ(login->text(), QString::fromUtf8("ěščřž"));
        ShowSource(form, "Pocasi");
        Edit(form, "Edit_Servery_Pocasi_Heslo")->setText(QString::fromUtf8("nové heslo"));
        ShowSource(form, "Casy");
        // This spin box sits on the Casy source's panel.
        Find<QSpinBox>(form, QStringLiteral("SpinEdit_Servery_Databaze_CasPripojeni"))->setValue(4);
        SaveWindow(form, "i22-servery-casy.png");
        ShowSource(form, "Marela");
        SaveWindow(form, "i22-servery-marela.png");
        Find<QPushButton>(form, QStringLiteral("Button_OK"))->click();
        EXPECT_FALSE(form.isVisible());
    }
    // The comment lines, Budouci and both stored passwords stay in place, because empty password
    // fields leave stored passwords untouched. The new Login goes at the end of the existing
    // Marela section. The missing sections are appended in the order Pocasi, Databaze. Only
    // changed values are written, so Pocasi's built-in server does not appear.
    EXPECT_EQ(ReadBytes(file), "; Zdroje pro Hlasovník – ruční úprava\n"
                               "[Web]\n"
                               "Portal=http://www.portal.cz\n"
                               "PortalUzivatel=rezide\n"
                               "PortalHeslo=Tajné-heslo-1\n"
                               "# neznámý klíč zůstane\n"
                               "Budouci=ano\n"
                               "[Marela]\n"
                               "Heslo=Jiné-heslo-2\n"
                               "Login=ěščřž\n"
                               "[Pocasi]\n"
                               "Heslo=nové heslo\n"
                               "[Databaze]\n"
                               "CasPripojeni=4\n");
    // After saving, the file is readable and writable by its owner only.
    EXPECT_EQ(ModeOf(file), 0600u);

    // Opened again: the new password is not shown either; Storno writes nothing.
    {
        Dialog dialog(dir.path());
        QLineEdit* heslo = Edit(dialog.form, "Edit_Servery_Pocasi_Heslo");
        EXPECT_TRUE(heslo->text().isEmpty());
        // The placeholder, not the text, is what tells the user that a password is stored.
        EXPECT_FALSE(heslo->placeholderText().isEmpty());
        EXPECT_EQ(Edit(dialog.form, "Edit_Servery_Marela_Login")->text(),
                  QString::fromUtf8("ěščřž"));
        // A change that Storno must discard.
        Edit(dialog.form, "Edit_Servery_Web_Letaky")->setText(QStringLiteral("https://jinde.cz"));
        Find<QPushButton>(dialog.form, QStringLiteral("Button_Storno"))->click();
    }
    // The first save survives Storno. Letaky was never written, so it still reads as the built-in
    // default.
    EXPECT_EQ(ReadServers(file).Pocasi.Heslo, "nové heslo"_cz);
    EXPECT_EQ(ReadServers(file).Web.Letaky, DefaultServers().Web.Letaky);
}

TEST(ServersPage, TriesEachKindOfSourceAndSaysWhatAnswered) {
    TempDir dir;
    TestHttpServer web;
    web.page("/", "<html>Letáky</html>");
    TestHttpServer portal;
    portal.pageWithLogin("/", "rezide", "mhd 123", "<html>Portál</html>");
    SilentTcpServer silent;
    TestFtpServer ftp;
    ftp.write("www/soft/update.ini", "a.txt=2016-05-02\r\n");
    const TestServer db = ReadTestServer();
    ASSERT_TRUE(db.ok) << "the MariaDB test server did not start";
    // This one dead port serves the Predpoved web source and the Marela database, and later the
    // FTP source.
    const int closed = ClosedPort();

    // Every wait in the file is 2 s, which keeps the dead sources short. The lines end in CRLF,
    // and the final byte-for-byte comparison checks them too.
    const std::string file = "[Web]\r\n"
                             "Portal=" +
                             portal.base() +
                             "\r\n"
                             "PortalUzivatel=rezide\r\n"
                             "PortalHeslo=mhd 123\r\n"
                             "Letaky=" +
                             web.base() +
                             "\r\n"
                             "Predpoved=http://127.0.0.1:" +
                             std::to_string(closed) +
                             "\r\n"
                             "CeskaTelevize=http://127.0.0.1:" +
                             std::to_string(silent.port()) +
                             "\r\n"
                             "CasPripojeni=2\r\n"
                             "CasStahovani=2\r\n"
                             "[Pocasi]\r\n"
                             "Server=" +
                             db.host +
                             "\r\n"
                             "Port=" +
                             std::to_string(db.port) +
                             "\r\n"
                             "Uzivatel=" +
                             db.user +
                             "\r\n"
                             "Heslo=" +
                             db.password +
                             "\r\n"
                             "[Marela]\r\n"
                             "Server=127.0.0.1\r\n"
                             "Port=" +
                             std::to_string(closed) +
                             "\r\n"
                             "[DomUcto]\r\n"
                             "Server=" +
                             db.host +
                             "\r\n"
                             "Port=" +
                             std::to_string(db.port) +
                             "\r\n"
                             "Uzivatel=" +
                             db.user +
                             "\r\n"
                             "Heslo=spatne\r\n"
                             "[Aktualizace]\r\n"
                             "Server=127.0.0.1\r\n"
                             "Port=" +
                             std::to_string(ftp.port()) +
                             "\r\n"
                             "Uzivatel=" +
                             TestFtpServer::kUser +
                             "\r\n"
                             "Heslo=" +
                             TestFtpServer::kPassword +
                             "\r\n"
                             "Adresar=/www/soft/\r\n"
                             "[Databaze]\r\n"
                             "CasPripojeni=2\r\n"
                             "CasOdpovedi=2\r\n";
    dir.write("Servery.ini", file);
    Dialog dialog(dir.path());
    QWidget& form = dialog.form;

    // The cases run in order on one dialog, and each before change stays for all later cases. The
    // wrong portal password remains, and Marela stays on the silent server. The folder /jinde/ is
    // still set in the refused FTP login and no-server FTP cases.
    const struct {
        const char* what;
        const char* id;
        std::function<void()> before; // a change on the page before the trial
        bool green;
        const char* text; // the start of the result line
        const char* shot; // a picture of the page afterwards
    } cases[] = {
        {"a live web page", "Letaky", {}, true, "Server odpověděl: úvodní stránka přišla", nullptr},
        {"the portal with its login",
         "Portal",
         {},
         true,
         "Server odpověděl a přihlášení přijal",
         "i22-servery-portal-ok.png"},
        {"the portal with a wrong password typed", "Portal",
         [&] { Edit(form, "Edit_Servery_Web_PortalHeslo")->setText(QStringLiteral("mhd124")); },
         false, "Server odpověděl, ale přihlášení odmítl", "i22-servery-portal-heslo.png"},
        {"nothing at the address",
         "Predpoved",
         {},
         false,
         "Server neodpověděl: na adrese a portu nic neběží",
         "i22-servery-web-mrtvy.png"},
        {"a server that never answers",
         "CeskaTelevize",
         {},
         false,
         "Server neodpověděl: čas na odpověď vypršel",
         nullptr},
        {"a live database login",
         "Pocasi",
         {},
         true,
         "Server odpověděl a přihlášení přijal",
         "i22-servery-db-ok.png"},
        {"a refused database login",
         "DomUcto",
         {},
         false,
         "Server odpověděl, ale přihlášení odmítl",
         nullptr},
        {"no database server",
         "Marela",
         {},
         false,
         "Server neodpověděl: na adrese a portu nic neběží",
         "i22-servery-db-mrtvy.png"},
        {"a database port that never answers", "Marela",
         [&] {
             // Moves Marela from the closed port to the silent server, which accepts the
             // connection but never sends anything.
             Find<QSpinBox>(form, QStringLiteral("SpinEdit_Servery_Marela_Port"))
                 ->setValue(silent.port());
         },
         false, "Server spojení přijal, ale nepředstavil se včas", nullptr},
        {"a live FTP login",
         "Aktualizace",
         {},
         true,
         "Server odpověděl, přihlášení přijal a složka „/www/soft/“ existuje",
         "i22-servery-ftp-ok.png"},
        {"a missing update folder", "Aktualizace",
         [&] {
             // The login itself still succeeds here; only the folder check can fail.
             Edit(form, "Edit_Servery_Aktualizace_Adresar")->setText(QStringLiteral("/jinde/"));
         },
         false, "Server přihlášení přijal, ale složku „/jinde/“ nenašel", nullptr},
        {"a refused FTP login", "Aktualizace",
         [&] { Edit(form, "Edit_Servery_Aktualizace_Heslo")->setText(QStringLiteral("x")); }, false,
         "Server odpověděl, ale přihlášení odmítl", nullptr},
        {"no FTP server", "Aktualizace",
         [&] {
             // With the port closed, nothing answers at all, whatever the password and folder are.
             Find<QSpinBox>(form, QStringLiteral("SpinEdit_Servery_Aktualizace_Port"))
                 ->setValue(closed);
         },
         false, "Server neodpověděl: na adrese a portu nic neběží", "i22-servery-ftp-mrtvy.png"},
    };
    for (const auto& c : cases) {
        // before is empty in most cases, and an empty std::function must not be called.
        if (c.before) c.before();
        const CheckRun run = Try(form, c.id);
        EXPECT_TRUE(run.text.startsWith(QString::fromUtf8(c.text)))
            << c.what << ": " << run.text.toStdString();
        EXPECT_EQ(run.green, c.green) << c.what;
        // Every wait of the page is 2 s (the FTP login's watchdog 5 s): a dead source ends
        // within it, and the dialog keeps painting meanwhile ("Zkouším…" is drawn).
        EXPECT_LT(run.milliseconds, 12000) << c.what;
        // A paint count above zero shows that the label was redrawn while the click had not yet
        // returned.
        EXPECT_GT(run.paints, 0) << c.what;
        if (c.shot) SaveWindow(form, c.shot);
    }
    // Trials write nothing.
    EXPECT_EQ(ReadBytes(dir / "Servery.ini"), file);
}

TEST(ServersPage, TheDialogWaitsForATrialBeforeItCloses) {
    TempDir dir;
    SilentTcpServer silent;
    // Letaky points at the silent server with a 1 s connection wait and a 2 s download wait. The
    // trial is therefore still running 300 ms after the click.
    dir.write("Servery.ini", "[Web]\r\nLetaky=http://127.0.0.1:" + std::to_string(silent.port()) +
                                 "\r\nCasPripojeni=1\r\nCasStahovani=2\r\n");
    Dialog dialog(dir.path());
    ShowSource(dialog.form, "Letaky");
    bool tried = false;
    // Storno and OK while the trial runs: the dialog stays until it has ended.
    QTimer::singleShot(300, &dialog.form, [&] {
        // The timer fires from the event loop that runs inside the click. At this point the trial
        // is in progress: Busy() reports it, and both reject and accept leave the dialog open.
        auto* page = Find<TServersPage>(dialog.form, QStringLiteral("TabSheet_Servery"));
        tried = page->Busy();
        dialog.form.reject();
        dialog.form.accept();
        EXPECT_TRUE(dialog.form.isVisible());
    });
    // Try returns only once the trial has ended.
    Try(dialog.form, "Letaky");
    EXPECT_TRUE(tried);
    EXPECT_TRUE(dialog.form.isVisible());
    // With no trial left, Storno closes the dialog.
    Find<QPushButton>(dialog.form, QStringLiteral("Button_Storno"))->click();
    EXPECT_FALSE(dialog.form.isVisible());
}

} // namespace
