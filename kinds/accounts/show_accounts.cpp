// The household accounts kind: opens the accounting database ([DomUcto] of Servery.ini; the
// server "localhost" is reached through the local socket), reads the balances, closes the
// database on every path, then draws and speaks them.

#include "kinds/accounts/accounts_kind.h"

#include <string>

#include "common/cp1250.h"
#include "common/servers.h"
#include "db/local_server.h"
#include "db/mysql_binding.h"
#include "db/sql.h"
#include "kinds/accounts/accounts_reader.h"
#include "kinds/accounts/draw_accounts.h"
#include "kinds/accounts/say_accounts.h"

namespace {

constexpr char kDatabase[] = "faktura";

// The open accounting database; closed when it goes, unless closed before.
class AccountsDatabase {
public:
    AccountsDatabase() = default;
    AccountsDatabase(const AccountsDatabase&) = delete;
    AccountsDatabase& operator=(const AccountsDatabase&) = delete;
    ~AccountsDatabase() { Close(); }

    bool Open(const TServer& server) {
        std::string error;
        open_ = SqlOpen(Databaze, server.Server, server.Uzivatel, error, server.Port, kDatabase,
                        server.Heslo) == 0;
        return open_;
    }
    void Close() {
        if (open_) SqlClose(Databaze);
        open_ = false;
    }

private:
    bool open_ = false;
};

std::string_view ReadError(TAccountsRead status) {
    switch (status) {
    case arBudget:
        return "Domácí účetnictví: chyba při čtení rozpočtu..."_cz;
    case arYear:
        return "Domácí účetnictví: chyba při čtení roční bilance..."_cz;
    default:
        return "Domácí účetnictví: chyba při čtení údajů..."_cz;
    }
}

} // namespace

void AccountsKind::ShowAccounts() {
    if (MySqlClient().Status() != TMySqlBinding::Ready) {
        AnnounceError(kMySqlClientMissing, 0);
        return;
    }
    FitWindow(920, 450);
    const TServer& server = Servers().DomUcto;
    // Where to look when the server was never set.
    const std::string_view settingsPage =
        SourceNotSet(server, DefaultServers().DomUcto) ? kServersPageTitle : "";
    // Only a server of this computer can be seen not to run; a remote one shows in the connection.
    if (IsLocalSqlHost(server.Server) && !SqlServerRunning(Databaze.Server)) {
        AnnounceError("Služba MySQL na tomto počítači zřejmě neběží..."_cz, 0, settingsPage);
        return;
    }
    Present();

    AccountsDatabase database;
    if (!database.Open(server)) {
        AnnounceError("Domácí účetnictví: chyba v připojení k databázi..."_cz, 0, settingsPage);
        return;
    }
    const TDateTime today = Today();
    TAccounts accounts;
    const TAccountsRead status = ReadAccounts(Databaze, today, accounts);
    database.Close();
    if (status != arOk) {
        AnnounceError(ReadError(status), 0);
        return;
    }

    Canvas& c = canvas();
    DrawAccountPanels([this](int left, int top, int right, int bottom) {
        DrawPanel((left + right) / 2, (top + bottom) / 2, right - left, bottom - top);
    });
    DrawAccounts(c, accounts, today);
    SayAccounts(Speech(), accounts, today);
}
