// The queries of the portal kind. Every login goes into a statement as a quoted literal (a login
// with a quote must neither break a statement nor select another person's rows).

#include "kinds/portal/portal_reader.h"

#include "common/czech_dates.h"
#include "common/string_routines.h"
#include "db/sql.h"

#include <cmath>
#include <tuple>

namespace {

// The literal text of `now` for comparisons with the tables' date-times.
std::string SqlDateTimeText(TDateTime now) {
    return DateToSqlText(now) + " " + TimeText8(now);
}

// `value` as a like pattern that matches exactly itself: the wildcards and the escape character
// of like get a backslash before them.
std::string LikeLiteral(std::string_view value) {
    std::string out;
    out.reserve(value.size() + 8);
    for (const char c : value) {
        if (c == '%' || c == '_' || c == '\\') out += '\\';
        out += c;
    }
    return out;
}

// The number of rows of a statement; 0 when it fails.
std::int32_t CountRows(TSQL& sql, const std::string& statement) {
    return SqlQuery(sql, statement) == 0 ? sql.RowCount : 0;
}

// The condition "still to come, and not later than any plan reaches" on the column `datum`.
std::string Upcoming(const TSQL& sql, const std::string& from, TDateTime now) {
    return "datum>=" + from + " and datum<" + SqlQuote(sql, DateToSqlText(PlannedDatesEnd(now)));
}

void ReadPerson(TSQL& sql, const std::string& now, TDateTime nowTime, TPortalPerson& person) {
    const std::string login = SqlQuote(sql, person.Login);
    // The gap between the two newest logins; a single login is "the same day". Either only when
    // every day it is drawn from can have been.
    if (SqlQuery(sql, "select id,vstup from login where login=" + login +
                          " order by vstup desc  limit 2") == 0 &&
        sql.RowCount >= 1) {
        const TDateTime newer = SqlDateToDate(SqlValue(sql, 0, 1));
        const TDateTime older = sql.RowCount == 2 ? SqlDateToDate(SqlValue(sql, 1, 1)) : newer;
        person.GapDays = PlausibleLoginDate(newer, nowTime) && PlausibleLoginDate(older, nowTime)
                             ? DaysBetween(newer, older)
                             : -1;
    }
    const std::string unread = "not(" + ListHoldsLogin(sql, "precteno", person.Login) + ")";
    const std::string upcoming = Upcoming(sql, now, nowTime);
    person.Events = CountRows(sql, "select id from akce where " + upcoming + " and " + unread);
    person.Exams =
        CountRows(sql, "select id from zkousky where " + upcoming + " and " +
                           ListHoldsLogin(sql, "osoby", person.Login) + " and " + unread);
}

} // namespace

bool PlausibleLoginDate(TDateTime date, TDateTime now) {
    return date >= EncodeDate(1990, 1, 1) && DaysBetween(now, date) >= 0;
}

TDateTime PlannedDatesEnd(TDateTime now) {
    return EncodeDate(DecodeDate(now).year + 6, 1, 1);
}

std::string ListHoldsLogin(const TSQL& sql, const std::string& column, const std::string& login) {
    // A list never filled in (NULL) holds nobody.
    return "coalesce(" + column + ",'') like " + SqlQuote(sql, "%," + LikeLiteral(login) + ",%");
}

int ReadPortal(TSQL& sql, const std::string& ownLogin, TDateTime now, TPortalData& data) {
    data = TPortalData{};
    if (SqlQuery(sql, "select login.login,jmeno,prijmeni,max(vstup) as posledni_vstup from login "
                      "left join osoby on osoby.login=login.login group by login order by "
                      "posledni_vstup desc limit " +
                          std::to_string(kPortalPersons)) != 0)
        return kPortalLoginsFailed;
    if (sql.RowCount == 0) return kPortalNoLogins;
    for (int r = 0; r < sql.RowCount && r < kPortalPersons; ++r) {
        TPortalPerson person;
        person.Login = SqlValue(sql, r, 0);
        person.Name = SqlValue(sql, r, 1) + " " + SqlValue(sql, r, 2);
        // A row with neither a login nor a name (NULL in both) is nobody's: it is left out.
        if (person.Login.empty() && person.Name == " ") continue;
        person.LastLogin = SqlValue(sql, r, 3);
        std::tie(person.LastDate, person.LastTime) = SplitAtFirstSpace(person.LastLogin);
        data.Persons.push_back(std::move(person));
    }
    if (data.Persons.empty()) return kPortalNoLogins;

    data.UnreadMessages = CountRows(sql, "select id from chat where not(" +
                                             ListHoldsLogin(sql, "precteno", ownLogin) + ")");
    const std::string nowText = SqlQuote(sql, SqlDateTimeText(now));
    for (TPortalPerson& person : data.Persons) ReadPerson(sql, nowText, now, person);
    data.CalendarChanges = CountRows(sql, "select id from kalendar_log");
    if (SqlQuery(sql, "select id,datum,cas from zkousky where " +
                          Upcoming(sql, SqlQuote(sql, DateToSqlText(now)), now) +
                          " order by datum,cas limit 3") == 0)
        for (int r = 0; r < sql.RowCount; ++r) {
            // The statement has left out every other date already; this holds whatever the
            // server made of the condition.
            const TDateTime date = SqlDateToDate(SqlValue(sql, r, 1));
            if (date < std::trunc(now) || date >= PlannedDatesEnd(now)) continue;
            data.NearestExams.push_back({SqlValue(sql, r, 1), SqlValue(sql, r, 2)});
        }
    return 0;
}
