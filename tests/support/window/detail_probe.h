#pragma once
// Opening the detail window of the current row the way a person does (Enter), and looking at it
// once it has drawn. The detail draws inside its first showing, often after a download: the
// window is looked at from the event loop until it has drawn, never by waiting on top of the
// download.

#include <QtGlobal>

#include <functional>

class TForm1;
class TForm_Detail;

struct DetailProbe {
    bool opened = false;     // the detail window came and was looked at
    qint64 milliseconds = 0; // from Enter until it had drawn (or until 15 s had passed)
};

// Presses Enter on the form, waits until `drawn` holds for the detail window (at most 15 s),
// lets `look` take what the test needs, and closes the window with Esc. A modal window other than
// the detail fails the test and is closed together with the detail beneath it, so that the test
// ends instead of waiting.
DetailProbe ProbeDetail(TForm1& form, const std::function<bool(TForm_Detail&)>& drawn,
                        const std::function<void(TForm_Detail&)>& look);
