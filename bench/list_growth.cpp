// What a row of the search listing costs as the list grows: canned result pages are parsed and
// listed into the in-memory controls' 超级列表框_排名 the way 获取 lists them, up to 1k, 10k and
// 100k rows. The baseline, run on the same pages in the same run, reads the same members and
// keeps each cell as a string in a bare std::vector. Bytes per row are the heap in use after the
// listing (malloc's own count, so its overhead is included) over the rows; pages/s is the rate
// of the last 50 pages before the mark, so a list that slows as it grows shows it there.
// Usage: qingsun-list-growth
// Prints one line per mark with both figures for each side and their ratios.

#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "data/json_document.h"
#include "features/search/result_columns.h"
#include "ui/memory_controls.h"

namespace {

using namespace qingsun;
using Clock = std::chrono::steady_clock;

constexpr int kItemsPerPage = 20;
constexpr int kCannedPages = 50;
constexpr int kRatePages = 50;
constexpr int kRuns = 3;  // the machine is shared: the best of three rates
constexpr ControlRef kList = mainControl("超级列表框_排名");

// Items shaped like the marketplace's: a long title, Chinese shop and place names, numbers.
std::string cannedPage(int page) {
    static const char* const places[] = {"浙江 杭州", "广东 广州", "上海", "江苏 苏州", "福建 泉州"};
    std::string json = "{\"page\":\"" + std::to_string(page) + "\",\"listItem\":[";
    for (int k = 1; k <= kItemsPerPage; ++k) {
        const std::string id = std::to_string(600000000000LL + page * 100LL + k);
        json += k > 1 ? ",{" : "{";
        json += "\"title\":\"半身裙 第" + std::to_string(page) + "页第" + std::to_string(k) +
                "款 夏季新款 高腰显瘦百搭中长款a字裙\",\"sold\":\"" + std::to_string(5000 - k) +
                "\",\"commentCount\":\"" + std::to_string(k * 13) + "\",\"nick\":\"店铺" + std::to_string(k % 7) +
                "号旗舰店\",\"isB2c\":\"" + (k % 2 ? "1" : "0") + "\",\"originalPrice\":\"" + std::to_string(100 + k) +
                ".00\",\"priceWap\":\"" + std::to_string(60 + k) + ".50\",\"itemNumId\":\"" + id +
                "\",\"location\":\"" + places[k % 5] + "\"}";
    }
    return json + "]}";
}

std::size_t heapInUse() {
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

struct Figures {
    double bytesPerRow = 0;
    double pagesPerSecond = 0;
};

// Lists pages of `pages` into `addPage` until `rows` rows are held; `hold` owns what was listed
// and is measured before it is let go.
Figures measure(const std::vector<std::string>& pages, int rows, const std::function<void(JsonDocument&, int)>& addPage,
                const std::function<void()>& release) {
    JsonDocument document;
    document.load(pages[0]);
    const std::size_t before = heapInUse();
    const int pageCount = rows / kItemsPerPage;
    Clock::time_point rateStart = Clock::now();
    for (int page = 0; page < pageCount; ++page) {
        if (page == pageCount - kRatePages) rateStart = Clock::now();
        document.load(pages[page % pages.size()]);
        addPage(document, page);
    }
    const double seconds = std::chrono::duration<double>(Clock::now() - rateStart).count();
    Figures figures{double(heapInUse() - before) / rows, kRatePages / seconds};
    release();
    return figures;
}

Figures listIntoControls(const std::vector<std::string>& pages, int rows) {
    InMemoryControls controls(OutputPlace{});
    return measure(
        pages, rows,
        [&](JsonDocument& document, int page) {
            for (int k = 0; k < kItemsPerPage; ++k)
                addItemRow(controls, kList, page * kItemsPerPage + k + 1, document, itemPath(k), kRankingColumns);
        },
        [&] { controls.listClear(kList); });
}

Figures listIntoVector(const std::vector<std::string>& pages, int rows) {
    std::vector<std::string> cells;
    return measure(
        pages, rows,
        [&](JsonDocument& document, int page) {
            for (int k = 0; k < kItemsPerPage; ++k) {
                const std::string item = itemPath(k);
                cells.push_back(std::to_string(page * kItemsPerPage + k + 1));
                for (const ItemColumn& column : kRankingColumns) cells.push_back(itemMember(document, item, column.member));
            }
        },
        [&] { std::vector<std::string>().swap(cells); });
}

}  // namespace

int main() {
    std::vector<std::string> pages;
    for (int page = 1; page <= kCannedPages; ++page) pages.push_back(cannedPage(page));
    std::printf("%8s %14s %14s %8s %12s %12s %8s\n", "rows", "list B/row", "vector B/row", "ratio", "list pg/s",
                "vector pg/s", "ratio");
    for (const int rows : {1000, 10000, 100000}) {
        Figures baseline, list;
        for (int run = 0; run < kRuns; ++run) {
            const Figures vectorRun = listIntoVector(pages, rows), listRun = listIntoControls(pages, rows);
            baseline = {vectorRun.bytesPerRow, std::max(baseline.pagesPerSecond, vectorRun.pagesPerSecond)};
            list = {listRun.bytesPerRow, std::max(list.pagesPerSecond, listRun.pagesPerSecond)};
        }
        std::printf("%8d %14.0f %14.0f %8.2f %12.0f %12.0f %8.2f\n", rows, list.bytesPerRow, baseline.bytesPerRow,
                    list.bytesPerRow / baseline.bytesPerRow, list.pagesPerSecond, baseline.pagesPerSecond,
                    list.pagesPerSecond / baseline.pagesPerSecond);
    }
}
