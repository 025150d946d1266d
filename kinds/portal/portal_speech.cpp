#include "kinds/portal/portal_speech.h"

#include "common/czech_dates.h"

void SayPortal(TWavy& speech, const TPortalData& data) {
    speech.BeginPhrase();
    if (data.UnreadMessages > 0) {
        speech.AddSnippet("_pozor.snd");
        speech.AddPause(0.5);
        speech.AddSnippet("_pocet_neprectenych_vzkazu.snd");
        speech.SayNumberForm(data.UnreadMessages, 1); // vzkaz is masculine
    } else {
        speech.AddSnippet("_zadny_neprecteny_vzkaz.snd");
    }
    if (!data.NearestExams.empty()) {
        const TPortalExam& exam = data.NearestExams.front();
        speech.AddPause(0.5);
        speech.AddSnippet("_nejbilzsi_zkouska.snd");
        speech.AddPause(0.2);
        speech.SayDayOfDate(SqlDateToDate(exam.Date));
        speech.AddPause(0.2);
        const TimeParts time = DecodeTime(TimeTextToTime(exam.Time));
        speech.SayTime(time.hour, time.minute, true);
    }
    speech.EndPhrase();
}
