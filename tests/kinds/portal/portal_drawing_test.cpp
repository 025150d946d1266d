// The day and gap texts of the person rows.

#include <gtest/gtest.h>

#include "common/cp1250.h"
#include "common/datetime.h"
#include "kinds/portal/portal_drawing.h"

namespace {

TEST(PortalRows, DayOfTheLastLogin) {
    const TDateTime today = EncodeDate(2026, 12, 12); // a Saturday
    struct Case {
        const char* date;
        std::string label;
    };
    const Case cases[] = {
        {"2026-12-12", "dnes"},
        {"2026-12-11", std::string("včera"_cz)},
        {"2026-12-09", std::string("středa"_cz)},
        {"2026-12-06", std::string("neděle"_cz)}, // six days ago: still the weekday
        {"2026-12-05", "5.12."},                  // a week ago: the date
        {"2025-12-12", "12.12."},                 // a year ago: the year is left out
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(PortalDateLabel(c.date, today), c.label) << c.date;
}

TEST(PortalRows, GapBetweenTheTwoNewestLogins) {
    EXPECT_EQ(PortalGapText(0), std::string("tentýž den"_cz));
    EXPECT_EQ(PortalGapText(1), "po 1 dni");
    EXPECT_EQ(PortalGapText(2), "po 2 dnech");
    EXPECT_EQ(PortalGapText(14), "po 14 dnech");
}

} // namespace
