#include "net/read_url.h"

#include <curl/curl.h>

#include <memory>

#include "net/worker_stop.h"

namespace qingsun {

namespace {

constexpr size_t kBodyLimit = 64u << 20;

struct Transfer {
    std::string body;
    bool tooLarge = false;
};

size_t collectBody(char* data, size_t size, size_t count, void* user) {
    auto* transfer = static_cast<Transfer*>(user);
    size_t bytes = size * count;
    if (transfer->body.size() + bytes > kBodyLimit) {
        transfer->tooLarge = true;
        return 0;
    }
    transfer->body.append(data, bytes);
    return bytes;
}

int abortWhenStopped(void*, curl_off_t, curl_off_t, curl_off_t, curl_off_t) { return currentWorkerStopped() ? 1 : 0; }

}  // namespace

std::string readUrl(std::string_view address, std::string_view extraCaFile) {
    throwIfWorkerStopped();
    std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(), curl_easy_cleanup);
    if (!curl) return {};
    std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)> headers(nullptr, curl_slist_free_all);
    // Only "Accept: */*": curl's own Host line stays, Pragma/Cache headers are never added.
    headers.reset(curl_slist_append(headers.release(), "Accept: */*"));
    Transfer transfer;
    const std::string url(address);
    const std::string caFile(extraCaFile);
    curl_easy_setopt(curl.get(), CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl.get(), CURLOPT_HTTP_VERSION, CURL_HTTP_VERSION_1_0);
    curl_easy_setopt(curl.get(), CURLOPT_HTTPHEADER, headers.get());
    curl_easy_setopt(curl.get(), CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl.get(), CURLOPT_WRITEFUNCTION, collectBody);
    curl_easy_setopt(curl.get(), CURLOPT_WRITEDATA, &transfer);
    curl_easy_setopt(curl.get(), CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl.get(), CURLOPT_XFERINFOFUNCTION, abortWhenStopped);
    curl_easy_setopt(curl.get(), CURLOPT_NOSIGNAL, 1L);
    // An error page is not the file that was asked for.
    curl_easy_setopt(curl.get(), CURLOPT_FAILONERROR, 1L);
    curl_easy_setopt(curl.get(), CURLOPT_CONNECTTIMEOUT, 30L);
    curl_easy_setopt(curl.get(), CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(curl.get(), CURLOPT_LOW_SPEED_TIME, 60L);
    if (!caFile.empty()) curl_easy_setopt(curl.get(), CURLOPT_CAINFO, caFile.c_str());
    CURLcode result = curl_easy_perform(curl.get());
    throwIfWorkerStopped();
    if (result != CURLE_OK || transfer.tooLarge) return {};
    return std::move(transfer.body);
}

}  // namespace qingsun
