/*
 * Tries the three sources of the SERVERY page and turns each probe's outcome into a verdict and a
 * Czech sentence. CheckWebSource downloads the start page through CheckDownload,
 * CheckDatabaseSource logs in through SqlTryLogin, and CheckUpdateSource runs an FTP Init. Each
 * one first turns down an empty address or server without touching the network. It then maps the
 * probe's code onto a fixed sentence, and a catch-all sentence carries the number or the network
 * description. The helpers in the anonymous namespace only build quotes, sizes and failed results,
 * and no state passes from one call to the next.
 */
#include "app/settings/source_check.h"

#include "common/cp1250.h"
#include "common/download.h"
#include "db/sql.h"
#include "update/ftp_klient.h"

#include <chrono>

namespace {

// libcurl's result of an answer with an error status (CURLE_HTTP_RETURNED_ERROR).
constexpr int kHttpError = 22;
// libcurl's result of a refused FTP login (CURLE_LOGIN_DENIED).
constexpr int kLoginDenied = 67;

// Wraps the text in the Czech low and high quotation marks, encoded like the sentences around it.
std::string Quoted(const std::string& text) {
    return std::string("„"_cz) + text + std::string("“"_cz);
}

// Under 10 000 bytes the exact count is shown in B. From there on it is kilobytes rounded to the
// nearest by adding 512 before dividing, e.g. 10 752 + 512 = 11 264, / 1024 = 11 kB.
std::string Size(std::int64_t bytes) {
    if (bytes < 10'000) return std::to_string(bytes) + " B";
    return std::to_string((bytes + 512) / 1024) + " kB";
}

// A result with ok false; the detail stays empty unless the caller passes the server's or client's
// words.
TSourceCheck Failed(std::string text, std::string detail = {}) {
    return {false, std::move(text), std::move(detail)};
}

} // namespace

TSourceCheck CheckWebSource(const std::string& address, const std::string& user,
                            const std::string& password, const TServeryWeb& waits) {
    if (address.empty()) return Failed(std::string("Adresa není zadána."_cz));
    // Either field alone counts as a login, so a password without a user still goes through
    // UrlWithLogin.
    const bool login = !user.empty() || !password.empty();
    std::string url = address + "/";
    if (login) {
        // An empty result means the login could not be put into the address, and the message names
        // the form the address needs.
        url = UrlWithLogin(url, user, password);
        if (url.empty())
            return Failed(std::string("Adresa s přihlášením musí začínat „http://“ a obsahovat "
                                      "„www.“: jméno a heslo se vkládají před „www.“."_cz));
    }
    // The page's waits are whole seconds, one for connecting and one for the download.
    const TDownloadCheck check = CheckDownload(url, std::chrono::seconds(waits.CasPripojeni),
                                               std::chrono::seconds(waits.CasStahovani));
    // Code 0 is libcurl's success; the size of the page that came back goes into the sentence.
    if (check.code == 0) {
        std::string text(login ? "Server odpověděl a přihlášení přijal: úvodní stránka přišla ("_cz
                               : "Server odpověděl: úvodní stránka přišla ("_cz);
        return {true, text + Size(check.bytes) + ").", {}};
    }
    // Only an error status with a known HTTP number gets a status sentence. An error result
    // without a status falls through to the network description below.
    if (check.code == kHttpError && check.status > 0) {
        const std::string status = " (HTTP " + std::to_string(check.status) + ").";
        // For 401 the wording depends on whether a login was sent: with one the login was refused,
        // without one the server asks for it.
        if (check.status == 401)
            return Failed(
                login ? std::string("Server odpověděl, ale přihlášení odmítl: jméno nebo heslo "
                                    "nesouhlasí"_cz) +
                            status
                      : std::string("Server odpověděl, ale žádá přihlášení"_cz) + status);
        if (check.status == 403)
            return Failed(std::string("Server odpověděl, ale přístup odepřel"_cz) + status);
        if (check.status == 404)
            return Failed(
                std::string("Server odpověděl, ale úvodní stránku nemá: je adresa celá?"_cz) +
                status);
        return Failed(std::string("Server odpověděl chybou"_cz) + status);
    }
    // Every other libcurl result, including a timeout or an unknown host, is put into words by
    // DescribeNetFailure.
    return Failed(std::string("Server neodpověděl: "_cz) + DescribeNetFailure(check.code) + ".");
}

TSourceCheck CheckDatabaseSource(const TServer& server, const TServeryDatabaze& waits) {
    if (server.Server.empty()) return Failed(std::string("Server není zadán."_cz));
    std::string error;
    // SqlTryLogin fills error with the client's own text, which most branches pass on as the
    // detail.
    const int rc = SqlTryLogin(server.Server, server.Port, server.Uzivatel, server.Heslo,
                               waits.CasPripojeni, waits.CasOdpovedi, error);
    switch (rc) {
    case 0:
        return {true, std::string("Server odpověděl a přihlášení přijal."_cz), {}};
    // For -1 the client's text itself is the sentence, and no separate detail is given.
    case -1:
        return Failed(error);
    // 1044 and 1045 are the server's access-denied errors for the database and for the user.
    case 1044:
    case 1045:
        return Failed(
            std::string("Server odpověděl, ale přihlášení odmítl: jméno nebo heslo nesouhlasí."_cz),
            error);
    // 2005 is the client's unknown-host error, raised before any connection is made.
    case 2005:
        return Failed(std::string("Server neodpověděl: server tohoto jména neexistuje."_cz), error);
    // 2002 and 2003 are the client's connection errors, over a socket or over TCP, which also
    // cover a connection that timed out.
    case 2002:
    case 2003:
        return Failed(std::string("Server neodpověděl: na adrese a portu nic neběží, nebo "
                                  "neodpověděl včas."_cz),
                      error);
    // 2013 is a connection lost during the handshake, which happens when something other than a
    // database server listens on the port.
    case 2013:
        return Failed(std::string("Server spojení přijal, ale nepředstavil se včas: je to "
                                  "databázový server?"_cz),
                      error);
    // Any other code is shown by its number, so it can still be looked up.
    default:
        return Failed(std::string("Přihlášení se nepodařilo (chyba klienta č. "_cz) +
                          std::to_string(rc) + ").",
                      error);
    }
}

TSourceCheck CheckUpdateSource(const TServeryAktualizace& server) {
    if (server.Server.empty()) return Failed(std::string("Server není zadán."_cz));
    TFTP_Klient ftp;
    const int rc = ftp.Init(server.Server, server.Uzivatel, server.Adresar, server.Heslo, false,
                            nullptr, server.Port);
    // The last code is taken before Odpojit, and the connection is closed before any result is
    // built.
    const int code = ftp.PosledniKod();
    ftp.Odpojit();
    switch (rc) {
    case kFtpPripojeno:
        return {true,
                std::string("Server odpověděl, přihlášení přijal a složka "_cz) +
                    Quoted(server.Adresar) + " existuje.",
                {}};
    // The login was accepted but the change into Adresar failed; the folder name is quoted in the
    // sentence.
    case kFtpChybaAdresare:
        return Failed(std::string("Server přihlášení přijal, ale složku "_cz) +
                      Quoted(server.Adresar) + std::string(" nenašel."_cz));
    case kFtpChybaTypu:
        return Failed(std::string("Server přihlášení přijal, ale odmítl binární přenos."_cz));
    case kFtpChybaKlienta:
        return Failed(std::string("Nelze to zkusit: "_cz) + DescribeNetFailure(-1) + ".");
    default:
        // Neither rc nor the last libcurl code tells a refused login from other failures on its
        // own, so the code 67 is checked here. Anything else gets the network description.
        if (code == kLoginDenied)
            return Failed(std::string(
                "Server odpověděl, ale přihlášení odmítl: jméno nebo heslo nesouhlasí."_cz));
        return Failed(std::string("Server neodpověděl: "_cz) + DescribeNetFailure(code) + ".");
    }
}
