// Synopses cut out of detail pages of each site family, and the watch-list test of titles.

#include <gtest/gtest.h>

#include "common/cp1250.h"
#include "kinds/television/synopsis.h"
#include "kinds/television/watch_list.h"
#include "settings/ini.h"

namespace {

std::string Cz(std::string_view utf8) {
    return Utf8ToCp1250(utf8);
}

// Each site has its own markers, and a page missing the start or end marker gives an empty
// synopsis.
TEST(Synopsis, MarkersOfEachSite) {
    struct Case {
        const char* name;
        TvSite site;
        std::string page;
        std::string title;
        std::string synopsis;
    };
    // Worked for Czech Television: "A&nbsp;&amp;&#65;" becomes "A &amp;A", because the no-break
    // space turns into a space, the numeric entity into its letter, &amp; stays, and the spaces
    // around the paragraph go. Prima ZOOM keeps the tags inside strong, Kino Svět collapses the
    // double space, and an empty title finds nothing.
    const Case cases[] = {
        {"Czech Television", TvSite::CeskaTelevize,
         R"(<div class="textcontent"> <p>A&nbsp;&amp;&#65;</p> </div>)", "", "A &amp;A"},
        {"Czech Television without its end", TvSite::CeskaTelevize,
         R"(<div class="textcontent"><p>A</p>)", "", ""},
        {"Prima ZOOM", TvSite::PrimaZoom,
         R"(<p class="short-synopsis"><strong> <i>A</i> </strong></p>)", "", "<i>A</i>"},
        {"Prima ZOOM without its marker", TvSite::PrimaZoom, "<p><strong>A</strong></p>", "", ""},
        // Kino Svět: behind the title up to the next heading.
        {"Kino Svět", TvSite::KinoSvet, "<h1>Film</h1><p>Děj  filmu</p><h2>", "Film", "Děj filmu"},
        {"Kino Svět without the title", TvSite::KinoSvet, "<h1>Jiný</h1><p>Děj</p><h2>", "Film",
         ""},
        {"Kino Svět with an empty title", TvSite::KinoSvet, "<p>Děj</p><h2>", "", ""},
        {"Kino Svět without a heading behind", TvSite::KinoSvet, "<h1>Film</h1><p>Děj</p>", "Film",
         ""},
        {"National Geographic", TvSite::NationalGeographic, "<b>POPIS</b>\t<p>A&nbsp;B</p></div>",
         "", "A B"},
        {"National Geographic without POPIS", TvSite::NationalGeographic, "<p>A</p></div>", "", ""},
        {"Spektrum Home", TvSite::SpektrumHome, "<div class=\"synopsis\">\r\n A \r\n</div>", "",
         "A"},
        {"Spektrum without its end", TvSite::Spektrum, "<div class=\"synopsis\">A", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Page, title and expected synopsis are all converted, so the comparison is made in
        // CP1250.
        EXPECT_EQ(SynopsisFromPage(c.site, Cz(c.page), Cz(c.title)), Cz(c.synopsis));
    }
}

TEST(WatchList, TitlesMatchTheLinesWhateverTheLetterCase) {
    // The global settings are copied here and put back at the end, so this watch list does not
    // outlive the test.
    const TIni saved = Ini;
    // An empty line sits among the watched words and must not match every title.
    Ini.Televize.Vesmir = {"", Cz("vesmír"), "Hubble", Cz("ČERNÉ DÍRY")};
    struct Case {
        const char* title;
        bool watched;
    };
    const Case cases[] = {
        {"Tajemství VESMÍRU", true}, // the Czech letters upper-cased too
        {"Hubbleův teleskop", true}, {"Záhady: černé díry", true},
        {"Vesmirna odysea", false}, // without the accent it is another word
        {"Události", false},         {"", false},
    };
    // Titles are converted to CP1250 before matching, like the watch-list lines.
    for (const Case& c : cases) EXPECT_EQ(IsWatchedTitle(Cz(c.title)), c.watched) << c.title;

    // An empty line never matches, also when it is the only one.
    Ini.Televize.Vesmir = {""};
    EXPECT_FALSE(IsWatchedTitle("Cokoli"));
    Ini = saved;
}

} // namespace
