/*
 * Tests how SqlQuery fills a TSQL with results: row and column counts, cell bytes, column
 * descriptions and key lists. It also tests the helpers SqlTypeText, SqlKeyText and SqlQuote.
 * SqlQueryTest opens the test database before each test and closes it after, so each body works on
 * one live connection. Tables are dropped and created again first, so every run starts empty. Hex
 * writes bytes as uppercase hexadecimal to compare with the server's HEX().
 */
#include "tests/db/db_test_support.h"

#include "common/cp1250.h"

#include <vector>

namespace {

class SqlQueryTest : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        std::string error;
        ASSERT_EQ(OpenTestDatabase(sql, error), 0) << error;
    }
    void TearDown() override {
        SqlClose(sql);
        DbTest::TearDown();
    }
    // Runs statements that must succeed.
    void Run(std::initializer_list<std::string> statements) {
        // ASSERT inside a helper returns only from Run, so a failing statement skips the rest of
        // this list while the test body goes on.
        for (const std::string& s : statements) ASSERT_EQ(SqlQuery(sql, s), 0) << s;
    }
    std::vector<int> List(const TSQLSeznamSloupcu& list) {
        // Items[0] is not part of the list; entries start at index 1, and Count says how many
        // follow.
        return std::vector<int>(list.Items.begin() + 1, list.Items.begin() + 1 + list.Count);
    }
    TSQL sql;
};

