// qingsun-double: the marketplace, the reputation service, the maker's site and the IP page on
// loopback, for the sandbox and the tests. See double/README.md.

#include <openssl/rand.h>
#include <signal.h>
#include <unistd.h>

#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <thread>
#include <vector>

#include "double/certificates.h"
#include "double/control_api.h"
#include "double/data_store.h"
#include "double/http_service.h"
#include "double/page_context.h"
#include "double/proxy_service.h"
#include "double/sandbox_layout.h"
#include "double/site_router.h"
#include "double/tcp_listener.h"
#include "double/traffic_log.h"

namespace {

using namespace qingsun::fake;

// Settings from the command line; any option not given keeps these defaults, and stateFolder
// defaults to a "state" folder beside the data folder.
struct Arguments {
    std::filesystem::path configOut;
    std::filesystem::path sitesOut;
    std::filesystem::path stateFolder = std::filesystem::path(QINGSUN_DOUBLE_DATA_DIR).parent_path() / "state";
    int portBase = kDefaultPortBase;
    std::chrono::milliseconds latency{0};
    bool dryRun = false;
    bool watchStdin = false;
};

const char* const kUsage =
    "usage: qingsun-double [--config-out FILE] [--sites-out FILE] [--port-base N] [--state-dir DIR] [--dry-run]\n"
    "                      [--latency-ms N] [--watch-stdin]\n"
    "  Serves the sandbox's services on loopback until ended with SIGTERM or SIGINT; prints \"ready\"\n"
    "  once every port listens. --port-base 0 lets the system pick every port. --dry-run only writes\n"
    "  the configuration for the given ports. --latency-ms N holds every chunk each site receives or\n"
    "  sends for N/2 ms, so that a round trip costs N ms as on a real line. --watch-stdin also ends it\n"
    "  when its standard input closes, so a test that dies leaves no double behind.\n";

// An unknown option, a value-taking option with no value, or a value that is not a whole number in
// range fails the parse, and main prints the usage and returns 2. The port base is capped at 65535
// - 15, so base + 15 is still a valid port.
bool parseArguments(int argc, char** argv, Arguments& arguments) {
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        // A value-taking option given as the last argument falls through to the unknown-option
        // branch.
        const bool hasValue = i + 1 < argc;
        if (option == "--config-out" && hasValue) {
            arguments.configOut = argv[++i];
        } else if (option == "--sites-out" && hasValue) {
            arguments.sitesOut = argv[++i];
        } else if (option == "--state-dir" && hasValue) {
            arguments.stateFolder = argv[++i];
        } else if (option == "--port-base" && hasValue) {
            const std::string_view text = argv[++i];
            const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), arguments.portBase);
            if (error != std::errc() || end != text.data() + text.size() || arguments.portBase < 0 ||
                arguments.portBase > 65535 - 15)
                return false;
        } else if (option == "--latency-ms" && hasValue) {
            const std::string_view text = argv[++i];
            int milliseconds = 0;
            const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), milliseconds);
            if (error != std::errc() || end != text.data() + text.size() || milliseconds < 0 || milliseconds > 60000)
                return false;
            arguments.latency = std::chrono::milliseconds(milliseconds);
        } else if (option == "--watch-stdin") {
            arguments.watchStdin = true;
        } else if (option == "--dry-run") {
            arguments.dryRun = true;
        } else {
            return false;
        }
    }
    return true;
}

// Written under a private name and moved into place, so a reader never sees half a file.
bool writeWhole(const std::filesystem::path& file, const std::string& text) {
    // The draft name carries the process id, so two processes writing the same file use different
    // drafts; the rename then replaces the file in one step.
    const std::filesystem::path draft = file.string() + ".draft-" + std::to_string(getpid());
    {
        std::ofstream out(draft, std::ios::binary | std::ios::trunc);
        out << text;
        // A failed write returns before the rename, so any earlier file stays as it was.
        if (!out) return false;
    }
    std::error_code error;
    std::filesystem::rename(draft, file, error);
    return !error;
}

// 24 lowercase hex characters from 12 random bytes, used below for the session and token cookie
// values.
std::string randomHex() {
    unsigned char bytes[12];
    RAND_bytes(bytes, sizeof bytes);
    std::string hex;
    for (const unsigned char byte : bytes) {
        static constexpr char kDigits[] = "0123456789abcdef";
        hex += kDigits[byte >> 4];
        hex += kDigits[byte & 15];
    }
    return hex;
}

// The last return is reached only for a value outside the enum's five.
SSL_CTX* contextFor(SiteTls tls, const ServerContexts& contexts) {
    switch (tls) {
    case SiteTls::None: return nullptr;
    case SiteTls::Trusted: return contexts.trusted;
    case SiteTls::SelfSigned: return contexts.selfSigned;
    case SiteTls::Expired: return contexts.expired;
    case SiteTls::Mismatched: return contexts.mismatched;
    }
    return nullptr;
}

int fail(const std::string& message) {
    std::cerr << "qingsun-double: " << message << "\n";
    return 1;
}

}  // namespace

