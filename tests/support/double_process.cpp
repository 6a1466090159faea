/*
 * Runs the qingsun-double program as a child process for tests and talks to it. The constructor
 * spawns the program with its output files in a fresh temporary folder and waits for "ready" on
 * its standard output. It then reads the sites file and loads the configuration the double wrote,
 * building the request environment from it. Other methods call the double's control API over plain
 * HTTP with libcurl to read the request log, set or clear faults and steer search answers.
 * DoubleTest keeps one process per test suite and clears its log, faults and search state before
 * each test.
 */
#include "tests/support/double_process.h"

#include <curl/curl.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include <simdjson.h>

#include "text/base64.h"
#include "text/url_codec.h"
#include "settings/request_settings.h"

// The child is spawned with this process's environment.
extern char** environ;

namespace qingsun {

namespace {

// How long the double has to print "ready" before it is killed.
constexpr std::chrono::seconds kStartDeadline{30};

// libcurl's write callback. Returning the full size tells curl every byte was taken; a smaller
// count would abort the transfer.
size_t collect(char* data, size_t size, size_t count, void* user) {
    static_cast<std::string*>(user)->append(data, size * count);
    return size * count;
}

// An unreadable file yields an empty string.
std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Waits for the "ready" line on the double's standard output.
bool waitForReady(int output) {
    // Polls in 100 ms steps so the deadline is checked often. Output is gathered across reads
    // because "ready\n" may arrive in pieces.
    const auto deadline = std::chrono::steady_clock::now() + kStartDeadline;
    std::string seen;
    char buffer[256];
    while (std::chrono::steady_clock::now() < deadline) {
        pollfd watch{output, POLLIN, 0};
        // A poll that timed out or was interrupted just loops to check the deadline again.
        if (poll(&watch, 1, 100) <= 0) continue;
        const ssize_t got = read(output, buffer, sizeof buffer);
        // End of file means the child closed its output or exited, so it will never be ready.
        if (got <= 0) return false;
        seen.append(buffer, static_cast<size_t>(got));
        if (seen.find("ready\n") != std::string::npos) return true;
    }
    return false;
}

}  // namespace

DoubleProcess::DoubleProcess(std::chrono::milliseconds latency) {
    const char* program = std::getenv("QINGSUN_DOUBLE");
    // The QINGSUN_DOUBLE variable wins. Otherwise the built-in path is used, and an empty one
    // fails on the next line.
    if (!program || !*program) program = QINGSUN_DOUBLE_PATH;
    if (!*program) throw std::runtime_error("QINGSUN_DOUBLE names no qingsun-double program");
    std::string pattern = (std::filesystem::temp_directory_path() / "qingsun-double-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder");
    folder_ = pattern;
    configFile_ = folder_ / "sandbox.toml";
    const std::string sitesFile = (folder_ / "sites.txt").string();
    const std::string stateFolder = (folder_ / "state").string();
    const std::string configFile = configFile_.string();
    const std::string latencyMs = std::to_string(latency.count());

    // The double reads our end of the lifeline until it closes, which happens however this
    // process ends, so a crashed test leaves no double behind.
    int pipeEnds[2];
    int lifeline[2];
    // O_CLOEXEC keeps these descriptors out of the child. The dup2 copies made for the child's
    // standard input and output do not keep the flag, so only those two reach it.
    if (pipe2(pipeEnds, O_CLOEXEC) != 0 || pipe2(lifeline, O_CLOEXEC) != 0) throw std::runtime_error("cannot make a pipe");
    lifeline_ = lifeline[1];
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    // The child's standard input is the lifeline's read end, watched through --watch-stdin.
    posix_spawn_file_actions_adddup2(&actions, lifeline[0], STDIN_FILENO);
    const char* arguments[] = {program, "--port-base", "0", "--state-dir", stateFolder.c_str(), "--config-out",
                               configFile.c_str(), "--sites-out", sitesFile.c_str(), "--latency-ms", latencyMs.c_str(),
                               "--watch-stdin", nullptr};
    // posix_spawn returns an error number rather than setting errno; 0 means the child was
    // started.
    const int spawned = posix_spawn(&pid_, program, &actions, nullptr, const_cast<char* const*>(arguments), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent closes the child's ends. Otherwise the output pipe would still have a writer
    // after the child died, and waitForReady could only time out instead of seeing end of file.
    close(pipeEnds[1]);
    close(lifeline[0]);
    // If spawning failed, there is nothing to wait for.
    const bool ready = spawned == 0 && waitForReady(pipeEnds[0]);
    close(pipeEnds[0]);
    if (!ready) {
        // The child is killed and reaped so that no zombie remains.
        if (spawned == 0) kill(pid_, SIGKILL), waitpid(pid_, nullptr, 0);
        pid_ = -1;
        throw std::runtime_error(std::string("qingsun-double did not get ready: ") + program);
    }

    // The sites file is read as whitespace-separated name and address pairs; reading stops at the
    // first incomplete pair.
    std::istringstream lines(readFile(sitesFile));
    std::string name, address;
    while (lines >> name >> address) sites_.emplace_back(name, address);
    // Loaded through the program's own loader, so the tests use the settings the double wrote.
    // Then the request environment is built from them, and any non-empty trust error throws.
    ConfigLoad load = loadConfigFile(configFile_);
    if (!load.config) throw std::runtime_error("the double's configuration does not load: " + load.error);
    config_ = *load.config;
    std::string trustError;
    environment_ = makeRequestEnvironment(config_, trustError);
    if (!trustError.empty()) throw std::runtime_error(trustError);
}

// SIGTERM, then waitpid blocks until the double has exited. The folder is removed with an error
// code, so the destructor never throws.
DoubleProcess::~DoubleProcess() {
    if (pid_ > 0) {
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
    }
    if (lifeline_ >= 0) close(lifeline_);
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
}

std::string DoubleProcess::host(std::string_view site) const {
    // Takes the first site with that name; an unknown name throws.
    for (const auto& [name, address] : sites_)
        if (name == site) return address;
    throw std::runtime_error("the double has no site " + std::string(site));
}

std::string DoubleProcess::url(std::string_view site, std::string_view path) const {
    const bool plain = site == "control" || site == "maker" || site == "ip_lookup" || site == "plain" || site == "proxy";
    return std::string(plain ? "http://" : "https://") + host(site) + std::string(path);
}

std::string DoubleProcess::control(std::string_view method, const std::string& pathAndQuery, const std::string& body) const {
    std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(), curl_easy_cleanup);
    std::string answer;
    const std::string address = "http://" + host("control") + pathAndQuery;
    const std::string verb(method);
    curl_easy_setopt(curl.get(), CURLOPT_URL, address.c_str());
    curl_easy_setopt(curl.get(), CURLOPT_CUSTOMREQUEST, verb.c_str());
    // An empty proxy turns off any proxy, including one set in the environment, so calls reach the
    // local double directly.
    curl_easy_setopt(curl.get(), CURLOPT_PROXY, "");
    curl_easy_setopt(curl.get(), CURLOPT_WRITEFUNCTION, collect);
    curl_easy_setopt(curl.get(), CURLOPT_WRITEDATA, &answer);
    // Sent as plain bytes: as a form, the double's server would refuse a body past 8 KB.
    std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)> head(
        curl_slist_append(nullptr, "Content-Type: application/octet-stream"), curl_slist_free_all);
    // Only POST carries a body; GET and DELETE send none.
    if (verb == "POST") {
        curl_easy_setopt(curl.get(), CURLOPT_POSTFIELDSIZE, static_cast<long>(body.size()));
        curl_easy_setopt(curl.get(), CURLOPT_POSTFIELDS, body.data());
        curl_easy_setopt(curl.get(), CURLOPT_HTTPHEADER, head.get());
    }
    long status = 0;
    // The status is read only after the transfer succeeded. Any answer other than 200 throws, with
    // the double's reply in the message.
    if (curl_easy_perform(curl.get()) != CURLE_OK ||
        (curl_easy_getinfo(curl.get(), CURLINFO_RESPONSE_CODE, &status), status != 200))
        throw std::runtime_error("the double's control API refused " + verb + " " + pathAndQuery + ": " + answer);
    return answer;
}

