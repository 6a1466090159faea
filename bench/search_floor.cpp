// The floor for the search listing: the same pages fetched with bare libcurl and parsed with
// simdjson, nothing else. By default a fresh handle per page, so a new connection each; with
// "keep" one handle for all pages, so one kept connection.
// Usage: qingsun-search-floor URL_BEFORE_PAGE_NUMBER CA_FILE PAGES [keep]
// Prints "items N" and "elapsed-ms T".

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include <curl/curl.h>
#include <simdjson.h>

namespace {

size_t collect(char* data, size_t size, size_t count, void* user) {
    static_cast<std::string*>(user)->append(data, size * count);
    return size * count;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4 || argc > 5 || (argc == 5 && std::string_view(argv[4]) != "keep")) {
        std::fprintf(stderr, "usage: %s URL_BEFORE_PAGE_NUMBER CA_FILE PAGES [keep]\n", argv[0]);
        return 2;
    }
    const std::string prefix = argv[1];
    const char* caFile = argv[2];
    const int pages = std::atoi(argv[3]);
    const bool keep = argc == 5;
    curl_global_init(CURL_GLOBAL_DEFAULT);
    simdjson::dom::parser parser;
    const char* const members[] = {"title", "sold", "commentCount", "nick", "isB2c",
                                   "originalPrice", "priceWap", "itemNumId", "location", "isP4p"};
    std::size_t items = 0, bytes = 0;
    CURL* curl = nullptr;
    const auto start = std::chrono::steady_clock::now();
    for (int page = 1; page <= pages; ++page) {
        std::string body;
        if (!curl) curl = curl_easy_init();
        const std::string url = prefix + std::to_string(page);
        curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
        curl_easy_setopt(curl, CURLOPT_CAINFO, caFile);
        curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, collect);
        curl_easy_setopt(curl, CURLOPT_WRITEDATA, &body);
        const CURLcode code = curl_easy_perform(curl);
        if (!keep) {
            curl_easy_cleanup(curl);
            curl = nullptr;
        }
        if (code != CURLE_OK) {
            std::fprintf(stderr, "page %d: %s\n", page, curl_easy_strerror(code));
            return 1;
        }
        simdjson::dom::element document;
        if (parser.parse(body).get(document)) continue;
        simdjson::dom::array list;
        if (document["listItem"].get(list)) continue;
        for (simdjson::dom::element item : list) {
            for (const char* member : members) {
                std::string_view text;
                if (!item[member].get(text)) bytes += text.size();
            }
            ++items;
        }
    }
    const double elapsed = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    if (curl) curl_easy_cleanup(curl);
    std::printf("items %zu\nfield-bytes %zu\nelapsed-ms %.3f\n", items, bytes, elapsed);
    curl_global_cleanup();
    return 0;
}
