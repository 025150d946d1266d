// The leaflet's week and addresses, from the fixed clock.

#include <gtest/gtest.h>

#include "common/datetime.h"
#include "kinds/leaflet/leaflet.h"
#include "settings/ini.h"
#include "tests/kinds/leaflet/shopping_fixtures.h"

namespace {

using LeafletWeek = ShopSiteTest;

// Worked weeks: Monday 3 March 2014, in ISO week 10, still gives leaflet week 9, and Wednesday 5
// March gives 10. Tuesday 1 January 2019 gives week 0. Weeks are written with two digits. Market 0
// is the supermarket, 1 the hypermarket, and 2 gives a bare suffix.
TEST_F(LeafletWeek, AddressFollowsTheLeafletWeek) {
    struct Case {
        const char* name;
        int year, month, day;
        int market;
        bool nextWeek;
        int week;
        std::string path; // behind the site; a bare suffix when no store family
    };
    const Case cases[] = {
        {"Monday of week 10 still shows week 9", 2014, 3, 3, 0, false, 9,
         "/aktualni-letaky/supermarket-09-2014"},
        {"next week's", 2014, 3, 3, 0, true, 10, "/aktualni-letaky/supermarket-10-2014"},
        {"Wednesday begins the week", 2014, 3, 5, 0, false, 10,
         "/aktualni-letaky/supermarket-10-2014"},
        {"Sunday ends it", 2014, 3, 9, 1, false, 10, "/aktualni-letaky/hypermarket-10-2014"},
        {"Tuesday of week 1", 2019, 1, 1, 0, false, 0, "/aktualni-letaky/supermarket-00-2019"},
        {"week 1 that began in December", 2015, 1, 1, 0, false, 1,
         "/aktualni-letaky/supermarket-01-2015"},
        {"week 53", 2015, 12, 31, 0, false, 53, "/aktualni-letaky/supermarket-53-2015"},
        {"no store family", 2014, 3, 3, 2, false, 9, "09-2014"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetClock(EncodeDate(c.year, c.month, c.day) + EncodeTime(10, 30, 0));
        Ini.Albert.Market = c.market;
        TAlbert_Obj albert;
        albert.PristiTyden = c.nextWeek;
        EXPECT_EQ(albert.LeafletWeek(), c.week);
        // Without a store family the address has no site in front of it.
        const std::string site = c.market == 2 ? "" : server.base();
        EXPECT_EQ(albert.LeafletUrl(), site + c.path);
        // A chapter's address is the leaflet address followed by "?chapter=N".
        EXPECT_EQ(albert.ChapterUrl(3), site + c.path + "?chapter=3");
    }
}

TEST_F(LeafletWeek, NextWeekExistsWhenItsLeafletDownloads) {
    SetClock(EncodeDate(2014, 3, 3) + EncodeTime(10, 30, 0));
    TAlbert_Obj albert;
    EXPECT_FALSE(albert.NextWeekLeafletExists());
    server.page(LeafletPath("supermarket", 9, 2014), "this week");
    // This week's page alone is not enough; only the download of week 10's page makes the answer
    // true.
    EXPECT_FALSE(albert.NextWeekLeafletExists());
    server.page(LeafletPath("supermarket", 10, 2014), "next week");
    EXPECT_TRUE(albert.NextWeekLeafletExists());
}

} // namespace
