// The day and gap texts of the person rows, and the rows and bottom area drawn with long texts.

#include <gtest/gtest.h>

#include "common/cp1250.h"
#include "common/datetime.h"
#include "kinds/portal/portal_drawing.h"
#include "tests/support/window/form_fixture.h"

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
        // Dates no login can have had are not drawn.
        {"2026-12-13", ""},
        {"9999-12-31", ""},
        {"0000-00-00", ""},
        {"1899-12-30", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(PortalDateLabel(c.date, today), c.label) << c.date;
}

TEST(PortalRows, GapBetweenTheTwoNewestLogins) {
    EXPECT_EQ(PortalGapText(0), std::string("tentýž den"_cz));
    EXPECT_EQ(PortalGapText(1), "po 1 dni");
    EXPECT_EQ(PortalGapText(2), "po 2 dnech");
    EXPECT_EQ(PortalGapText(14), "po 14 dnech");
    EXPECT_EQ(PortalGapText(-1), "");
}

// Long names stop short of the counts on their row, or of the panel's edge; so does the line of
// the nearest exams.
TEST(PortalRows, LongTextsStopAtTheirColumns) {
    const auto person = [](const char* name, int events, int exams) {
        TPortalPerson p;
        p.Name = Utf8ToCp1250(name);
        p.LastLogin = "2026-11-02 10:00:00";
        p.LastDate = "2026-11-02";
        p.LastTime = "10:00:00";
        p.Events = events;
        p.Exams = exams;
        return p;
    };
    const char* const longName = "Bohumila Nováková-Dvořáková z Horních Heřmanic u Žďáru";
    TPortalData data;
    data.Persons = {person(longName, 2, 1), person(longName, 0, 3), person(longName, 0, 0),
                    person("Jan Novák", 0, 0)};
    for (const char* date : {"2026-12-14", "2026-12-14", "2026-12-21"})
        data.NearestExams.push_back({date, "08:30:00"});
    QImage image(1000, 650, QImage::Format_RGB32);
    Canvas c(image);
    c.Clear(0xEEEEEE);
    DrawPortalPersons(c, data.Persons, EncodeDate(2026, 12, 12));
    DrawPortalBottom(c, data, false);

    const auto notPanel = [](TColor colour) { return colour != 0xEEEEEE; };
    const int events = 1000 - 160 - Extent("akce: 2", 14, fsBold).width();
    const int exams = 1000 - 60 - Extent("zk.: 3", 14, fsBold).width();
    const ColumnText texts[] = {
        {"name before the events", QRect(250, 70, events - 250, 36), 260, events - 10, notPanel,
         true},
        {"name before the exams", QRect(250, 110, exams - 250, 36), 260, exams - 10, notPanel,
         true},
        {"name up to the panel", QRect(250, 150, 980 - 250, 36), 260, 970, notPanel, true},
        {"short name", QRect(250, 190, 980 - 250, 36), 260, 970, notPanel, false},
        {"nearest exams", QRect(30, 650 - 90 - 36, 950, 36), 40, 970, notPanel, true},
    };
    for (const ColumnText& text : texts) EXPECT_TRUE(InColumn(image, text));
}

} // namespace
