/*
 * Builds the demo's own program folder so that the program in the demo runs on its own files.
 * LinkProgramParts symlinks the program's parts in from the real folder. WriteSampleSettings and
 * WriteServers write the settings and Servery.ini. DatabaseStartSql assembles the database
 * server's start-up SQL from embedded resources. DeadPort supplies the port of an update server
 * that nobody answers. Text bound for the settings is converted from UTF-8 to Windows-1250 first,
 * and Servery.ini lines end in CRLF.
 */
#include "demo/supervisor/sample_settings.h"

#include <QFile>

#include <fstream>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "common/cp1250.h"
#include "common/czech_dates.h"
#include "demo/sites/leaflet_pages.h"
#include "demo/sites/portal_pages.h"
#include "demo/sites/television_pages.h"
#include "settings/ini.h"

namespace fs = std::filesystem;

namespace demo {

namespace {

// The parts of the program folder the program and its viewers use; the settings files are left
// out on purpose.
constexpr const char* kProgramParts[] = {"Wav",
                                         "obr",
                                         "hlasovnik",
                                         "update.dat",
                                         "tv_prohlizec",
                                         "letak_prohlizec",
                                         "libhl_browser.so",
                                         "libhl_print.so",
                                         "libhl_svg.so",
                                         "hlasovnik.svg",
                                         "hlasovnik.desktop"};

// Converts each UTF-8 item of any list whose elements bind to string_view into Windows-1250,
// keeping their order.
template <class List> TIniSeznam Items(const List& list) {
    TIniSeznam items;
    for (const std::string_view item : list) items.push_back(Utf8ToCp1250(item));
    return items;
}

// Reads a file embedded under the Qt resource prefix ":/demo/". A missing or unreadable resource
// gives an empty string, so that piece simply drops out of DatabaseStartSql.
std::string Resource(const char* name) {
    QFile file(QString::fromLatin1(":/demo/") + QString::fromLatin1(name));
    if (!file.open(QIODevice::ReadOnly)) return {};
    const QByteArray bytes = file.readAll();
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

// The search resumes after the inserted text, so a replacement that itself contains `from` is not
// replaced again. For example, "{a}{a}" with "{a}" replaced by "x{a}" becomes "x{a}x{a}", and the
// next search starts at 8 and ends.
void ReplaceAll(std::string& text, std::string_view from, const std::string& to) {
    for (std::size_t at = text.find(from); at != std::string::npos;
         at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

} // namespace

// The zeroed address leaves port 0, so bind lets the kernel choose a free loopback port, and
// getsockname reads it back. Closing the socket leaves nobody listening there. Port 9 is returned
// when the socket, bind or getsockname fails.
int DeadPort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return 9;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    int port = 9;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0)
        port = ntohs(address.sin_port);
    ::close(fd);
    return port;
}

// Errors from create_directories are not checked here; a failure surfaces at the first symlink
// instead. Parts missing from `realFolder` are skipped, and the first link that fails stops the
// loop with a Czech message in `error`.
bool LinkProgramParts(const fs::path& realFolder, const fs::path& folder, std::string& error) {
    std::error_code ec;
    fs::create_directories(folder, ec);
    for (const char* part : kProgramParts) {
        const fs::path target = realFolder / part;
        if (!fs::exists(target, ec)) continue;
        fs::create_symlink(target, folder / part, ec);
        if (ec) {
            error = "Nelze propojit " + target.string() + ": " + ec.message();
            return false;
        }
    }
    return true;
}

bool WriteSampleSettings(const fs::path& folder, std::string& error) {
    TIni ini;
    // Time enough to look around and try the keys.
    constexpr int kSeconds = 20;
    // Every view, and navigation, gets the same 20 seconds.
    ini.Obecne.CasNavigace = kSeconds;
    ini.Hodiny.Cas = ini.Teplota.Cas = ini.Marela.Cas = ini.DomUcto.Cas = ini.Text.Cas = kSeconds;
    ini.MHD.Cas = ini.Doprava.Cas = ini.Televize.Cas = ini.Albert.Cas = kSeconds;
    ini.MHD.Zastavka = Utf8ToCp1250(kSampleStop);
    ini.MHD.SmerMesto = Items(kIntoTown);
    ini.Doprava.Destinace = Items(kDestinations);
    ini.Televize.Vesmir = Items(kWatchedTitles);
    ini.Albert.Hlidat = Items(kWatchedGoods);
    ini.Albert.VynechaneKapitoly = {Utf8ToCp1250("Drogerie")};
    std::vector<TIniChyba> problems;
    // A nonzero result from UlozIni means a failure; the problems come back described in
    // Windows-1250 and are converted to UTF-8 for `error`.
    if (UlozIni(ini, folder, &problems) != 0) {
        error = Cp1250ToUtf8(PopisChyb(problems));
        return false;
    }
    return true;
}

// The whole text is built first and then written once in binary mode, so the CRLF endings reach
// the file unchanged.
bool WriteServers(const fs::path& folder, const std::string& webSection, int databasePort,
                  int deadPort, std::string& error) {
    std::string text = "; Servery ukázky: ukázkové stránky a databáze na tomto počítači, jen po "
                       "dobu ukázky.\r\n";
    text += webSection;
    // One block of host, port and login serves all three database sections; [Marela] adds the
    // user's own portal login after it.
    const std::string database = "Server=127.0.0.1\r\nPort=" + std::to_string(databasePort) +
                                 "\r\nUzivatel=" + kDatabaseUser +
                                 "\r\nHeslo=" + kDatabasePassword + "\r\n";
    text += "[Pocasi]\r\n" + database;
    text += "[Marela]\r\n" + database + "Login=" + kOwnPortalLogin + "\r\n";
    text += "[DomUcto]\r\n" + database;
    text += "[Aktualizace]\r\n; V ukázce se program neaktualizuje: zde nikdo neodpovídá.\r\n"
            "Server=127.0.0.1\r\nPort=" +
            std::to_string(deadPort) + "\r\nUzivatel=ukazka\r\nHeslo=ukazka\r\nAdresar=/\r\n";
    text += "[Databaze]\r\nCasPripojeni=5\r\nCasOdpovedi=20\r\n";
    std::ofstream out(folder / "Servery.ini", std::ios::binary);
    // A failure of either the write or the flush reports the file's path in `error`.
    if (!(out << text) || !out.flush()) {
        error = "Nelze zapsat " + (folder / "Servery.ini").string();
        return false;
    }
    return true;
}

// Joins the four embedded SQL files with the schema first, then fills the placeholders. {ted}
// becomes a TIMESTAMP literal of `now`, {dnes} a DATE literal of its day, and {uzivatel} and
// {heslo} the demo login, so the sample data is dated by `now`.
std::string DatabaseStartSql(TDateTime now) {
    std::string sql = Resource("schema.sql") + Resource("pocasi.sql") + Resource("marela.sql") +
                      Resource("domucto.sql");
    const std::string today = DateToSqlText(now);
    ReplaceAll(sql, "{ted}", "TIMESTAMP'" + today + " " + TimeText8(now) + "'");
    ReplaceAll(sql, "{dnes}", "DATE'" + today + "'");
    ReplaceAll(sql, "{uzivatel}", kDatabaseUser);
    ReplaceAll(sql, "{heslo}", kDatabasePassword);
    return sql;
}

} // namespace demo
