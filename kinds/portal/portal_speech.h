#pragma once
// The spoken summary of the portal: the unread messages, then the nearest exam with its day and
// time.

#include "kinds/portal/portal_reader.h"
#include "speech/wavy.h"

// "pozor, počet nepřečtených vzkazů: dva" or "žádný nepřečtený vzkaz", then "nejbližší zkouška
// zítra, to je v úterý, osm hodin třicet minut" when an exam is to come; one phrase.
void SayPortal(TWavy& speech, const TPortalData& data);
