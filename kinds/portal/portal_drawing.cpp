/*
 * Draws the portal kind's screen on a Canvas: one row per person with the day and time of their
 * last login, the gap before it and their counts, then a bottom strip with the nearest exams,
 * unread messages and calendar changes. DrawPortalPersons lays the rows out at a fixed step from
 * kFirstRowTop and stops short of the bottom strip. DrawPortalBottom places everything from the
 * canvas height, and its compact layout puts the exams beside their label and leaves out the key
 * hints. Font size, style and colour live on the shared canvas, so each text takes whatever was
 * set before it.
 */
#include "kinds/portal/portal_drawing.h"

#include "common/cp1250.h"
#include "common/czech_dates.h"
#include "common/drawing.h"

namespace {

constexpr TColor kRed = 0x0000FF;
constexpr TColor kBlue = 0xFF0000;
constexpr TColor kGreen = 0x008000;
constexpr TColor kYellow = 0x00FFFF;
constexpr TColor kGrey = 0x808080;
constexpr int kFirstRowTop = 70;
constexpr int kRowHeight = 40;
// Texts stay this far inside the panel's edge (the window less its 20-pixel frame), and this far
// from the next text on their line.
constexpr int kPanelMargin = 30;
constexpr int kGap = 10;

void SetFont(Canvas& c, int size, FontStyles style, TColor color) {
    c.font.size = size;
    c.font.style = style;
    c.font.color = color;
}

// Drops the last n characters, or everything when the text is not longer. The exams list ends each
// entry with "  /  ", five characters, so n = 5 removes the trailing separator.
std::string WithoutLast(std::string text, std::size_t n) {
    text.resize(text.size() > n ? text.size() - n : 0);
    return text;
}

void DrawPerson(Canvas& c, const TPortalPerson& person, TDateTime today, int y) {
    const std::string label = PortalDateLabel(person.LastDate, today);
    TColor colour = clBlack;
    // The label decides the colour: red for today, blue for yesterday, black otherwise.
    if (label.find("dnes") != std::string::npos) colour = kRed;
    if (label.find("včera"_cz) != std::string::npos) colour = kBlue;

    SetFont(c, 14, fsBold, colour);
    DrawText(c, 140, y + 6, 0, label, haRight, vaTop);
    // The time of a login whose day cannot be read means nothing either.
    if (!label.empty())
        DrawText(c, 220, y + 6, 0, TimeTextHM(TimeTextToTime(person.LastTime)), haRight, vaTop);
    // The counts first: the name stops short of the first of them, or of the panel's edge.
    c.font.size = 14;
    // The name box starts out reaching the panel edge: on an 800-pixel canvas, x = 770.
    int nameRight = c.Width() - kPanelMargin;
    if (person.Exams > 0) {
        const std::string exams = "zk.: " + std::to_string(person.Exams);
        DrawText(c, c.Width() - 60, y + 6, 0, exams, haRight, vaTop);
        // Widths are measured at size 14, the size the counts are drawn at.
        nameRight = c.Width() - 60 - c.TextWidth(exams) - kGap;
    }
    if (person.Events > 0) {
        const std::string events = "akce: " + std::to_string(person.Events);
        DrawText(c, c.Width() - 160, y + 6, 0, events, haRight, vaTop);
        // The events count lies left of the exams count, so when both are shown it is the one that
        // limits the name. On an 800-pixel canvas with a 60-pixel events text, nameRight = 800 −
        // 160 − 60 − 10 = 570, leaving the name 310 pixels.
        nameRight = c.Width() - 160 - c.TextWidth(events) - kGap;
    }
    c.font.size = 24;
    DrawTextInWidth(c, 260, y, person.Name, nameRight - 260, haLeft, vaTop);
    SetFont(c, 10, fsItalic, kGrey);
    // A negative gap draws an empty text.
    DrawText(c, 220, y + 26, 0, PortalGapText(person.GapDays), haRight, vaTop);
}

// A green key cap from (left, its top) to (right, ch - 25) with the key in yellow, its bottom-left
// corner at (textX, ch - 30); the top lies 35 pixels above the bottom less the key's height.
void DrawKeyCap(Canvas& c, const std::string& key, int left, int rightBeforeKey, int textX) {
    const int ch = c.Height();
    const QSize extent = TextExtent(c, key);
    c.pen = {kGreen, 1, true};
    c.brush = {kGreen, true};
    // The cap's right edge grows with the key's width, as its top does with the key's height.
    c.Rectangle(left, ch - extent.height() - 35, rightBeforeKey + extent.width(), ch - 25);
    c.font.color = kYellow;
    DrawText(c, textX, ch - 30, 0, key, haLeft, vaBottom);
}

} // namespace

