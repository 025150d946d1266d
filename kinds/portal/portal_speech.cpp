/*
 * Speaks one phrase built from data already read: the unread message count, or a snippet saying
 * there are none, then the nearest exam's day and its time when that time can be parsed.
 */
#include "kinds/portal/portal_speech.h"

#include "common/czech_dates.h"

#include <optional>

void SayPortal(TWavy& speech, const TPortalData& data) {
    speech.BeginPhrase();
    // A count of zero, which is also what a failed message query leaves, takes the "no unread
    // message" snippet.
    if (data.UnreadMessages > 0) {
        speech.AddSnippet("_pozor.snd");
        speech.AddPause(0.5);
        speech.AddSnippet("_pocet_neprectenych_vzkazu.snd");
        speech.SayNumberForm(data.UnreadMessages, 1); // vzkaz is masculine
    } else {
        speech.AddSnippet("_zadny_neprecteny_vzkaz.snd");
    }
    if (!data.NearestExams.empty()) {
        // The reader orders NearestExams by date and time, so the front is the nearest exam.
        const TPortalExam& exam = data.NearestExams.front();
        speech.AddPause(0.5);
        speech.AddSnippet("_nejbilzsi_zkouska.snd");
        speech.AddPause(0.2);
        speech.SayDayOfDate(SqlDateToDate(exam.Date));
        // A time the database holds beyond the day ("838:59:59") is not spoken as midnight.
        if (const std::optional<TDateTime> at = ParseTime(exam.Time)) {
            speech.AddPause(0.2);
            const TimeParts time = DecodeTime(*at);
            speech.SayTime(time.hour, time.minute, true);
        }
    }
    speech.EndPhrase();
}
