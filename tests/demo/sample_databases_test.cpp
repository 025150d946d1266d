// The demo's database server as a demo start makes it (the template data folder copied, the
// sample databases made by the start-up file for the moment), read by the kinds' own queries at
// moments of every sort: the weather has a reading of today, the portal its people and exams,
// the accounts their budget and this month's food.

#include <gtest/gtest.h>

#include <string>

#include "common/cp1250.h"
#include "common/datetime.h"
#include "common/servers.h"
#include "db/sql.h"
#include "demo/supervisor/demo_database.h"
#include "demo/supervisor/sample_settings.h"
#include "kinds/accounts/accounts_reader.h"
#include "kinds/portal/portal_reader.h"
#include "kinds/weather/weather_station.h"
#include "tests/support/temp_dir.h"

namespace {

struct Moment {
    const char* name;
    TDateTime at;
};

// Opens one of the demo's databases.
bool Open(TSQL& sql, int port, const char* database) {
    std::string error;
    const int rc = SqlOpen(sql, "127.0.0.1", demo::kDatabaseUser, error, port, database,
                           demo::kDatabasePassword);
    EXPECT_EQ(rc, 0) << error;
    return rc == 0;
}

TEST(SampleDatabases, EveryDatabaseKindHasItsDataAtAnyMoment) {
    if (demo::MariadbServer().empty()) GTEST_SKIP() << "MariaDB is not installed";
    const Moment moments[] = {
        {"Sunday after midnight", EncodeDate(2026, 12, 13) + EncodeTime(0, 10, 0)},
        {"the 1st of a month in the morning", EncodeDate(2027, 2, 1) + EncodeTime(7, 5, 0)},
        {"New Year's Day at half past one", EncodeDate(2027, 1, 1) + EncodeTime(1, 30, 0)},
        {"a summer evening", EncodeDate(2026, 7, 31) + EncodeTime(21, 40, 0)},
    };
    for (const Moment& moment : moments) {
        SCOPED_TRACE(moment.name);
        SetClock(moment.at);
        const TempDir folder;
        demo::DemoDatabase database;
        std::string error;
        ASSERT_TRUE(database.Start(HL_DEMO_DATABASE, folder / "mariadb",
                                   demo::DatabaseStartSql(moment.at), error))
            << error;
        ASSERT_TRUE(database.WaitUntilReady(error)) << error;

        TServery servers = DefaultServers();
        servers.Pocasi = {"127.0.0.1", database.Port(), demo::kDatabaseUser,
                          demo::kDatabasePassword};
        SetServers(servers);
        TSQL weather;
        TWeatherReading reading;
        EXPECT_EQ(ReadWeatherStation(weather, Today(), reading), wsOk);
        EXPECT_GT(reading.Vlhkost, 0);
        EXPECT_FALSE(reading.Oblacnost.empty());

        TSQL portal;
        ASSERT_TRUE(Open(portal, database.Port(), "marela_cz"));
        TPortalData data;
        EXPECT_EQ(ReadPortal(portal, demo::kOwnPortalLogin, moment.at, data), 0);
        SqlClose(portal);
        EXPECT_EQ(data.Persons.size(), 9u);
        EXPECT_GE(data.UnreadMessages, 1);
        EXPECT_GE(data.NearestExams.size(), 1u);

        TSQL accounts;
        ASSERT_TRUE(Open(accounts, database.Port(), "faktura"));
        TAccounts values;
        EXPECT_EQ(ReadAccounts(accounts, Today(), values), arOk);
        SqlClose(accounts);
        EXPECT_EQ(values.Budget, 9000);
        EXPECT_GT(values.Food, 0);
        EXPECT_GT(values.MonthBalance, 0);
        EXPECT_NE(values.YearBalance, 0);
    }
    SetClock(std::nullopt);
    SetServers(DefaultServers());
}

} // namespace