std::string PortalDateLabel(const std::string& lastDate, TDateTime today) {
    const TDateTime date = SqlDateToDate(lastDate);
    // An implausible date gives an empty label, which DrawPerson also uses to leave out the time.
    if (!PlausibleLoginDate(date, today)) return {};
    const int daysAgo = DaysBetween(today, date);
    if (daysAgo == 0) return "dnes";
    if (daysAgo == 1) return std::string("včera"_cz);
    // Two to six days back shows the weekday; from seven on, the date text less its last four
    // characters.
    if (daysAgo < 7) return CzechDayName(DayOfWeekIso(date));
    return WithoutLast(SqlDateToCzech(lastDate), 4);
}

std::string PortalGapText(int gapDays) {
    if (gapDays < 0) return {};
    if (gapDays == 0) return std::string("tentýž den"_cz);
    if (gapDays == 1) return "po 1 dni";
    // Five days give "po 5 dnech".
    return "po " + std::to_string(gapDays) + " dnech";
}

void DrawPortalPersons(Canvas& c, const std::vector<TPortalPerson>& persons, TDateTime today) {
    for (std::size_t i = 0; i < persons.size(); ++i) {
        const int y = kFirstRowTop + kRowHeight * static_cast<int>(i);
        // A row whose top lies within 120 pixels of the bottom is not drawn, keeping clear of the
        // bottom strip. At height 600 rows 0–10 fit (row 10 at y = 470), and row 11 at 510 stops
        // the loop.
        if (y > c.Height() - 120) break;
        DrawPerson(c, persons[i], today, y);
    }
}

void DrawPortalBottom(Canvas& c, const TPortalData& data, bool compact) {
    const int cw = c.Width();
    const int ch = c.Height();

    SetFont(c, compact ? 18 : 24, fsBold, kBlue);
    // Compact: the label and the exams list share the line at ch − 60, with the list from x = 260.
    // Full: the label at ch − 130 and the list below it at ch − 90, from x = 40.
    DrawText(c, 40, compact ? ch - 60 : ch - 130, 0, "Nejbližší zkoušky: "_cz, haLeft, vaBottom);
    std::string exams;
    for (const TPortalExam& exam : data.NearestExams)
        exams += CzechDayName(DayOfWeekIso(SqlDateToDate(exam.Date))) + " " +
                 SqlDateToCzech(exam.Date) + "  /  ";
    const int examsLeft = compact ? 260 : 40;
    DrawTextInWidth(c, examsLeft, compact ? ch - 60 : ch - 90, WithoutLast(exams, 5),
                    cw - kPanelMargin - examsLeft, haLeft, vaBottom);

    // The baseline of both counts; in the full layout their key hints sit below, at ch − 30.
    const int line = compact ? ch - 30 : ch - 60;
    if (data.UnreadMessages > 0) {
        SetFont(c, 24, fsBold, kRed);
        DrawText(c, 40, line, 0,
                 std::string("Nepřečtené vzkazy: "_cz) + std::to_string(data.UnreadMessages) + "!",
                 haLeft, vaBottom);
        if (!compact) {
            SetFont(c, 14, fsBold, kGreen);
            DrawText(c, 40, ch - 30, 0, "Pro přečtení stiskněte"_cz, haLeft, vaBottom);
            DrawKeyCap(c, "0", 255, 265, 260);
        }
    } else {
        SetFont(c, 14, fsBold | fsItalic, kGreen);
        DrawText(c, 40, line, 0, "žádný nepřečtený vzkaz"_cz, haLeft, vaBottom);
    }

    if (data.CalendarChanges > 0) {
        SetFont(c, 24, fsBold, kRed);
        DrawText(c, cw - 40, line, 0,
                 std::string("Aktuální změny v kalendáři: "_cz) +
                     std::to_string(data.CalendarChanges) + "!",
                 haRight, vaBottom);
        if (!compact) {
            SetFont(c, 14, fsBold, kGreen);
            DrawText(c, cw - 70, ch - 30, 0, "Pro přečtení stiskněte"_cz, haRight, vaBottom);
            DrawKeyCap(c, "1", cw - 60, cw - 50, cw - 55);
        }
    } else {
        SetFont(c, 14, fsBold | fsItalic, kGreen);
        DrawText(c, cw - 40, line, 0, "žádná aktuální změna v kalendáři"_cz, haRight, vaBottom);
    }
}