std::vector<SeenRequest> DoubleProcess::requests(std::string_view site) const {
    const std::string json =
        control("GET", "/__double/requests" + (site.empty() ? std::string() : "?site=" + std::string(site)));
    simdjson::dom::parser parser;
    simdjson::dom::array entries;
    // simdjson reports a failure as a non-zero error code, so a true result here means the text is
    // not a JSON array.
    if (parser.parse(json).get_array().get(entries)) throw std::runtime_error("the double's request log is no JSON list");
    std::vector<SeenRequest> seen;
    for (simdjson::dom::element element : entries) {
        SeenRequest request;
        std::string_view site, head64, body64;
        int64_t port = 0;
        uint64_t connection = 0;
        bool tls = false, resumed = false;
        if (element["connection"].get(connection) || element["site"].get(site) || element["port"].get(port) ||
            element["tls"].get(tls) || element["tls_resumed"].get(resumed) ||
            element["head_base64"].get(head64) || element["body_base64"].get(body64))
            throw std::runtime_error("the double's request log lacks a member");
        request.connection = connection;
        request.resumed = resumed;
        // The string_views point into the parser's document, so they are copied into owned strings
        // here.
        request.site = std::string(site);
        request.port = static_cast<int>(port);
        request.tls = tls;
        const std::string head = base64Decode(head64);
        request.body = base64Decode(body64);
        std::size_t from = 0;
        // Splits the head at each CRLF; the first line is the request line. For "GET /
        // HTTP/1.1\r\nHost: a\r\n" this gives requestLine "GET / HTTP/1.1" and headerLines {"Host:
        // a"}.
        for (std::size_t end; (end = head.find("\r\n", from)) != std::string::npos; from = end + 2) {
            if (from == 0)
                request.requestLine = head.substr(0, end);
            else
                request.headerLines.push_back(head.substr(from, end - from));
        }
        seen.push_back(std::move(request));
    }
    return seen;
}

