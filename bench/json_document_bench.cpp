// Reading search answers: the ranking listing's load plus 200 path reads, and a 1 MiB answer,
// each beside simdjson's bare parse of the same bytes.
#include <benchmark/benchmark.h>
#include <simdjson.h>

#include <string>

#include "data/json_document.h"

namespace {

// The ten members the listing reads from each item; across the 20 items of the small answer they
// make 200 path reads per iteration (20 × 10).
const char* const kMembers[] = {"title", "sold", "commentCount", "nick", "isB2c",
                                "originalPrice", "priceWap", "isP4p", "itemNumId", "location"};

// One mobile search item as the marketplace sends it: the members the listing reads among
// the many it does not.
std::string searchItem(int n) {
    // Each item gets its own id, for example n = 2 gives 600000015838, and the same id is repeated
    // in item_id, itemNumId, nid and the picture and item links.
    const std::string id = std::to_string(600000000000 + n * 7919);
    return R"({"item_id":")" + id + R"(","itemNumId":")" + id + R"(","title":"2024夏季新款连衣裙女装气质收腰显瘦碎花长裙)" +
           std::to_string(n) + R"(","sold":")" + std::to_string(1000 + n * 13) +
           R"(","commentCount":")" + std::to_string(300 + n) + R"(","nick":"旗舰店)" + std::to_string(n) +
           R"(","isB2c":")" + (n % 3 ? "1" : "0") + R"(","originalPrice":"299.00","priceWap":")" +
           std::to_string(99 + n) + R"(.00","isP4p":")" + (n % 5 ? "false" : "true") +
           R"(","location":"浙江 杭州","pic_path":"//img.example.com/bao/uploaded/i4/)" + id +
           R"(/O1CN01abcdefghijklmn_!!0-item_pic.jpg","url":"//item.example.com/item.htm?id=)" + id +
           R"(","userId":"2200)" + std::to_string(n) + R"(","act":"1","freight":"0.00","iconList":"tmall,)" +
           R"(baoyou","zkType":"1","auctionTag":"385 587 907 1163 1478 2049 3974 4166 6603 11083 )" +
           R"(25282 28802","shopInfo":{"title":"官方旗舰店","isTmall":true,"credit":18},)" +
           R"("priceColor":[],"nid":")" + id + R"(","ratio":0.85,"volume":)" + std::to_string(900 + n) + "}";
}

// Commas go only before the second and later items, so the listItem array stays valid JSON for any
// count, including zero.
std::string searchAnswer(int items) {
    std::string answer = R"({"totalResults":"4800","totalPage":240,"page":1,"listItem":[)";
    for (int n = 0; n < items; ++n) {
        if (n > 0) answer += ',';
        answer += searchItem(n);
    }
    return answer + R"(],"extraInfo":{"sst":"1","wlsort":"14"}})";
}

// Built once, on the first call, and shared by the listing benchmark and the simdjson one, so both
// read identical bytes.
const std::string& smallAnswer() {
    static const std::string answer = searchAnswer(20);
    return answer;
}

const std::string& largeAnswer() {
    // Grows the item count in steps of 20 until the text reaches 1 MiB (1u << 20 = 1,048,576
    // bytes), then builds that answer once more. Each probe rebuilds the whole string, but all of
    // this runs once, outside any timed loop.
    static const std::string answer = [] {
        int items = 20;
        while (searchAnswer(items).size() < (1u << 20)) items += 20;
        return searchAnswer(items);
    }();
    return answer;
}

void BM_JsonDocument_SearchAnswerListing(benchmark::State& state) {
    const std::string& text = smallAnswer();
    // The paths are built before timing starts, so string concatenation is not measured; for
    // example paths[3][1] is "listItem[3].sold".
    std::string paths[20][std::size(kMembers)];
    for (int k = 0; k < 20; ++k) {
        for (std::size_t m = 0; m < std::size(kMembers); ++m) {
            paths[k][m] = "listItem[" + std::to_string(k) + "]." + kMembers[m];
        }
    }
    qingsun::JsonDocument document;
    for (auto _ : state) {
        // The same document is loaded again on every iteration, so each timed pass covers both the
        // load and the reads that follow it.
        document.load(text);
        const int count = document.countAt("listItem");
        for (int k = 0; k < count; ++k) {
            for (const std::string& path : paths[k]) benchmark::DoNotOptimize(document.textAt(path));
        }
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
    state.counters["bytes"] = static_cast<double>(text.size());
}

void BM_Simdjson_ParseSearchAnswer(benchmark::State& state) {
    const std::string& text = smallAnswer();
    simdjson::dom::parser parser;
    for (auto _ : state) {
        // The third argument lets simdjson copy the text into a padded buffer when the string
        // lacks its required padding, so that copy is part of the timed parse.
        auto result = parser.parse(text.data(), text.size(), true);
        // Keeping the error code alive stops the compiler from dropping the parse as unused.
        benchmark::DoNotOptimize(result.error());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

void BM_JsonDocument_LoadLargeAnswer(benchmark::State& state) {
    const std::string& text = largeAnswer();
    qingsun::JsonDocument document;
    // Only the load is timed here, with no path reads, so it is directly comparable with the bare
    // simdjson parse of the same 1 MiB.
    for (auto _ : state) benchmark::DoNotOptimize(document.load(text));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
    state.counters["bytes"] = static_cast<double>(text.size());
}

void BM_Simdjson_ParseLargeAnswer(benchmark::State& state) {
    const std::string& text = largeAnswer();
    simdjson::dom::parser parser;
    for (auto _ : state) {
        auto result = parser.parse(text.data(), text.size(), true);
        benchmark::DoNotOptimize(result.error());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

}  // namespace

BENCHMARK(BM_JsonDocument_SearchAnswerListing);
BENCHMARK(BM_Simdjson_ParseSearchAnswer);
BENCHMARK(BM_JsonDocument_LoadLargeAnswer);
BENCHMARK(BM_Simdjson_ParseLargeAnswer);