// Order: parse the arguments, block the stop signals, then either write the configuration alone
// (dry run) or load the data, make the TLS contexts, open every listener, start serving, write the
// files, print "ready" and wait for a signal.
int main(int argc, char** argv) {
    Arguments arguments;
    if (!parseArguments(argc, argv, arguments)) {
        std::cerr << kUsage;
        return 2;
    }
    // Signals are taken by sigwait below; every thread started from here on inherits the mask.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGTERM);
    sigaddset(&stopSignals, SIGINT);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    // A write to a peer that has gone fails with an error instead of ending the process.
    signal(SIGPIPE, SIG_IGN);

    std::string error;
    if (arguments.dryRun) {
        // A dry run opens no sockets, so it needs fixed ports: each address is the layout's
        // address with base plus offset, and the CA path is stateFolder/ca.pem made absolute.
        if (arguments.portBase == 0 || arguments.configOut.empty()) return fail("--dry-run needs --port-base N and --config-out");
        SiteAddresses sites;
        for (const SiteLayout& site : kSites)
            sites[site.name] = std::string(site.address) + ":" + std::to_string(arguments.portBase + site.offset);
        const std::filesystem::path ca = std::filesystem::absolute(arguments.stateFolder / "ca.pem").lexically_normal();
        return writeWhole(arguments.configOut, sandboxConfigText(sites, ca, arguments.configOut)) ? 0 : fail("cannot write the configuration");
    }

    DataStore data;
    if (!loadDataStore(QINGSUN_DOUBLE_DATA_DIR, data, error)) return fail(error);
    const ServerContexts contexts = makeServerContexts(arguments.stateFolder, error);
    // A null trusted context means the contexts could not be made; error says why.
    if (!contexts.trusted) return fail(error);

    TrafficLog log;
    SiteAddresses sites;
    std::vector<std::pair<const SiteLayout*, std::unique_ptr<TcpListener>>> listeners;
    // Port 0 asks the system for any free port; the one actually bound is read back from the
    // listener below.
    auto portFor = [&](const SiteLayout& site) { return arguments.portBase == 0 ? 0 : arguments.portBase + site.offset; };
    std::unique_ptr<ControlApi> control;
    for (const SiteLayout& site : kSites) {
        int port = 0;
        // The control site is opened through ControlApi instead of a plain listener and is started
        // after every other site serves.
        if (std::string_view(site.name) == "control") {
            control = ControlApi::open(site.address, portFor(site), log, error);
            if (!control) return fail(error);
            port = control->port();
        } else {
            auto listener = TcpListener::open(site.address, portFor(site), error);
            if (!listener) return fail(error);
            port = listener->port();
            listeners.emplace_back(&site, std::move(listener));
        }
        // Each address holds the port actually bound, so a system-picked port reaches the files
        // written below.
        sites[site.name] = std::string(site.address) + ":" + std::to_string(port);
    }

    SearchArrangement search;
    // Cookie values are new on each run. The context refers to data, sites and search, which live
    // until the process exits.
    const PageContext context{data, sites, "qs_sid=" + randomHex(), "qs_token=" + randomHex(), search};
    std::vector<std::unique_ptr<SiteEndpoint>> endpoints;
    for (auto& [site, listener] : listeners) {
        // The proxy site has its own connection code and gets no SiteEndpoint.
        if (std::string_view(site->name) == "proxy") {
            const int port = listener->port();
            listener->serve([&log, port](int socket, std::string peer) { serveProxyConnection(socket, peer, port, log); },
                            arguments.latency);
            continue;
        }
        // Endpoints live on the heap, so the pointer each serve lambda captures stays valid as the
        // vector grows.
        endpoints.push_back(std::make_unique<SiteEndpoint>(SiteEndpoint{site->name, listener->port(), contextFor(site->tls, contexts)}));
        const SiteEndpoint* endpoint = endpoints.back().get();
        listener->serve([endpoint, handler = siteHandler(site->name, context), &log](int socket, std::string peer) {
            serveHttpConnection(socket, peer, *endpoint, handler, log);
        }, arguments.latency);
    }
    control->serve(sites, search);

    // Written only after every listener is serving, so a reader of these files finds the services
    // up.
    if (!arguments.configOut.empty() &&
        !writeWhole(arguments.configOut, sandboxConfigText(sites, contexts.caFile, arguments.configOut)))
        return fail("cannot write " + arguments.configOut.string());
    if (!arguments.sitesOut.empty() && !writeWhole(arguments.sitesOut, siteListText(sites)))
        return fail("cannot write " + arguments.sitesOut.string());
    if (arguments.watchStdin) {
        // Reads until end of file or an error, then exits at once; the thread is detached and
        // never joined.
        std::thread([] {
            char buffer[256];
            while (read(STDIN_FILENO, buffer, sizeof buffer) > 0) {
            }
            _exit(0);
        }).detach();
    }
    // Printed last, after the files are written, so a caller waiting for this line can use them.
    std::printf("ready\n");
    std::fflush(stdout);

    int received = 0;
    // Every thread has the stop signals blocked, so this call is the one that takes them.
    sigwait(&stopSignals, &received);
    std::fflush(nullptr);
    // Connection threads may still be running; ending here skips destructors they might race.
    _exit(0);
}
