#include "net/http_exchange.h"

#include <curl/curl.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>

#include <algorithm>
#include <memory>
#include <optional>

#include "text/text_helpers.h"
#include "net/connection_cache.h"
#include "net/request_url.h"
#include "net/trust_store.h"
#include "net/worker_stop.h"

namespace qingsun {

namespace {

using Clock = std::chrono::steady_clock;
using EasyHandle = std::unique_ptr<CURL, decltype(&curl_easy_cleanup)>;
using HeaderList = std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)>;

// How often the waiting hook runs, and how long a worker without one may take to notice a stop.
constexpr std::chrono::milliseconds kHookInterval{15};
constexpr std::chrono::milliseconds kStopCheckInterval{50};

struct Transfer {
    std::string head;          // the head being received
    std::string finalHead;     // the last complete head that was not an interim (1xx) answer
    std::string body;
    std::size_t bodyLimit = kBodyLimit;
    bool tooLarge = false;
    std::stop_token stopToken;
    bool stopped = false;
    Clock::time_point lastActivity = Clock::now();
    curl_off_t lastDown = 0;
    curl_off_t lastUp = 0;
    CURL* easy = nullptr;
    std::optional<RequestUrl> uncheckedOrigin;  // where certificates go unchecked, when they do
    bool refusedRedirect = false;
};

bool isInterimHead(const std::string& head) {
    // "HTTP/1.1 100 Continue": the code's first digit sits after the version and one space.
    const std::size_t space = head.find(' ');
    return space != std::string::npos && space + 1 < head.size() && head[space + 1] == '1';
}

size_t onHeader(char* data, size_t size, size_t count, void* user) {
    auto* transfer = static_cast<Transfer*>(user);
    const std::string_view line(data, size * count);
    transfer->lastActivity = Clock::now();
    if (line.starts_with("HTTP/")) {
        transfer->head.clear();   // a redirect's or an interim answer's head is replaced
        transfer->finalHead.clear();
    }
    transfer->head.append(line);
    if (line == "\r\n" || line == "\n") {
        if (!isInterimHead(transfer->head)) transfer->finalHead = transfer->head;
        transfer->head.clear();
    }
    return size * count;
}

size_t onBody(char* data, size_t size, size_t count, void* user) {
    auto* transfer = static_cast<Transfer*>(user);
    const size_t bytes = size * count;
    transfer->lastActivity = Clock::now();
    const size_t room = transfer->bodyLimit - std::min(transfer->bodyLimit, transfer->body.size());
    if (bytes > room) {
        transfer->body.append(data, room);
        transfer->tooLarge = true;
        return 0;  // makes curl end the transfer with a write error
    }
    transfer->body.append(data, bytes);
    return bytes;
}

int onProgress(void* user, curl_off_t, curl_off_t downloaded, curl_off_t, curl_off_t uploaded) {
    auto* transfer = static_cast<Transfer*>(user);
    if (downloaded != transfer->lastDown || uploaded != transfer->lastUp) {
        transfer->lastDown = downloaded;
        transfer->lastUp = uploaded;
        transfer->lastActivity = Clock::now();
    }
    if (transfer->stopToken.stop_requested()) {
        transfer->stopped = true;
        return 1;
    }
    return 0;
}

// Runs before every request curl sends, redirects included. With certificates unchecked, a hop
// to another https host or port would be unchecked too, so it is refused before it is sent.
int onBeforeRequest(void* user, char*, char*, int, int) {
    auto* transfer = static_cast<Transfer*>(user);
    const RequestUrl& origin = *transfer->uncheckedOrigin;
    char* url = nullptr;
    curl_easy_getinfo(transfer->easy, CURLINFO_EFFECTIVE_URL, &url);
    const std::optional<RequestUrl> hop = parseRequestUrl(url ? url : "", {.lowerCaseHost = true});
    if (hop && (!hop->secure || (hop->host == origin.host && hop->port == origin.port))) return CURL_PREREQFUNC_OK;
    transfer->refusedRedirect = true;
    return CURL_PREREQFUNC_ABORT;
}

// Hands the shared trust store to the handshake instead of a store curl would parse anew. Only
// a handshake asks for it, so a plain http:// request never makes it read the system's bundle.
CURLcode installTrustStore(CURL*, void* sslContext, void* user) {
    auto* store = static_cast<X509_STORE*>(static_cast<const TrustStore*>(user)->nativeStore());
    X509_STORE_up_ref(store);
    SSL_CTX_set_cert_store(static_cast<SSL_CTX*>(sslContext), store);
    return CURLE_OK;
}

bool hasHeader(const std::vector<std::string>& lines, std::string_view name) {
    return std::any_of(lines.begin(), lines.end(), [&](const std::string& line) {
        return line.size() > name.size() && line[name.size()] == ':' &&
               findText(line, name, 0, LetterCase::Ignore) == 0;
    });
}

class Setup {
public:
    explicit Setup(CURL* easy) : easy_(easy) {}
    template <typename T>
    void option(CURLoption option, T value) {
        if (ok_ && curl_easy_setopt(easy_, option, value) != CURLE_OK) ok_ = false;
    }
    bool ok() const { return ok_; }

private:
    CURL* easy_;
    bool ok_ = true;
};

bool appendLines(HeaderList& list, const std::vector<std::string>& lines) {
    for (const std::string& line : lines) {
        curl_slist* grown = curl_slist_append(list.get(), line.c_str());
        if (!grown) return false;
        list.release();
        list.reset(grown);
    }
    return true;
}

bool isSendFailure(CURLcode code) {
    switch (code) {
    case CURLE_URL_MALFORMAT:
    case CURLE_COULDNT_RESOLVE_PROXY:
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_CONNECT:
    case CURLE_OPERATION_TIMEDOUT:  // curl's own clock only runs the connect time-out
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SEND_ERROR:
    case CURLE_PROXY:
        return true;
    default:
        return false;
    }
}

ExchangeResponse setupFailure(ExchangeSetup step) {
    ExchangeResponse response;
    response.failure = ExchangeFailure::Setup;
    response.failedSetup = step;
    return response;
}

// What curl is handed for one exchange; the lists must live until the transfer is over.
struct Prepared {
    HeaderList headers{nullptr, curl_slist_free_all};
    HeaderList proxyHeaders{nullptr, curl_slist_free_all};
    std::string proxyUrl;
};

// Sets every option of the exchange on `easy`; the step that failed, if one did.
std::optional<ExchangeSetup> setOptions(CURL* easy, const ExchangeRequest& request, const RequestEnvironment& environment,
                                        ConnectionCache* cache, Transfer& transfer, Prepared& prepared) {
    Setup session(easy);
    session.option(CURLOPT_NOSIGNAL, 1L);
    session.option(CURLOPT_HTTP_VERSION,
                   static_cast<long>(request.http10 ? CURL_HTTP_VERSION_1_0 : CURL_HTTP_VERSION_1_1));
    session.option(CURLOPT_PROTOCOLS_STR, "http,https");
    session.option(CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    session.option(CURLOPT_HEADERFUNCTION, onHeader);
    session.option(CURLOPT_HEADERDATA, &transfer);
    session.option(CURLOPT_WRITEFUNCTION, onBody);
    session.option(CURLOPT_WRITEDATA, &transfer);
    session.option(CURLOPT_NOPROGRESS, 0L);
    session.option(CURLOPT_XFERINFOFUNCTION, onProgress);
    session.option(CURLOPT_XFERINFODATA, &transfer);
    session.option(CURLOPT_SUPPRESS_CONNECT_HEADERS, 1L);
    if (cache) session.option(CURLOPT_SHARE, cache->share());
    // An empty proxy name also keeps curl from taking one from the environment.
    prepared.proxyUrl = request.proxy.empty() ? std::string() : "http://" + request.proxy;
    session.option(CURLOPT_PROXY, prepared.proxyUrl.c_str());
    if (request.verifyCertificates) {
        session.option(CURLOPT_SSL_VERIFYPEER, 1L);
        session.option(CURLOPT_SSL_VERIFYHOST, 2L);
        if (environment.trust) {
            session.option(CURLOPT_CAINFO, static_cast<const char*>(nullptr));
            session.option(CURLOPT_CAPATH, static_cast<const char*>(nullptr));
            session.option(CURLOPT_SSL_CTX_FUNCTION, installTrustStore);
            session.option(CURLOPT_SSL_CTX_DATA, static_cast<const void*>(environment.trust.get()));
        }
    } else {
        session.option(CURLOPT_SSL_VERIFYPEER, 0L);
        session.option(CURLOPT_SSL_VERIFYHOST, 0L);
        session.option(CURLOPT_CAINFO, static_cast<const char*>(nullptr));
        session.option(CURLOPT_CAPATH, static_cast<const char*>(nullptr));
        transfer.uncheckedOrigin = parseRequestUrl(request.url, {.lowerCaseHost = true});
        if (!transfer.uncheckedOrigin) return ExchangeSetup::Connection;
        session.option(CURLOPT_PREREQFUNCTION, onBeforeRequest);
        session.option(CURLOPT_PREREQDATA, &transfer);
    }
    if (!session.ok()) return ExchangeSetup::Session;

    Setup connection(easy);
    connection.option(CURLOPT_URL, request.url.c_str());
    connection.option(CURLOPT_PATH_AS_IS, 1L);  // the caller's path goes out as written
    if (!connection.ok()) return ExchangeSetup::Connection;

    Setup verb(easy);
    const bool hasBody = request.verb == "POST" || (!request.body.empty() && request.verb != "HEAD");
    if (request.verb == "HEAD") {
        verb.option(CURLOPT_NOBODY, 1L);
    } else if (request.verb == "POST") {
        verb.option(CURLOPT_POST, 1L);  // a plain POST, so that a 302/303 turns into a GET
    } else if (request.verb == "GET" && !hasBody) {
        verb.option(CURLOPT_HTTPGET, 1L);
    } else {
        verb.option(CURLOPT_CUSTOMREQUEST, request.verb.c_str());
    }
    if (hasBody) {
        verb.option(CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
        verb.option(CURLOPT_POSTFIELDS, request.body.data());
    }
    if (!verb.ok()) return ExchangeSetup::Request;

    Setup timeouts(easy);
    if (request.connectTimeout)
        timeouts.option(CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(request.connectTimeout->count()));
    if (!timeouts.ok()) return ExchangeSetup::Timeouts;

    Setup credentials(easy);
    if (!request.user.empty() && !request.password.empty()) {
        credentials.option(CURLOPT_HTTPAUTH, static_cast<long>(CURLAUTH_BASIC));
        credentials.option(CURLOPT_USERNAME, request.user.c_str());
        credentials.option(CURLOPT_PASSWORD, request.password.c_str());
    }
    if (!request.proxyUser.empty() && !request.proxyPassword.empty()) {
        credentials.option(CURLOPT_PROXYAUTH, static_cast<long>(CURLAUTH_BASIC));
        credentials.option(CURLOPT_PROXYUSERNAME, request.proxyUser.c_str());
        credentials.option(CURLOPT_PROXYPASSWORD, request.proxyPassword.c_str());
    }
    if (!credentials.ok()) return ExchangeSetup::Credentials;

    Setup redirects(easy);
    redirects.option(CURLOPT_FOLLOWLOCATION, request.followRedirects ? 1L : 0L);
    redirects.option(CURLOPT_MAXREDIRS, request.maxRedirects);
    if (!redirects.ok()) return ExchangeSetup::Redirects;

    // curl would add an Accept, a form Content-Type for any body and an Expect line of its own;
    // an empty "Name:" line removes what the caller's set does not carry.
    std::vector<std::string> suppressed;
    if (!hasHeader(request.headerLines, "Accept")) suppressed.emplace_back("Accept:");
    if (hasBody && !hasHeader(request.headerLines, "Content-Type")) suppressed.emplace_back("Content-Type:");
    suppressed.emplace_back("Expect:");
    Setup headerSetup(easy);
    if (!appendLines(prepared.headers, request.headerLines) || !appendLines(prepared.headers, suppressed) ||
        !appendLines(prepared.proxyHeaders, request.proxyHeaderLines))
        return ExchangeSetup::Headers;
    headerSetup.option(CURLOPT_HTTPHEADER, prepared.headers.get());
    headerSetup.option(CURLOPT_HEADEROPT, static_cast<long>(CURLHEADER_SEPARATE));
    if (prepared.proxyHeaders) headerSetup.option(CURLOPT_PROXYHEADER, prepared.proxyHeaders.get());
    if (!headerSetup.ok()) return ExchangeSetup::Headers;
    return std::nullopt;
}

// How the transfer loop ended, when curl did not end it by itself.
enum class LoopEnd { Finished, Stopped, Cancelled, Idle, Deadline, MultiFailed };

struct LoopResult {
    LoopEnd end = LoopEnd::Finished;
    bool connected = false;
    std::string multiError;  // curl's description when the multi interface itself failed
};

// The time the whole exchange may take: the caller's, or else a minute, and never less than a
// connect and one full silence, so that longer bounds a caller chose still hold.
std::chrono::milliseconds deadlineOf(const ExchangeRequest& request) {
    if (request.deadline) return *request.deadline;
    const auto bounds = request.connectTimeout.value_or(std::chrono::milliseconds(0)) +
                        request.idleTimeout.value_or(std::chrono::milliseconds(0));
    return std::max<std::chrono::milliseconds>(kDefaultDeadline, bounds);
}

// Moves the bytes until curl is done, the worker is stopped, the caller gives up, the line has
// been silent too long or the whole exchange has taken too long.
LoopResult runTransfer(CURLM* multi, CURL* easy, const ExchangeRequest& request, const RequestEnvironment& environment,
                       Transfer& transfer) {
    LoopResult result;
    const Clock::time_point start = Clock::now();
    const Clock::time_point deadline = start + deadlineOf(request);
    Clock::time_point lastHook = start;
    const auto wait = environment.whileWaiting ? kHookInterval : kStopCheckInterval;
    int running = 1;
    while (true) {
        if (const CURLMcode code = curl_multi_perform(multi, &running); code != CURLM_OK) {
            result.end = LoopEnd::MultiFailed;
            result.multiError = std::string("transfer failed: ") + curl_multi_strerror(code);
            return result;
        }
        if (!running) return result;
        if (transfer.stopToken.stop_requested()) {
            transfer.stopped = true;
            result.end = LoopEnd::Stopped;
            return result;
        }
        if (environment.cancelled && environment.cancelled()) {
            result.end = LoopEnd::Cancelled;
            return result;
        }
        const Clock::time_point now = Clock::now();
        if (!result.connected) {
            curl_off_t pretransfer = 0;
            curl_easy_getinfo(easy, CURLINFO_PRETRANSFER_TIME_T, &pretransfer);
            if (pretransfer > 0) {
                result.connected = true;
                transfer.lastActivity = now;
            }
        }
        if (result.connected && request.idleTimeout && now - transfer.lastActivity > *request.idleTimeout) {
            result.end = LoopEnd::Idle;
            return result;
        }
        // The silence bound restarts with every byte; this one does not, so a server that
        // trickles cannot hold the caller for ever.
        if (now >= deadline) {
            result.end = LoopEnd::Deadline;
            return result;
        }
        const auto untilDeadline = std::chrono::ceil<std::chrono::milliseconds>(deadline - now);
        const auto pollFor = std::min<std::chrono::milliseconds>(wait, untilDeadline);
        if (const CURLMcode code = curl_multi_poll(multi, nullptr, 0, static_cast<int>(pollFor.count()), nullptr);
            code != CURLM_OK) {
            result.end = LoopEnd::MultiFailed;
            result.multiError = std::string("waiting for the network failed: ") + curl_multi_strerror(code);
            return result;
        }
        if (environment.whileWaiting && Clock::now() - lastHook >= kHookInterval) {
            environment.whileWaiting();
            lastHook = Clock::now();
        }
    }
}

// Turns what the transfer left behind into the response the routines read.
ExchangeResponse classify(CURL* easy, Transfer& transfer, const LoopResult& loop, CURLcode code) {
    ExchangeResponse response;
    response.headerBlock = std::move(transfer.finalHead);
    response.body = std::move(transfer.body);
    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &response.status);
    long proxyAnswer = 0;
    curl_easy_getinfo(easy, CURLINFO_HTTP_CONNECTCODE, &proxyAnswer);
    const bool gotHead = !response.headerBlock.empty();

    if (loop.end != LoopEnd::Finished) {
        // A line that never opened sent nothing; a caller who gave up is told there was no answer.
        if (gotHead)
            response.failure = ExchangeFailure::BrokenBody;
        else if (!loop.connected && loop.end != LoopEnd::Cancelled)
            response.failure = ExchangeFailure::Send;
        else
            response.failure = ExchangeFailure::NoResponse;
        switch (loop.end) {
        case LoopEnd::Cancelled: response.error = "given up by the caller"; break;
        case LoopEnd::Idle: response.error = "no data within the time-out"; break;
        case LoopEnd::Deadline: response.error = "no whole answer within the deadline"; break;
        case LoopEnd::MultiFailed: response.error = loop.multiError; break;
        case LoopEnd::Finished:
        case LoopEnd::Stopped: break;
        }
    } else if (transfer.refusedRedirect) {
        response = ExchangeResponse();
        response.failure = ExchangeFailure::Send;
        response.error = "redirect to a host whose certificate would go unchecked";
        return response;
    } else if (transfer.tooLarge) {
        response.failure = ExchangeFailure::BodyTooLarge;
        response.error = "body larger than the limit";
    } else if (code != CURLE_OK) {
        response.error = curl_easy_strerror(code);
        if (gotHead)
            response.failure = ExchangeFailure::BrokenBody;
        else if (isSendFailure(code) || proxyAnswer >= 300)
            response.failure = ExchangeFailure::Send;
        else
            response.failure = ExchangeFailure::NoResponse;
    } else if (!gotHead) {
        response.failure = ExchangeFailure::NoResponse;
    }
    if (!gotHead) response.status = 0;
    return response;
}

}  // namespace

ExchangeResponse exchange(const ExchangeRequest& request, const RequestEnvironment& environment) {
    throwIfWorkerStopped();
    if (request.url.size() > kAddressLimit) {
        ExchangeResponse response;
        response.failure = ExchangeFailure::Send;
        response.error = "address longer than the limit";
        return response;
    }

    // A request through a proxy neither takes a kept connection nor leaves its own behind.
    ConnectionCache* const cache = request.proxy.empty() ? environment.connections.get() : nullptr;
    const std::string place = cache ? ConnectionCache::placeOf(request.url, request.verifyCertificates) : std::string();
    MultiHandle multi = cache ? cache->take(place) : MultiHandle(curl_multi_init());
    EasyHandle easy(curl_easy_init(), curl_easy_cleanup);
    if (!multi || !easy) return setupFailure(ExchangeSetup::Session);

    Transfer transfer;
    transfer.bodyLimit = request.bodyLimit;
    transfer.stopToken = currentStopToken();
    transfer.easy = easy.get();
    Prepared prepared;
    if (const auto failed = setOptions(easy.get(), request, environment, cache, transfer, prepared)) return setupFailure(*failed);
    if (curl_multi_add_handle(multi.get(), easy.get()) != CURLM_OK) return setupFailure(ExchangeSetup::Session);

    const LoopResult loop = runTransfer(multi.get(), easy.get(), request, environment, transfer);
    CURLcode code = CURLE_OK;
    int queued = 0;
    while (CURLMsg* message = curl_multi_info_read(multi.get(), &queued)) {
        if (message->msg == CURLMSG_DONE) code = message->data.result;
    }
    curl_multi_remove_handle(multi.get(), easy.get());
    if (transfer.stopped) throw WorkerStopped{};

    ExchangeResponse response = classify(easy.get(), transfer, loop, code);
    // Only a connection whose answer arrived whole is handed on; curl itself closes one the
    // server asked to close.
    if (cache && response.failure == ExchangeFailure::None) {
        const char* finalUrl = nullptr;
        curl_easy_getinfo(easy.get(), CURLINFO_EFFECTIVE_URL, &finalUrl);
        const std::string finalPlace = finalUrl ? ConnectionCache::placeOf(finalUrl, request.verifyCertificates) : "";
        easy.reset();
        if (!finalPlace.empty()) cache->keep(finalPlace, std::move(multi));
    }
    return response;
}

}  // namespace qingsun
