#pragma once
// The portal window's rows and bottom area.

#include <string>

#include "common/canvas.h"
#include "kinds/portal/portal_reader.h"

// The day of a login as the rows show it: "dnes", "včera", the weekday name within the last
// week, otherwise the date without its year ("28.2."); "" for a date that cannot have been.
// `lastDate` is the database's date text.
std::string PortalDateLabel(const std::string& lastDate, TDateTime today);

// "tentýž den", "po 1 dni", "po 5 dnech"; "" for a gap below 0 (unreadable).
std::string PortalGapText(int gapDays);

// The person rows from y = 70 down, 40 pixels apart, as many as fit above the bottom area.
void DrawPortalPersons(Canvas& c, const std::vector<TPortalPerson>& persons, TDateTime today);

// The nearest exams, the unread messages and the calendar changes along the bottom, with the key
// caps of the pages they open (not on a compact screen).
void DrawPortalBottom(Canvas& c, const TPortalData& data, bool compact);
