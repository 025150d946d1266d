// The drawing of the household accounts.

#include "kinds/accounts/draw_accounts.h"

#include "common/canvas.h"
#include "common/cp1250.h"
#include "common/czech_dates.h"
#include "common/drawing.h"

namespace {

constexpr TColor kTitleBlue = 0xAA0000;
constexpr TColor kGreen = 0x008000;
constexpr TColor kBlue = 0xFF0000;
constexpr TColor kRed = 0x0000FF;
constexpr TColor kYellow = 0x00FFFF;
constexpr TColor kBoxBorder = 0x004444;

// Left, top and right edge of a panel. Offsets below are added to top; labels start 10 in from
// left, and values end 10 in from right.
struct Panel {
    int left, top, right;
};
// These edges match the rectangles of DrawAccountPanels.
constexpr Panel kMonth = {20, 100, 420};
constexpr Panel kYear = {20, 240, 420};
constexpr Panel kFood = {480, 20, 880};

void Font(Canvas& c, int size, FontStyles style, TColor colour) {
    c.font.size = size;
    c.font.style = style;
    c.font.color = colour;
}

// Values keep this far from their label; one too long for the rest of the line is cut with "…".
constexpr int kGap = 6;

// Returns where the label ends, which its value keeps clear of.
int Label(Canvas& c, const Panel& p, int offset, std::string_view text) {
    DrawText(c, p.left + 10, p.top + offset, 0, text, haLeft, vaTop);
    return p.left + 10 + c.TextWidth(text);
}

void Value(Canvas& c, const Panel& p, int offset, std::string_view text, int labelEnd) {
    const int right = p.right - 10;
    // The value is right-aligned at right − 10 and limited to the width between the label end plus
    // kGap and that edge. A food label ending at 600 leaves 870 − 600 − 6 = 264.
    DrawTextInWidth(c, right, p.top + offset, text, right - labelEnd - kGap, haRight, vaTop);
}

TColor BalanceColour(double amount) {
    // Zero is drawn in the loss colour.
    return amount > 0 ? kBlue : kRed;
}

void FoodLine(Canvas& c, int y) {
    c.pen = {clBlack, 1, true};
    c.MoveTo(kFood.left, y);
    c.LineTo(kFood.right, y);
}

void YellowBox(Canvas& c, int x1, int y1, int x2, int y2) {
    c.pen = {kBoxBorder, 3, true};
    c.brush = {kYellow, true};
    c.Rectangle(x1, y1, x2, y2);
}

void Hunger(Canvas& c, const TAccounts& a) {
    Font(c, 26, fsBold, kRed);
    const int end = Label(c, kFood, 140, "Hladovka:"_cz);
    // The reserve of today, drawn at offset 140 under the food line, for the catch-up and
    // exhausted blocks.
    Value(c, kFood, 140, AmountText(a.Reserve(0), false), end);
}

void ReserveBlock(Canvas& c, const TAccounts& a) {
    FoodLine(c, 160);
    Font(c, 26, fsBold, clBlack);
    // Its end is not needed, since each day row below carries its own value.
    Label(c, kFood, 150, "Rezerva:"_cz);
    c.font.color = kBlue;
    const std::string_view days[] = {"dnes:"_cz, "zítra:"_cz, "pozítří:"_cz};
    // With kFood.top 20 the rows land at y 220, 270 and 320, below the line at 160.
    for (int k = 0; k < 3; ++k) {
        const int end = Label(c, kFood, 200 + 50 * k, days[k]);
        Value(c, kFood, 200 + 50 * k, AmountText(a.Reserve(k), false, true), end);
    }
}

void CatchUpBlock(Canvas& c, const TAccounts& a, TDateTime today) {
    FoodLine(c, 150);
    Hunger(c, a);
    Font(c, 14, fsBold | fsItalic, kRed);
    Label(c, kFood, 200, "k vyrovnání"_cz);
    Label(c, kFood, 225, "rozpočtu dojde:"_cz);

    // The catch-up day, counted from today. The big label, the yellow box and both reserve rows
    // all follow from it.
    const int days = a.DaysToCatchUp();
    const std::string day = DayLabel(today, days);
    Font(c, 34, fsBold, kRed);
    const QSize extent = c.TextExtent(day);
    // The box is sized from the day's text in the 34-point font set just before, so Font must
    // precede TextExtent. The text is drawn from 870 at the right and y 210 at the top, inside the
    // box edges 878 and 210.
    YellowBox(c, 858 - extent.width(), 210, 878, 214 + extent.height());
    // Restores the unfilled brush DrawAccounts began with, which the box had replaced.
    c.brush.solid = false;
    DrawText(c, kFood.right - 10, kFood.top + 190, 0, day, haRight, vaTop);

    Font(c, 20, 0, kBlue);
    int end = Label(c, kFood, 260, std::string("rezerva "_cz) + day + ": ");
    // The reserve on the catch-up day; the next row shows the day after.
    Value(c, kFood, 260, AmountText(a.Reserve(days), false), end);
    end = Label(c, kFood, 300, std::string("rezerva "_cz) + DayLabel(today, days + 1));
    Value(c, kFood, 300, AmountText(a.Reserve(days + 1), false), end);
}

void ExhaustedBlock(Canvas& c, const TAccounts& a) {
    FoodLine(c, 150);
    Hunger(c, a);
    YellowBox(c, 486, 220, 874, 360);
    c.brush.solid = false;
    Font(c, 25, fsBold | fsItalic, kRed);
    // Three centred lines, 40 apart, at x 680, the middle of kFood's 480..880. They run from y 230
    // to 310, inside the box's 220..360.
    int y = 230;
    for (std::string_view line :
         {"Není pomoci..."_cz, "K vyrovnání rozpočtu"_cz, "už tento měsíc nedojde!"_cz}) {
        DrawText(c, 680, y, 0, line, haCenter, vaTop);
        y += 40;
    }
}

} // namespace

