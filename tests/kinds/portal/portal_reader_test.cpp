// The portal's queries against the private MariaDB: every login selects exactly its own rows
// (quotes and like wildcards in logins included), and the failures of the queries.

#include <gtest/gtest.h>

#include "common/datetime.h"
#include "db/sql.h"
#include "kinds/portal/portal_reader.h"
#include "tests/kinds/portal/portal_database.h"

namespace {

constexpr char kDatabase[] = "marela_loginy";
const TDateTime kNow = EncodeDate(2026, 12, 12) + EncodeTime(14, 5, 0);

const char* const kTables = R"(
CREATE TABLE login (id INT AUTO_INCREMENT PRIMARY KEY, login VARCHAR(30), vstup DATETIME);
CREATE TABLE osoby (login VARCHAR(30) PRIMARY KEY, jmeno VARCHAR(40), prijmeni VARCHAR(40));
CREATE TABLE chat (id INT AUTO_INCREMENT PRIMARY KEY, precteno TEXT);
CREATE TABLE akce (id INT AUTO_INCREMENT PRIMARY KEY, datum DATETIME, precteno TEXT);
CREATE TABLE zkousky (id INT AUTO_INCREMENT PRIMARY KEY, datum DATE, cas TIME, osoby TEXT,
                      precteno TEXT);
CREATE TABLE kalendar_log (id INT AUTO_INCREMENT PRIMARY KEY);
)";

// "jan_n" and "janxn" differ where a like pattern has a wildcard; 'x" or ""="' would select every
// login's rows if it got into a statement between double quotes as it is. The newest login row
// has NULL for its login (and so no name): nobody's, left out. An event and an exam in the year
// 9999 are placeholders, not plans: neither counted nor the nearest.
const char* const kLogins = R"(
INSERT INTO login (login, vstup) VALUES (NULL, '2026-12-12 12:00:00'),
    ('o''hara', '2026-12-11 20:15:00'), ('o''hara', '2026-12-10 08:00:00'),
    ('jan_n', '2026-12-09 10:00:00'),
    ('janxn', '2026-12-08 10:00:00'), ('janxn', '2026-12-03 10:00:00'),
    ('x" or ""="', '2026-12-07 10:00:00');
INSERT INTO chat (precteno) VALUES (',janxn,');
INSERT INTO akce (datum, precteno) VALUES
    ('2026-12-20 18:00:00', ',janxn,'), ('2026-12-21 18:00:00', ',o''hara,'),
    ('9999-12-31 23:59:59', '');
INSERT INTO zkousky (datum, cas, osoby, precteno) VALUES
    ('2026-12-14', '08:00:00', ',o''hara,jan_n,', ''), ('2026-12-15', '08:00:00', ',janxn,', ''),
    ('9999-12-31', '08:00:00', ',o''hara,jan_n,janxn,', ''),
    ('2032-01-01', '08:00:00', ',o''hara,jan_n,janxn,', '');
)";

class PortalReader : public ::testing::Test {
protected:
    // Opens the database made from `script`.
    bool Open(const std::string& script) {
        if (!MakeDatabase(kDatabase, script)) return false;
        const TestServer& s = Server();
        std::string error;
        const int rc = SqlOpen(sql, s.host, s.user, error, s.port, kDatabase, s.password);
        EXPECT_EQ(rc, 0) << error;
        return rc == 0;
    }
    void TearDown() override {
        SqlClose(sql);
        DropDatabase(kDatabase);
    }
    TSQL sql;
};

TEST_F(PortalReader, EveryLoginSelectsExactlyItsOwnRows) {
    ASSERT_TRUE(Open(std::string(kTables) + kLogins));
    TPortalData data;
    // The user's own login has a wildcard too: the message read by "janxn" is still unread.
    ASSERT_EQ(ReadPortal(sql, "jan_n", kNow, data), 0);
    EXPECT_EQ(data.UnreadMessages, 1);

    struct Expected {
        const char* login;
        int gapDays, events, exams;
    };
    const Expected expected[] = {
        {"o'hara", 1, 1, 1},
        {"jan_n", 0, 2, 1},
        {"janxn", 5, 1, 1},
        {"x\" or \"\"=\"", 0, 2, 0},
    };
    ASSERT_EQ(data.Persons.size(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        const TPortalPerson& person = data.Persons[i];
        SCOPED_TRACE(person.Login);
        EXPECT_EQ(person.Login, expected[i].login);
        EXPECT_EQ(person.GapDays, expected[i].gapDays);
        EXPECT_EQ(person.Events, expected[i].events);
        EXPECT_EQ(person.Exams, expected[i].exams);
    }
    ASSERT_EQ(data.NearestExams.size(), 2u);
    EXPECT_EQ(data.NearestExams[1].Date, "2026-12-15");
}

TEST_F(PortalReader, OnlyTheLoginsQueryFailingEndsTheReading) {
    struct Case {
        const char* what;
        std::string script;
        int code;
    };
    const Case cases[] = {
        {"no tables", "", kPortalLoginsFailed},
        {"nobody logged in", kTables, kPortalNoLogins},
        {"only logins with NULL in every cell",
         std::string(kTables) + "INSERT INTO login (login, vstup) VALUES (NULL, NULL);",
         kPortalNoLogins},
        // Only the logins: every other count stays 0, the gaps are still read.
        {"logins only",
         "CREATE TABLE login (id INT AUTO_INCREMENT PRIMARY KEY, login VARCHAR(30), vstup "
         "DATETIME);\nCREATE TABLE osoby (login VARCHAR(30), jmeno TEXT, prijmeni TEXT);\n"
         "INSERT INTO login (login, vstup) VALUES ('a', '2026-12-12 08:00:00'),\n"
         "    ('a', '2026-12-02 08:00:00');",
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(Open(c.script));
        TPortalData data;
        data.UnreadMessages = 9;
        EXPECT_EQ(ReadPortal(sql, "jan_n", kNow, data), c.code);
        if (c.code != 0) continue;
        ASSERT_EQ(data.Persons.size(), 1u);
        EXPECT_EQ(data.Persons[0].Name, " "); // no row in osoby
        EXPECT_EQ(data.Persons[0].LastDate, "2026-12-12");
        EXPECT_EQ(data.Persons[0].LastTime, "08:00:00");
        EXPECT_EQ(data.Persons[0].GapDays, 10);
        EXPECT_EQ(data.Persons[0].Events + data.Persons[0].Exams, 0);
        EXPECT_EQ(data.UnreadMessages + data.CalendarChanges, 0);
        EXPECT_TRUE(data.NearestExams.empty());
    }
}

} // namespace
