// The free-text kind: the launch text in large letters; two words have their own phrases, any
// other text is read aloud by the set's voice. A text too long for the screen is shown smaller,
// and below the smallest readable size on more lines.

#include "kinds/text/text_kind.h"

#include <algorithm>

#include "common/cp1250.h"
#include "common/drawing.h"
#include "kinds/text/free_text.h"
#include "platform/screen.h"
#include "settings/ini.h"
#include "speech/wavy.h"

void TextKind::ShowText() {
    Canvas& c = canvas();
    c.font.color = 0xFF0000;
    c.font.style = fsBold;
    c.font.size = kFreeTextSize;
    // The panel's frame and a margin inside it take 30 pixels on either side.
    const FreeTextLayout layout =
        LayOutFreeText(c, KindText, std::max(1, CurrentScreenSize().width - 60));
    int textWidth = 0;
    const int lineHeight = TextExtent(c, KindText).height();
    for (const std::string& line : layout.lines)
        textWidth = std::max(textWidth, TextExtent(c, line).width());
    const int textHeight = lineHeight * static_cast<int>(layout.lines.size());
    FitWindow(textWidth + 60, textHeight + 60);
    const int cx = c.Width() / 2;
    const int cy = c.Height() / 2;
    DrawPanel(cx, cy, c.Width() - 40, c.Height() - 40);
    const int top = cy - textHeight / 2;
    for (std::size_t i = 0; i < layout.lines.size(); ++i)
        DrawText(c, cx, top + static_cast<int>(i) * lineHeight + lineHeight / 2, 0, layout.lines[i],
                 haCenter, vaCenter);

    const char* snippet = nullptr;
    if (KindText == "KLÁVESNICE"_cz)
        snippet = "_klavesnice.snd";
    else if (KindText == "MYŠ"_cz)
        snippet = "_mys.snd";
    if (snippet) {
        Speech().BeginPhrase();
        Speech().AddSnippet(snippet);
        Speech().EndPhrase();
    } else if (Ini.Obecne.CistText) {
        // Read aloud by the set's voice once it is synthesised; the window goes on meanwhile.
        // A set without a voice leaves the text silent.
        Speech().SayText(KindText);
    }
}