void DrawAccounts(Canvas& c, const TAccounts& a, TDateTime today) {
    // Everything drawn here starts unfilled; only the yellow boxes fill.
    c.brush.solid = false;
    Font(c, 18, fsBold, kTitleBlue);
    DrawText(c, 30, 35, 0, "Domácí účetnictví"_cz, haLeft, vaCenter);

    Font(c, 26, fsBold, kGreen);
    int end = Label(c, kMonth, 10, CzechMonthName(a.Month, false, ncCapital) + ":");
    c.font.color = BalanceColour(a.MonthBalance);
    Value(c, kMonth, 10, AmountText(a.MonthBalance, true), end);
    Font(c, 14, fsBold | fsItalic, kGreen);
    end = Label(c, kMonth, 60, "prognóza:"_cz);
    c.font.color = BalanceColour(a.MonthForecast);
    Value(c, kMonth, 60, AmountText(a.MonthForecast, true), end);

    Font(c, 26, fsBold, kGreen);
    end = Label(c, kYear, 10, std::to_string(a.Year) + ":");
    c.font.color = BalanceColour(a.YearBalance);
    // The year value is drawn directly, vertically centred at y 270, the middle of the 240..300
    // panel, and ends at 410 = kYear.right − 10.
    DrawTextInWidth(c, 410, 270, AmountText(a.YearBalance, true), 410 - end - kGap, haRight,
                    vaCenter);

    Font(c, 26, fsBold, kGreen);
    end = Label(c, kFood, 10, "Jídlo:"_cz);
    c.font.color = a.Food > a.Budget ? kRed : kBlue;
    Value(c, kFood, 10, AmountText(a.Food, false), end);
    // The forecast colour is chosen now, because the next Font resets the colour to green for the
    // labels. The forecast and the budget are both drawn in it.
    const TColor forecastColour = a.FoodForecast > a.Budget ? kRed : kBlue;
    Font(c, 14, fsBold | fsItalic, kGreen);
    const int forecastEnd = Label(c, kFood, 60, "prognóza:"_cz);
    const int budgetEnd = Label(c, kFood, 90, "rozpočet:"_cz);
    c.font.color = forecastColour;
    Value(c, kFood, 60, AmountText(a.FoodForecast, false), forecastEnd);
    Value(c, kFood, 90, AmountText(a.Budget, false), budgetEnd);

    // The block under the food values follows FoodState; Even draws none.
    switch (FoodState(a)) {
    case TFoodState::Reserve:
        ReserveBlock(c, a);
        break;
    case TFoodState::CatchUp:
        CatchUpBlock(c, a, today);
        break;
    case TFoodState::Exhausted:
        ExhaustedBlock(c, a);
        break;
    case TFoodState::Even:
        break;
    }
}