void DoubleProcess::clearRequests() const { control("DELETE", "/__double/requests"); }

void DoubleProcess::setFault(std::string_view path, std::string_view kind, const FaultOptions& options) const {
    std::string query = "/__double/fault?path=" + urlEncode(path, Charset::Utf8, SafeBytes::Keep) + "&kind=" + std::string(kind);
    // Options left at zero or empty, and a negative `times`, are not sent, so the double applies
    // its own defaults; a `times` of 0 is sent.
    if (!options.site.empty()) query += "&site=" + options.site;
    if (options.milliseconds) query += "&ms=" + std::to_string(options.milliseconds);
    if (options.status) query += "&status=" + std::to_string(options.status);
    if (options.times >= 0) query += "&times=" + std::to_string(options.times);
    if (!options.contentType.empty()) query += "&type=" + urlEncode(options.contentType, Charset::Utf8);
    // The match condition and its value go into the query as given, without encoding.
    if (!options.whenQuery.empty()) query += "&when=" + options.whenQuery + "&is=" + options.is;
    control("POST", query, options.body);
}

void DoubleProcess::clearFaults() const { control("DELETE", "/__double/fault"); }

void DoubleProcess::moveSearchItem(std::string_view keyword, std::string_view itemId, int page, int place) const {
    control("POST", "/__double/search/move?q=" + urlEncode(keyword, Charset::Utf8) + "&item=" + std::string(itemId) +
                        "&page=" + std::to_string(page) + "&place=" + std::to_string(place));
}

void DoubleProcess::setSearchAnswer(std::string_view kind) const {
    control("POST", "/__double/search/answer?kind=" + std::string(kind));
}

void DoubleProcess::resetSearch() const { control("DELETE", "/__double/search"); }

std::unique_ptr<DoubleProcess> DoubleTest::service_;

// One double serves every test in a suite; it is made only if none exists.
void DoubleTest::SetUpTestSuite() {
    if (!service_) service_ = std::make_unique<DoubleProcess>();
}

// Dropping the process stops the double at the end of each suite.
void DoubleTest::TearDownTestSuite() { service_.reset(); }

void DoubleTest::SetUp() {
    // Starts each test with an empty request log, no faults and the default search, so no earlier
    // test shows through.
    service_->clearRequests();
    service_->clearFaults();
    service_->resetSearch();
}

SeenRequest DoubleTest::onlyRequest(std::string_view site) {
    const std::vector<SeenRequest> seen = service_->requests(site);
    EXPECT_EQ(seen.size(), 1u);
    // Expects exactly one request. With none it returns an empty SeenRequest, so the caller's own
    // checks fail instead of reading past the end; with more than one it returns the first.
    return seen.empty() ? SeenRequest{} : seen.front();
}

}  // namespace qingsun
