// The image patterns of the item pages over a 2 MiB page, beside a memchr scan of the same bytes.
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>

#include "data/regex_object.h"
#include "text/text_helpers.h"

namespace {

// An item page padded to 2 MiB with the markup, scripts and text such pages carry.
const std::string& itemPage() {
    // Built once: a script holding five quoted image links, then five thumbnails each behind an
    // anchor to "#", then filler blocks until the page reaches 2 MiB (2u << 20 = 2,097,152 bytes).
    // The filler carries many quotes and links but none of the image list's markers.
    static const std::string page = [] {
        std::string html = R"(<!DOCTYPE html><html><head><meta charset="gbk"><title>连衣裙-淘宝网</title>)"
                           R"(<script>var g_config = { itemId: "600123456789", sellerId: "2200123",)"
                           "\n auctionImages    : [";
        for (int i = 0; i < 5; ++i) {
            if (i > 0) html += ',';
            html += "\"//img.example.com/imgextra/i" + std::to_string(i) + "/2200123/O1CN01xyz" + std::to_string(i) +
                    "_!!2200123.jpg\"";
        }
        html += "]\n};</script></head><body><ul id=\"J_UlThumb\">";
        for (int i = 0; i < 5; ++i) {
            html += "<li><a href=\"#\"><img src=\"//img.example.com/bao/uploaded/i" + std::to_string(i) +
                    "/O1CN01abc.jpg_60x60q90.jpg\" /></a></li>";
        }
        html += "</ul>";
        int n = 0;
        while (html.size() < (2u << 20)) {
            html += "<div class=\"tb-detail-hd\" data-spm=\"" + std::to_string(n++) +
                    "\"><span class=\"tm-price\">¥199.00</span><p title=\"夏季新款\">2024夏季新款连衣裙女装"
                    "气质收腰显瘦碎花长裙，面料舒适透气。</p><a href=\"//shop.example.com/?x=1\" "
                    "target=\"_blank\">进店逛逛</a></div>\n";
        }
        return html;
    }();
    return page;
}

// One RegexObject is reused for every iteration. The matches counter reads matchCount after the
// loop, so it reports the last run. Bytes processed is the subject size, which gives the over-page
// throughput.
void runPattern(benchmark::State& state, const char* pattern, std::string_view subject) {
    qingsun::RegexOptions options;
    options.quoteMarkers = true;
    qingsun::RegexObject regex;
    for (auto _ : state) {
        benchmark::DoNotOptimize(regex.execute(pattern, subject, options));
        benchmark::DoNotOptimize(regex.matchCount());
    }
    state.counters["matches"] = regex.matchCount();
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * subject.size()));
}

// Taobao: the quoted entries of the image list, run here over the whole page.
void BM_Regex_TaobaoImageListOverPage(benchmark::State& state) { runPattern(state, "#引号(.*?)#引号,", itemPage()); }

// Tmall: the thumbnails behind an anchor to "#".
void BM_Regex_TmallThumbnailsOverPage(benchmark::State& state) {
    runPattern(state, "<a href=#引号##引号><img src=#引号(.*?)#引号", itemPage());
}

// What the features do: the list cut out first, then the pattern over it.
void BM_Regex_TaobaoImageListCutFirst(benchmark::State& state) {
    qingsun::RegexOptions options;
    options.quoteMarkers = true;
    qingsun::RegexObject regex;
    const std::string& page = itemPage();
    for (auto _ : state) {
        // The cut is done inside the timed loop, so its cost counts. Appending a comma makes the
        // last entry, which ends at the removed "]", end the same way as the others, with a comma
        // after its closing quote.
        const std::string list = qingsun::textBetween(page, "auctionImages    : [", "]") + ",";
        benchmark::DoNotOptimize(regex.execute("#引号(.*?)#引号,", list, options));
    }
    state.counters["matches"] = regex.matchCount();
    // Throughput is counted over the whole page even though the pattern only scans the cut list,
    // so the figure compares directly with the over-page runs.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * page.size()));
}

void BM_Memchr_ScanPage(benchmark::State& state) {
    const std::string& page = itemPage();
    for (auto _ : state) {
        std::size_t quotes = 0;
        // Each memchr call searches only the bytes left after the last quote found. Stepping past
        // that quote with ++at ensures progress, and the loop ends when memchr returns null. The
        // result is one plain pass over the page as a floor.
        for (const char* at = page.data(); (at = static_cast<const char*>(
                                                std::memchr(at, '"', page.data() + page.size() - at)));
             ++at) {
            ++quotes;
        }
        benchmark::DoNotOptimize(quotes);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * page.size()));
}

}  // namespace

BENCHMARK(BM_Regex_TaobaoImageListOverPage)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Regex_TmallThumbnailsOverPage)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Regex_TaobaoImageListCutFirst)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Memchr_ScanPage)->Unit(benchmark::kMillisecond);
