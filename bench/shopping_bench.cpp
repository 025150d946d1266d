// The leaflet chapter reader on generated pages of growing size (Google Benchmark fits the
// complexity; expect O(N)), and the price comparison against a loopback shop whose product pages
// each answer after 200 ms: the wall time shows how many of the ten waits overlap.

#include <httplib.h>

#include "common/cp1250.h"
#include "common/download.h"
#include "common/servers.h"
#include "kinds/leaflet/comparison.h"
#include "kinds/leaflet/leaflet.h"
#include "settings/ini.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <thread>

namespace {

std::string Block(int i, std::string_view description) {
    return "<div class=\"leaflet-item product-preview \">\r\n<img src=\"/obrazky/" +
           std::to_string(i) + ".jpg\" alt=\"\">\r\n<div class=\"product-preview-text-h\">" +
           std::string("Jogurt bílý "_cz) + std::to_string(i) + "</div>\r\n<p>" +
           std::string(description) + "</p>\r\n<div class=\"price\">" +
           std::string("současná cena: <strong>25,90</strong> Kč</div><div>cena před slevou: "
                       "39,90 Kč"_cz) +
           "</div>\r\n</div>\r\n";
}

// A chapter page of about `size` bytes of product blocks with the description.
std::string ChapterPage(std::size_t size, std::string_view description) {
    std::string page = "<html><body><h2>Platnost od 5. 3. do 11. 3.</h2>\r\n";
    page.reserve(size + 1000);
    for (int i = 0; page.size() < size; ++i) page += Block(i, description);
    return page + "</body></html>";
}

void PageSizes(benchmark::internal::Benchmark* b) {
    b->RangeMultiplier(10)->Range(100 << 10, 10 << 20)->Complexity(benchmark::oN);
}

void Read(benchmark::State& state, const std::string& page) {
    Ini.Albert.Hlidat = {"jogurt", std::string("šunka"_cz)};
    TAlbert_Obj albert;
    std::string name;
    std::int32_t count = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::string copy = page;
        state.ResumeTiming();
        benchmark::DoNotOptimize(albert.ReadChapterPage(std::move(copy), 0, name, count));
    }
    state.counters["goods"] = count;
    state.SetComplexityN(state.range(0));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * state.range(0));
}

// Ordinary goods: some 300 bytes each.
void BM_ReadChapterPage(benchmark::State& state) {
    Read(state, ChapterPage(state.range(0), "Balení 150 g \x95 akce"));
}
BENCHMARK(BM_ReadChapterPage)->Apply(PageSizes)->Unit(benchmark::kMillisecond);

// One product whose description is the whole page, full of blanks and units without a number in
// front: the pack-size search looks at each beginning of the description only once per unit.
void BM_ReadChapterPageOneHugeDescription(benchmark::State& state) {
    std::string description;
    while (description.size() < static_cast<std::size_t>(state.range(0)))
        description += "Jogurt g kg l ml ks <i>x</i> ";
    Read(state, "<h2>Platnost</h2>" + Block(0, description));
}
BENCHMARK(BM_ReadChapterPageOneHugeDescription)->Apply(PageSizes)->Unit(benchmark::kMillisecond);

// The loopback shop: a search page linking to ten products, each product page after 200 ms.
class SlowShop {
public:
    static constexpr int kProducts = 10;

    SlowShop() {
        // A thread for every page at once: a real shop does not make the eleventh connection
        // wait for one of ten to be let go.
        server_.new_task_queue = [] { return new httplib::ThreadPool(2 * kProducts); };
        server_.Get("/groceries/cs-CZ/search/", [](const httplib::Request&,
                                                   httplib::Response& res) {
            std::string page = "<html><body>";
            for (int i = 0; i < kProducts; ++i)
                page += "<a href=\"/groceries/cs-CZ/products/" + std::to_string(i) + "\">x</a>\n";
            res.set_content(page + "</body></html>", "text/html");
        });
        server_.Get(R"(/groceries/cs-CZ/products/(\d+))",
                    [](const httplib::Request& req, httplib::Response& res) {
                        std::this_thread::sleep_for(std::chrono::milliseconds(200));
                        res.set_content("<title>Jogurt " + std::string(req.matches[1]) +
                                            "</title><div class=\"price-per-kg\">33,27 Kč/kg"
                                            "</div><img class=\"product-image\" src=\"/x.jpg\">",
                                        "text/html");
                    });
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~SlowShop() {
        server_.stop();
        thread_.join();
    }
    std::string base() const { return "http://www.localhost:" + std::to_string(port_); }

private:
    httplib::Server server_;
    std::thread thread_;
    int port_ = 0;
};

// The whole comparison: the search page, then the ten product pages.
void BM_FindSimilarGoodsTenSlowPages(benchmark::State& state) {
    SlowShop shop;
    TServery servers = DefaultServers();
    servers.Web.Porovnani = shop.base();
    SetServers(servers);
    TTesco tesco;
    for (auto _ : state) {
        benchmark::DoNotOptimize(FindSimilarGoods(tesco, "Jogurt"));
        if (tesco.Polozky.size() != SlowShop::kProducts || tesco.Polozky.back().ObrazekUrl.empty())
            state.SkipWithError("the comparison did not read every page");
    }
}
BENCHMARK(BM_FindSimilarGoodsTenSlowPages)->Unit(benchmark::kMillisecond)->UseRealTime();

// The ten product pages alone, with 1 (one after another), 4 and 6 downloads at the same time.
// (Not more: the loopback server's listen queue holds five connection attempts, and one beyond
// them is retried by the system a second later, which would time the test server, not us.)
void BM_TenSlowPagesAtOnce(benchmark::State& state) {
    SlowShop shop;
    std::vector<std::string> urls;
    for (int i = 0; i < SlowShop::kProducts; ++i)
        urls.push_back(shop.base() + "/groceries/cs-CZ/products/" + std::to_string(i));
    for (auto _ : state)
        benchmark::DoNotOptimize(DownloadTexts(urls, static_cast<int>(state.range(0))));
}
BENCHMARK(BM_TenSlowPagesAtOnce)
    ->Arg(1)
    ->Arg(4)
    ->Arg(6)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace

BENCHMARK_MAIN();
