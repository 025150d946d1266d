// The free-text kind: the launch text in large letters; two words have their own phrases.

#include "text_kind.h"

#include "cp1250.h"
#include "drawing.h"
#include "wavy.h"

void TextKind::ShowText() {
    // Busy makes a call that comes in while the text is being drawn or spoken return at once; it
    // is cleared at the end.
    if (Busy) return;
    Busy = true;
    Canvas& c = canvas();
    c.font.color = 0xFF0000;
    c.font.style = fsBold;
    c.font.size = 24;
    const QSize extent = TextExtent(c, KindText);
    // The window is fitted to the text with a 30 px margin on each side, and the panel sits 20 px
    // inside the window's edges.
    FitWindow(extent.width() + 60, extent.height() + 60);
    const int cx = c.Width() / 2;
    const int cy = c.Height() / 2;
    DrawPanel(cx, cy, c.Width() - 40, c.Height() - 40);
    DrawText(c, cx, cy, 0, KindText, haCenter, vaCenter);

    const char* snippet = nullptr;
    // Only these two exact texts get a phrase; any other text is shown without speech.
    if (KindText == "KLÁVESNICE"_cz)
        snippet = "_klavesnice.snd";
    else if (KindText == "MYŠ"_cz)
        snippet = "_mys.snd";
    if (snippet) {
        Speech().BeginPhrase();
        Speech().AddSnippet(snippet);
        Speech().EndPhrase();
    }
    Busy = false;
}
