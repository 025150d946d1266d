/*
 * Tests TMySqlBinding, which loads a client library at run time and reports through Status whether
 * the library was missing, lacked an entry point, or is ready. It also checks the process-wide
 * MySqlClient binding that the other tests use.
 */
#include "db/mysql_binding.h"

#include <gtest/gtest.h>

TEST(MySqlBinding, StatusTellsWhatWasLoaded) {
    TMySqlBinding binding;
    EXPECT_EQ(binding.Status(), TMySqlBinding::NotLoaded);

    struct Case {
        const char* library;
        int status;
    };
    // One binding object is reused; each Load changes its status, and the last case leaves
    // libmariadb.so.3 loaded for the checks after the loop.
    const Case cases[] = {
        {"libhl-no-such-client.so.3", TMySqlBinding::LibraryMissing},
        {"libz.so.1", TMySqlBinding::EntryMissing}, // loads, but is no MySQL client
        {"libmariadb.so.3", TMySqlBinding::Ready},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(binding.Load({c.library}), c.status) << c.library;
        EXPECT_EQ(binding.Status(), c.status) << c.library;
    }
    EXPECT_EQ(binding.LibraryName(), "libmariadb.so.3");
    EXPECT_NE(binding.mysql_real_connect, nullptr);
    binding.Unload();
    EXPECT_EQ(binding.Status(), TMySqlBinding::NotLoaded);
    EXPECT_EQ(binding.mysql_real_connect, nullptr);
}

TEST(MySqlBinding, ProcessWideClientIsReady) {
    EXPECT_EQ(MySqlClient().Status(), TMySqlBinding::Ready);
    EXPECT_EQ(MySqlClient().LibraryName(), "libmariadb.so.3");
    // The kinds' announcement names the library that is looked for.
    EXPECT_NE(kMySqlClientMissing.find(MySqlClient().LibraryName()), std::string_view::npos);
}
