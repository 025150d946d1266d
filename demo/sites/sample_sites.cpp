/*
 * Starts the ten sample HTTP servers and ties each one to the page builders of the portal,
 * television, forecast, leaflet and shop modules. The servers live together in one heap-held Sites
 * record owned by SampleSites, so they are made when it is constructed and go when it is
 * destroyed. Each handler passes Now() at the time of the request, so every page is built for the
 * moment it is asked for. Listening checks that every server got a port, and ServersSection writes
 * the [Web] settings that name each server's base address.
 */
#include "demo/sites/sample_sites.h"

#include "common/cp1250.h"
#include "common/datetime.h"
#include "demo/sites/forecast_page.h"
#include "demo/sites/leaflet_pages.h"
#include "demo/sites/portal_pages.h"
#include "demo/sites/sample_calendar.h"
#include "demo/sites/television_pages.h"
#include "tests/support/http_server.h"

namespace demo {

using Answer = TestHttpServer::Answer;
using Request = TestHttpServer::Request;

// Kept behind a pointer so the header needs no server type; the ten members are listed again in
// the constructor and in Listening.
struct SampleSites::Sites {
    TestHttpServer portal, ceskaTelevize, primaZoom, kinoSvet, natGeo, spektrum, spektrumHome,
        forecast, leaflets, shop;
};

namespace {

// An answer that sets only the body; status and content type keep the Answer defaults.
Answer Page(std::string body) {
    Answer answer;
    answer.body = std::move(body);
    return answer;
}

Answer Missing() {
    Answer answer;
    answer.status = 404;
    answer.body = "<html><body>Stránka nenalezena</body></html>";
    return answer;
}

// Copies body, content type, status and cookie, so the leaflet and shop sites can set more than a
// body.
Answer FromSite(SiteAnswer site) {
    Answer answer;
    answer.body = std::move(site.body);
    answer.contentType = std::move(site.contentType);
    answer.status = site.status;
    answer.setCookie = std::move(site.setCookie);
    return answer;
}

void ServeTelevision(TestHttpServer& server, TvSiteKind site, const std::string& schedulePath) {
    // The base address is read once at registration and captured, so the schedule pages can build
    // absolute links.
    const std::string base = server.base();
    server.pages("/", [site, schedulePath, base](const Request& request) {
        // The query is cut off before the comparison, so "/program?x=1" still counts as the
        // schedule path.
        const std::string path = request.target.substr(0, request.target.find('?'));
        if (path == schedulePath) return Page(SchedulePage(site, Now(), base));
        std::string programme = ProgrammePage(site, request.target);
        // ProgrammePage returns an empty text for a target it cannot resolve, which turns into a
        // 404.
        return programme.empty() ? Missing() : Page(std::move(programme));
    });
}

} // namespace

SampleSites::SampleSites() : sites_(std::make_unique<Sites>()) {
    Sites& s = *sites_;
    // Every site answers for as long as the demo runs: nobody reads the request log.
    for (TestHttpServer* server :
         {&s.portal, &s.ceskaTelevize, &s.primaZoom, &s.kinoSvet, &s.natGeo, &s.spektrum,
          &s.spektrumHome, &s.forecast, &s.leaflets, &s.shop})
        server->recordRequests(false);

    s.portal.pages("/rezident/mhd_.php", [](const Request& request) {
        // The stop arrives in Windows-1250 and is turned into UTF-8 for the page; when no stop is
        // given, the sample stop is used.
        std::string stop = Cp1250ToUtf8(QueryValue(request.target, "stanice_edit"));
        if (stop.empty()) stop = std::string(kSampleStop);
        return Page(DeparturesPage(stop, Now()));
    });
    s.portal.pages("/rezident/doprava_.php",
                   [](const Request& request) { return Page(JourneysPage(request.target)); });

    ServeTelevision(s.ceskaTelevize, TvSiteKind::CeskaTelevize, "/tv-program/");
    ServeTelevision(s.primaZoom, TvSiteKind::PrimaZoom, "/program");
    ServeTelevision(s.kinoSvet, TvSiteKind::KinoSvet, "/program");
    ServeTelevision(s.natGeo, TvSiteKind::NationalGeographic, "/cz/program/ngc");
    ServeTelevision(s.spektrum, TvSiteKind::Spektrum, "/Program.aspx");
    ServeTelevision(s.spektrumHome, TvSiteKind::SpektrumHome, "/Program.aspx");

    s.forecast.pages("/", [](const Request& request) {
        // The forecast is served only at the root; any other path gets a 404.
        return request.target == "/" ? Page(ForecastPage(Now())) : Missing();
    });
    s.leaflets.pages("/", [](const Request& request) {
        return FromSite(LeafletSite(request.target, request.cookie, Now()));
    });
    s.shop.pages("/",
                 [](const Request& request) { return FromSite(ComparisonShop(request.target)); });
}

SampleSites::~SampleSites() = default;

bool SampleSites::Listening() const {
    const Sites& s = *sites_;
    for (const TestHttpServer* server :
         {&s.portal, &s.ceskaTelevize, &s.primaZoom, &s.kinoSvet, &s.natGeo, &s.spektrum,
          &s.spektrumHome, &s.forecast, &s.leaflets, &s.shop})
        if (server->port() <= 0) return false;
    return true;
}

std::string SampleSites::ServersSection() const {
    const Sites& s = *sites_;
    // Every line, the heading included, ends in CRLF.
    std::string text = "[Web]\r\n";
    const auto line = [&text](const char* key, const std::string& value) {
        text += std::string(key) + "=" + value + "\r\n";
    };
    line("Portal", s.portal.base());
    // The portal login the sample portal takes, given next to the portal's address.
    line("PortalUzivatel", kPortalUser);
    line("PortalHeslo", kPortalPassword);
    line("CeskaTelevize", s.ceskaTelevize.base());
    line("PrimaZoom", s.primaZoom.base());
    line("KinoSvet", s.kinoSvet.base());
    line("NationalGeographic", s.natGeo.base());
    // A fixed text, not an address: it is passed as written.
    line("NationalGeographicPripona", "/o-poradu");
    line("Spektrum", s.spektrum.base());
    line("SpektrumHome", s.spektrumHome.base());
    line("Letaky", s.leaflets.base());
    line("Porovnani", s.shop.base());
    line("Predpoved", s.forecast.base());
    line("CasPripojeni", "5");
    line("CasStahovani", "20");
    return text;
}

} // namespace demo
