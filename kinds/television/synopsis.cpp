/*
 * Cuts a programme's synopsis out of its downloaded detail page, with one cutter for each site
 * family. ReadSynopsis looks up the programme's channel by Stanice, downloads Odkaz and passes the
 * page and the programme's title to SynopsisFromPage, which selects the cutter by the channel's
 * site. Each cutter clips the marked HTML to kMaxSynopsisHtml before working on it and returns
 * empty when its markers are missing. The overload without a stop flag passes a flag that is never
 * set.
 */
#include "kinds/television/synopsis.h"

#include "common/download.h"
#include "common/string_routines.h"
#include "common/text_helpers.h"
#include "kinds/television/page_text.h"

namespace {

using namespace tv;

// A synopsis is read from at most this much of its page's HTML: more than any programme's text,
// and a huge page is never copied whole (nor shown in the detail window).
constexpr std::size_t kMaxSynopsisHtml = 64 * 1024;

std::string_view SynopsisHtml(std::string_view html) {
    return Clip(html, kMaxSynopsisHtml);
}

std::string CtSynopsis(std::string_view page) {
    std::string_view rest = page;
    // The closing "</div>" is checked first, so InFrontOf below always has an end to cut at.
    if (!SkipPast(rest, R"(<div class="textcontent">)") || !Contains(rest, "</div>")) return {};
    // The synopsis runs only to the first "</div>" after the textcontent marker.
    std::string text = HtmlToText(SynopsisHtml(InFrontOf(rest, "</div>")));
    // "&hellip;" becomes three dots before the numeric entities are decoded.
    text = DecodeNumericEntities(Replace(text, "&hellip;", "..."));
    text = Replace(text, "&nbsp;", " ");
    // 0x96 and 0x97 are the en dash and the em dash in Windows-1250, the encoding these texts use.
    text = Replace(Replace(text, "&ndash;", "\x96"), "&mdash;", "\x97");
    return std::string(TrimBlank(text));
}

std::string PrimaZoomSynopsis(std::string_view page) {
    // The text between the markers is only clipped and trimmed; its tags and entities are left
    // unconverted.
    return std::string(TrimBlank(
        SynopsisHtml(Between(page, R"(<p class="short-synopsis"><strong>)", "</strong></p>"))));
}

// Kino Svět's detail page has no synopsis marker: the synopsis follows the title, up to the next
// heading.
std::string KinoSvetSynopsis(std::string_view page, std::string_view title) {
    // Without a title the cutter has no anchor in the page, so it gives up.
    if (title.empty()) return {};
    std::string_view rest = page;
    // The first occurrence of the title anchors the cut, and the cut ends at the next tag that
    // begins "<h".
    if (!SkipPast(rest, title) || !Contains(rest, "<h")) return {};
    // Paragraph ends become carriage returns before HtmlToText runs, so the breaks between
    // paragraphs remain in the text.
    std::string text = CollapseSpaces(Replace(SynopsisHtml(InFrontOf(rest, "<h")), "</p>", "\r"));
    text = Replace(HtmlToText(text), "&nbsp;", " ");
    return std::string(TrimBlank(text));
}

std::string NatGeoSynopsis(std::string_view page) {
    std::string_view rest = page;
    // The first "POPIS" in the page marks the start, and the first "</div>" after it marks the
    // end.
    if (!SkipPast(rest, "POPIS") || !Contains(rest, "</div>")) return {};
    return std::string(
        TrimBlank(Replace(HtmlToText(SynopsisHtml(InFrontOf(rest, "</div>"))), "&nbsp;", " ")));
}

std::string SpektrumSynopsis(std::string_view page) {
    // Both Spektrum sites use the same synopsis markers.
    return std::string(
        TrimBlank(SynopsisHtml(Between(page, R"(<div class="synopsis">)", "</div>"))));
}

} // namespace

std::string SynopsisFromPage(TvSite site, std::string_view page, std::string_view title) {
    switch (site) {
    case TvSite::CeskaTelevize:
        return CtSynopsis(page);
    case TvSite::PrimaZoom:
        return PrimaZoomSynopsis(page);
    case TvSite::KinoSvet:
        return KinoSvetSynopsis(page, title);
    case TvSite::NationalGeographic:
        return NatGeoSynopsis(page);
    case TvSite::Spektrum:
    case TvSite::SpektrumHome:
        return SpektrumSynopsis(page);
    }
    // Reached only for a TvSite value outside the listed enumerators.
    return {};
}

std::string ReadSynopsis(const TTPorad_Separ& programme) {
    // A flag that is never set, so the download is never abandoned.
    const std::atomic<bool> never{false};
    return ReadSynopsis(programme, never);
}

std::string ReadSynopsis(const TTPorad_Separ& programme, const std::atomic<bool>& stop) {
    const TTvStanice* stanice = FindChannel(programme.Stanice);
    // An unknown channel or an empty link returns empty without any download.
    if (!stanice || programme.Odkaz.empty()) return {};
    const std::string page = DownloadText(programme.Odkaz, stop);
    // A stop that arrives during the download discards even a complete page.
    if (page.empty() || stop) return {};
    return SynopsisFromPage(stanice->Web, page, programme.Nazev);
}
