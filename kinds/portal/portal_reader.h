#pragma once
// The resident portal's database: who logged in last and when, the unread events and exams of
// each person, the program user's unread messages, the calendar changes and the nearest exams.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "common/datetime.h"

struct TSQL;

// One portal account, newest login first.
struct TPortalPerson {
    std::string Login;
    std::string Name;      // first name and surname
    std::string LastLogin; // the database's date-time text of the newest login
    std::string LastDate, LastTime;
    std::int32_t Events = 0;  // unread upcoming events
    std::int32_t Exams = 0;   // unread upcoming exams that concern the person
    std::int32_t GapDays = 0; // whole days between the two newest logins; -1 when unreadable
};

struct TPortalExam {
    std::string Date; // database date text
    std::string Time; // database time text
};

struct TPortalData {
    std::vector<TPortalPerson> Persons; // at most kPortalPersons
    std::int32_t UnreadMessages = 0;
    std::int32_t CalendarChanges = 0;
    std::vector<TPortalExam> NearestExams; // at most three, the nearest first
};

inline constexpr int kPortalPersons = 10;

// Codes of ReadPortal besides 0.
enum : int {
    kPortalLoginsFailed = 4, // the query of the logins failed
    kPortalNoLogins = 5,     // nobody has ever logged in (or no login row can be read)
};

// Reads everything from the open portal database. `ownLogin` is the program user's portal login
// (for the messages); `now` counts which events and exams are still to come. Returns 0, or one of
// the codes above (then `data` holds nothing useful). A later query that fails leaves its count
// at 0 or its list empty.
int ReadPortal(TSQL& sql, const std::string& ownLogin, TDateTime now, TPortalData& data);

// A login date that can have been: a date from 1990 on and not after `now`. The database may hold
// any date ("0000-00-00", "9999-12-31"); another counts as unreadable.
bool PlausibleLoginDate(TDateTime date, TDateTime now);

// Events and exams are planned for the current school year, a few years ahead at the most: one
// on or after this day (the first day of the sixth year after `now`'s) is a placeholder such as
// "9999-12-31" and counts as unreadable.
TDateTime PlannedDatesEnd(TDateTime now);

// The statement condition "column holds `login` in its comma-enclosed list": the login is put
// into a like pattern with its wildcards and quotes escaped, so any login selects its own rows
// only.
std::string ListHoldsLogin(const TSQL& sql, const std::string& column, const std::string& login);
