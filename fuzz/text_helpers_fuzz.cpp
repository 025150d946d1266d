// The text helpers every page reader builds on: markers, tags, comments, entities, numbers and
// line breaks. The head chooses the markers, the rest is the page.

#include "fuzz/fuzz_support.h"

#include "common/text_helpers.h"

#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::StandardWorld();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto [head, page] = fuzz::SplitHead(fuzz::Bytes(data, size));
    // The head's first two lines are a start and a stop marker.
    const std::size_t lineEnd = head.find('\n');
    const std::string_view start = head.substr(0, lineEnd);
    const std::string_view stop =
        lineEnd == std::string_view::npos ? std::string_view() : head.substr(lineEnd + 1);

    const std::size_t first = TextPos(page, start);
    const std::size_t last = LastTextPos(page, start);
    fuzz::Check(first <= last && last <= page.size());
    // A zero first position must go with a zero last position and the other way round, so 0 serves
    // as the no-match value of both searches.
    fuzz::Check((first == 0) == (last == 0));

    const std::string between = TextBetween(page, start, stop, false);
    const std::string inclusive = TextBetween(page, start, stop, true);
    fuzz::Check(between.size() <= page.size() && inclusive.size() <= page.size());
    for (const std::string& piece : AllTextsBetween(page, start, stop, true))
        fuzz::Check(piece.size() <= page.size());
    const TTextRest rest = TextFrom(page, start, true);
    // Whatever start is chosen, the returned rest plus its offset must reach exactly to the page's
    // end.
    fuzz::Check(rest.offset + rest.rest.size() == page.size());

    const TReplaced replaced = ReplaceCounted(page, start, stop);
    // When nothing was replaced, the text must come back byte for byte.
    if (replaced.count == 0) fuzz::Check(replaced.text == page);

    const std::string withoutComments = RemoveComments(page);
    const std::string text = HtmlToText(page);
    // Each stage may only shrink its input: comment removal the page, and the text conversion the
    // page again.
    fuzz::Check(withoutComments.size() <= page.size() && text.size() <= withoutComments.size());

    const std::string decoded = DecodeNumericEntities(page);
    fuzz::Check(decoded.size() <= page.size());
    (void)UrlEncodeHighBytes(page);
    (void)PercentEncode(page, true);
    (void)SeznamToPoleList(page, start.empty() ? ';' : start.front());
    (void)ParseNumber(page);

    std::string joined = JoinLines(page);
    std::string inPlace(page);
    JoinLinesInPlace(inPlace);
    // The copying and the in-place line joiners must agree on every page.
    fuzz::Check(joined == inPlace);
    return 0;
}
