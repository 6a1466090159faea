#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "settings/config.h"
#include "net/request_environment.h"

namespace qingsun {

// One request as the double received it.
struct SeenRequest {
    std::uint64_t connection = 0;  // the double's number for the connection that carried it
    std::string site;
    int port = 0;
    bool tls = false;
    bool resumed = false;  // that connection's TLS handshake resumed an earlier session
    std::string requestLine;               // "GET /x HTTP/1.1"
    std::vector<std::string> headerLines;  // in the order sent, without "\r\n"
    std::string body;
};

struct FaultOptions {
    std::string site;  // empty: every site
    int milliseconds = 0;
    int status = 0;
    int times = -1;
    std::string body;  // for kind "body"
    std::string contentType;  // for kind "body"; empty: text/plain
    // Only requests whose query value `whenQuery` is `is` as sent ("page", "2"); empty: every one.
    std::string whenQuery;
    std::string is;
};

// The options of a fault that lasts (delay) or holds (stalls) for a time.
inline FaultOptions lasting(int milliseconds) {
    FaultOptions options;
    options.milliseconds = milliseconds;
    return options;
}

// A running qingsun-double (the one built, or the one $QINGSUN_DOUBLE names) with every port chosen
// by the system, its own state folder and its sandbox configuration loaded. Ended on
// destruction. Throws std::runtime_error when it cannot be started.
class DoubleProcess {
public:
    // A latency above zero makes every round trip to the double's sites take that long.
    explicit DoubleProcess(std::chrono::milliseconds latency = {});
    ~DoubleProcess();
    DoubleProcess(const DoubleProcess&) = delete;
    DoubleProcess& operator=(const DoubleProcess&) = delete;

    const Config& config() const { return config_; }
    const std::filesystem::path& configFile() const { return configFile_; }
    // Trusts the double's authority, as the program does with the sandbox configuration.
    const RequestEnvironment& environment() const { return environment_; }

    // "127.0.0.1:port" of a site ("search", "item_tmall", "proxy", "self_signed", ...).
    std::string host(std::string_view site) const;
    // "https://host:port/path" (or http:// for the sites without TLS).
    std::string url(std::string_view site, std::string_view path) const;

    std::vector<SeenRequest> requests(std::string_view site = {}) const;
    void clearRequests() const;
    // kind: delay, status, body, reset, reset_mid_body, stall_mid_body, stall, garbage, alerts.
    void setFault(std::string_view path, std::string_view kind, const FaultOptions& options = {}) const;
    void clearFaults() const;
    // For keyword 连衣裙 and the like: shows the item at page/place (page 0: nowhere).
    void moveSearchItem(std::string_view keyword, std::string_view itemId, int page, int place) const;
    // "result", "login", "blocked" or "layout".
    void setSearchAnswer(std::string_view kind) const;
    void resetSearch() const;

private:
    std::string control(std::string_view method, const std::string& pathAndQuery, const std::string& body = {}) const;

    pid_t pid_ = -1;
    int lifeline_ = -1;
    std::filesystem::path folder_;
    std::filesystem::path configFile_;
    std::vector<std::pair<std::string, std::string>> sites_;
    Config config_;
    RequestEnvironment environment_;
};

// A test suite sharing one double; each test starts with an empty request log and no faults.
class DoubleTest : public ::testing::Test {
public:
    static void SetUpTestSuite();
    static void TearDownTestSuite();

protected:
    void SetUp() override;
    static const DoubleProcess& service() { return *service_; }
    // The one request a site received since the test began (a failure when there were more).
    static SeenRequest onlyRequest(std::string_view site);

private:
    static std::unique_ptr<DoubleProcess> service_;
};

}  // namespace qingsun