std::string Hex(std::string_view bytes) {
    static const char digits[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : bytes) {
        // High half first, then low half: byte 0xC5 gives "C" then "5".
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

} // namespace

TEST_F(SqlQueryTest, StatementWithoutResultLeavesCountsAtZero) {
    Run({"DROP TABLE IF EXISTS t_none", "CREATE TABLE t_none (a INT)",
         "INSERT INTO t_none VALUES (1), (2)", "SELECT a, a FROM t_none"});
    EXPECT_EQ(sql.RowCount, 2);
    EXPECT_EQ(sql.ColumnCount, 2);
    // Statements without a result set reset both counts, and SqlValue then gives an empty string.
    for (const std::string s : {"UPDATE t_none SET a = a + 1", "DELETE FROM t_none"}) {
        EXPECT_EQ(SqlQuery(sql, s), 0) << s;
        EXPECT_EQ(sql.RowCount, 0) << s;
        EXPECT_EQ(sql.ColumnCount, 0) << s;
        EXPECT_EQ(SqlValue(sql, 0, 0), "") << s;
    }
}

TEST_F(SqlQueryTest, ResultOfThreeHundredColumnsKeepsTheFirst255) {
    std::string select = "SELECT ";
    for (int i = 0; i < 300; ++i)
        select += (i ? ", " : "") + std::to_string(i) + " AS c" + std::to_string(i);
    Run({select});
    EXPECT_EQ(sql.RowCount, 1);
    // Of 300 columns only 255 are kept: the last is index 254, named c254, and column 255 reads as
    // empty.
    EXPECT_EQ(sql.ColumnCount, 255);
    EXPECT_EQ(sql.Columns[254].Name, "c254");
    EXPECT_EQ(SqlValue(sql, 0, 254), "254");
    EXPECT_EQ(SqlValue(sql, 0, 255), "");

    // A narrower result clears the description past its last column.
    Run({"SELECT 1 AS a, 2 AS b"});
    EXPECT_EQ(sql.ColumnCount, 2);
    EXPECT_EQ(sql.Columns[1].Name, "b");
    EXPECT_EQ(sql.Columns[2].Name, "");
}

TEST_F(SqlQueryTest, CellsKeepTheirExactBytes) {
    Run({"SELECT NULL, '', CONCAT('a', CHAR(0), 'b', CHAR(0)), 'x' UNION ALL "
         "SELECT 'n', 'e', 'z', 'y'"});
    ASSERT_EQ(sql.RowCount, 2);
    ASSERT_EQ(sql.ColumnCount, 4);
    // NULL and the empty string both read as empty, while zero bytes inside a value are kept: a,
    // zero, b, zero is four bytes.
    EXPECT_EQ(SqlValue(sql, 0, 0), "");
    EXPECT_EQ(SqlValue(sql, 0, 1), "");
    EXPECT_EQ(SqlValue(sql, 0, 2), std::string("a\0b\0", 4));
    EXPECT_EQ(SqlValue(sql, 1, 3), "y");
    struct Outside {
        int row, column;
    };
    // Row 2 (only 0 and 1 exist), negative indexes and column 4 (past the last, 3) all give an
    // empty string.
    for (const Outside o : {Outside{2, 0}, Outside{0, -1}, Outside{-1, 0}, Outside{0, 4}})
        EXPECT_EQ(SqlValue(sql, o.row, o.column), "") << o.row << "," << o.column;
}

TEST_F(SqlQueryTest, ColumnsDescribeTypesAndKeys) {
    Run({"DROP TABLE IF EXISTS t_types",
         "CREATE TABLE t_types (id INT PRIMARY KEY, u INT NOT NULL UNIQUE, n INT UNIQUE, "
         "nn INT NOT NULL DEFAULT 5, x INT, d52 DECIMAL(5,2), d60 DECIMAL(6,0), v VARCHAR(20), "
         "si SMALLINT, ti TINYINT, bi BIGINT, mi MEDIUMINT, f FLOAT, db DOUBLE, dt DATETIME, "
         "d DATE, tm TIME, y YEAR, ts TIMESTAMP NULL, b BLOB, tx TEXT, c CHAR(3), bt BIT(3))",
         "INSERT INTO t_types (id, u, n, nn, v) VALUES (1, 1, NULL, 2, 'abcdef')",
         "SELECT *, NULL AS nic FROM t_types"});
    struct Expected {
        const char* name;
        std::string type, key;
    };
    // PRIMARY KEY gives PRI, and so does NOT NULL UNIQUE; a nullable UNIQUE gives UNIQUE, and NOT
    // NULL alone gives NOTNULL. TINYINT reads as BOOL, TEXT as BLOB and CHAR as STRING, and BIT
    // gets the unknown-type text.
    const Expected expected[] = {
        {"id", "INTEGER", "PRI"},
        {"u", "INTEGER", "PRI"},
        {"n", "INTEGER", "UNIQUE"},
        {"nn", "INTEGER", "NOTNULL"},
        {"x", "INTEGER", ""},
        {"d52", "DECIMAL (5,2)", ""},
        {"d60", "DECIMAL (6,0)", ""},
        {"v", "VARCHAR (20)", ""},
        {"si", "SMALLINT", ""},
        {"ti", "BOOL", ""},
        {"bi", "LONGLONG", ""},
        {"mi", "INT24", ""},
        {"f", "FLOAT", ""},
        {"db", "DOUBLE", ""},
        {"dt", "DATETIME", ""},
        {"d", "DATE", ""},
        {"tm", "TIME", ""},
        {"y", "YEAR", ""},
        {"ts", "TIMESTAMP", ""},
        {"b", "BLOB", ""},
        {"tx", "BLOB", ""},
        {"c", "STRING", ""},
        {"bt", std::string("NEZNÁMÝ TYP"_cz), ""},
        {"nic", "NULL", ""},
    };
    ASSERT_EQ(sql.ColumnCount, static_cast<int>(std::size(expected)));
    for (int i = 0; i < sql.ColumnCount; ++i) {
        EXPECT_EQ(sql.Columns[i].Name, expected[i].name);
        EXPECT_EQ(sql.Columns[i].TypeText, expected[i].type) << expected[i].name;
        EXPECT_EQ(sql.Columns[i].Key, expected[i].key) << expected[i].name;
    }
    EXPECT_EQ(sql.Columns[0].Table, "t_types");
    // DECIMAL(5,2) reports length 7 while TypeText shows (5,2); v's MaxLength 6 is the longest
    // value sent, 'abcdef', against the declared 20.
    EXPECT_EQ(sql.Columns[5].Length, 7);
    EXPECT_EQ(sql.Columns[5].Decimals, 2);
    EXPECT_EQ(sql.Columns[7].Length, 20);
    EXPECT_EQ(sql.Columns[7].MaxLength, 6);
    // The lists hold column indexes: id and u primary, n unique, nn not null, b and tx blobs.
    EXPECT_EQ(List(sql.PrimaryColumns), (std::vector<int>{0, 1}));
    EXPECT_EQ(List(sql.UniqueColumns), (std::vector<int>{2}));
    EXPECT_EQ(List(sql.NotNullColumns), (std::vector<int>{3}));
    EXPECT_EQ(List(sql.BlobColumns), (std::vector<int>{19, 20}));

    // The next result replaces every list.
    Run({"SELECT 1"});
    EXPECT_EQ(sql.PrimaryColumns.Count, 0);
    EXPECT_EQ(sql.BlobColumns.Count, 0);
}

TEST(SqlTypeText, CodesTheServerRarelySends) {
    struct Case {
        unsigned int type;
        int length, decimals;
        std::string text;
    };
    // The digit count is derived from the length: 7 minus 1 minus 1 when there are decimals gives
    // (5,2), and 7 minus 1 without decimals gives (6,0).
    const Case cases[] = {
        {0, 7, 2, "DECIMAL (5,2)"},   {0, 7, 0, "DECIMAL (6,0)"},
        {14, 0, 0, "NEWDATE"},        {247, 0, 0, "ENUM"},
        {248, 0, 0, "SET"},           {249, 0, 0, "TINY_BLOB"},
        {250, 0, 0, "MEDIUM_BLOB"},   {251, 0, 0, "LONG_BLOB"},
        {0x1FD, 9, 0, "VARCHAR (9)"}, {15, 0, 0, std::string("NEZNÁMÝ TYP"_cz)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SqlTypeText(c.type, c.length, c.decimals), c.text) << c.type;
}

TEST(SqlKeyText, LowestThreeFlagBitsOfSixteen) {
    struct Case {
        unsigned int flags;
        const char* key;
    };
    // Only the lowest three bits count: 1 alone gives NOTNULL, 4 alone UNIQUE, and 3 or 5 PRI; 2
    // alone or all three bits give nothing, as does a value with bit 16 set.
    const Case cases[] = {
        {3, "PRI"}, {5, "PRI"}, {4, "UNIQUE"}, {1, "NOTNULL"},   {0x8000 | 1, "NOTNULL"},
        {2, ""},    {7, ""},    {0, ""},       {0x10000 | 3, ""}};
    for (const Case& c : cases) EXPECT_EQ(SqlKeyText(c.flags), c.key) << c.flags;
}

TEST_F(SqlQueryTest, CzechTextTravelsAsWindows1250) {
    const std::string czech(
        "Příliš žluťoučký kůň úpěl ďábelské ódy – ĚŠČŘŽÝÁÍÉÚŮŤĎŇ „uvozovky“ 'apostrof' \\"_cz);
    // The table is utf8mb4 while the connection is cp1250, so the server converts the text on the
    // way in and out; the quote and backslash also go through SqlQuote.
    Run({"DROP TABLE IF EXISTS t_cz", "CREATE TABLE t_cz (t VARCHAR(200)) CHARACTER SET utf8mb4",
         "INSERT INTO t_cz VALUES (" + SqlQuote(sql, czech) + ")",
         "SELECT t, HEX(CONVERT(t USING utf8mb4)) FROM t_cz"});
    EXPECT_EQ(SqlValue(sql, 0, 0), czech);
    // The server stored the characters, not the bytes.
    EXPECT_EQ(SqlValue(sql, 0, 1), Hex(Cp1250ToUtf8(czech)));
}

TEST_F(SqlQueryTest, QuotedValuesComeBackUnchanged) {
    // The values need escaping: a quote, a backslash before a quote, a zero byte, CR LF, byte
    // 0x1A, a double quote, and the empty string; BLOB stores them byte for byte.
    const std::string values[] = {"O'Brien", "a\\'; DROP TABLE t_q; --",
                                  std::string("nul\0byte", 8), "řádek\r\ndruhý\x1a\"", ""};
    Run({"DROP TABLE IF EXISTS t_q", "CREATE TABLE t_q (n INT, v BLOB)"});
    for (int i = 0; i < static_cast<int>(std::size(values)); ++i)
        Run({"INSERT INTO t_q VALUES (" + std::to_string(i) + ", " + SqlQuote(sql, values[i]) +
             ")"});
    Run({"SELECT v FROM t_q ORDER BY n"});
    ASSERT_EQ(sql.RowCount, static_cast<int>(std::size(values)));
    for (int i = 0; i < sql.RowCount; ++i) EXPECT_EQ(SqlValue(sql, i, 0), values[i]) << i;

    TSQL closed;
    // Quoting works without a connection: each quote, backslash, zero byte and newline gets a
    // backslash, so O'B\, zero, newline becomes 'O\'B\\\0\n'.
    EXPECT_EQ(SqlQuote(closed, std::string("O'B\\\0\n", 6)), "'O\\'B\\\\\\0\\n'");
}
