// One GET of a 30 KiB search page from the double on loopback, through each request routine and
// through a bare libcurl GET of the same page (a fresh handle each time, as the routines use).
// The double is started here: QINGSUN_DOUBLE names it, else it is looked for beside this build.

#include <benchmark/benchmark.h>
#include <curl/curl.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

#include "net/fetch_inet.h"
#include "net/fetch_object.h"
#include "net/fetch_winhttp.h"
#include "net/trust_store.h"

// Passed to posix_spawn so the double inherits this process's environment.
extern char** environ;

namespace {

using namespace qingsun;

// Starts the double, waits for its ready line, reads the search site's address, and loads the CA
// that it wrote into a trust store.
class RunningDouble {
public:
    RunningDouble() {
        std::filesystem::path program;
        // Without QINGSUN_DOUBLE, the double is looked for two levels up from this executable,
        // under double/qingsun-double, found through /proc/self/exe.
        if (const char* named = std::getenv("QINGSUN_DOUBLE"); named && *named)
            program = named;
        else
            program = std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() / "double/qingsun-double";
        std::string folder = (std::filesystem::temp_directory_path() / "qingsun-bench-XXXXXX").string();
        // mkdtemp replaces the XXXXXX in place, which is why it is given the string's own buffer.
        if (!mkdtemp(folder.data())) throw std::runtime_error("no temporary folder");
        folder_ = folder;
        const std::string sites = (folder_ / "sites.txt").string();
        const std::string state = (folder_ / "state").string();
        // The output pipe becomes the child's stdout. The lifeline's read end becomes its stdin,
        // and the write end is kept open in lifeline_ until the destructor closes it.
        int output[2];
        int lifeline[2];
        // O_CLOEXEC keeps both pipes out of other programs, and dup2 in the child clears that flag
        // on the copies it sets up as stdin and stdout.
        if (pipe2(output, O_CLOEXEC) != 0 || pipe2(lifeline, O_CLOEXEC) != 0) throw std::runtime_error("no pipe");
        lifeline_ = lifeline[1];
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
        posix_spawn_file_actions_adddup2(&actions, lifeline[0], STDIN_FILENO);
        const std::string path = program.string();
        const char* arguments[] = {path.c_str(), "--port-base", "0", "--state-dir", state.c_str(),
                                   "--sites-out", sites.c_str(), "--watch-stdin", nullptr};
        if (posix_spawn(&pid_, path.c_str(), &actions, nullptr, const_cast<char* const*>(arguments), environ) != 0)
            throw std::runtime_error("cannot start " + path);
        posix_spawn_file_actions_destroy(&actions);
        // The parent closes the child's ends so a read returns end-of-file if the child exits
        // before it is ready.
        close(output[1]);
        close(lifeline[0]);
        std::string seen;
        char buffer[64];
        // Output can arrive in pieces, so it is gathered until "ready\n" appears. A read of 0 or
        // an error means the child is gone, and startup fails.
        while (seen.find("ready\n") == std::string::npos) {
            const ssize_t got = read(output[0], buffer, sizeof buffer);
            if (got <= 0) throw std::runtime_error("the double did not get ready");
            seen.append(buffer, static_cast<size_t>(got));
        }
        close(output[0]);
        std::ifstream list(sites);
        std::string name, address;
        // The sites file holds name and address pairs, and only "search" is kept. If it is
        // missing, searchHost_ stays empty and searchUrl has no host.
        while (list >> name >> address)
            if (name == "search") searchHost_ = address;
        // The same CA file serves the bare libcurl GET through CURLOPT_CAINFO and the routines
        // through the loaded trust store.
        caFile_ = (folder_ / "state" / "ca.pem").string();
        environment_.trust = loadTrustStore(caFile_).store;
    }

    // Terminates and reaps the child, then removes the temporary folder. The error_code keeps a
    // failed removal from throwing out of the destructor.
    ~RunningDouble() {
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
        close(lifeline_);
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }

    std::string searchUrl() const {
        return "https://" + searchHost_ + "/search?q=%E8%BF%9E%E8%A1%A3%E8%A3%99&n=20&page=1";
    }
    const std::string& caFile() const { return caFile_; }
    const RequestEnvironment& environment() const { return environment_; }

private:
    pid_t pid_ = -1;
    int lifeline_ = -1;
    std::filesystem::path folder_;
    std::string searchHost_;
    std::string caFile_;
    RequestEnvironment environment_;
};

// A function-local static: the double starts at the first benchmark that needs it and is stopped
// at program exit, and its initialisation is thread-safe.
const RunningDouble& service() {
    static RunningDouble running;
    return running;
}

// libcurl's write callback. Returning size * count tells libcurl that every byte was taken.
size_t collect(char* data, size_t size, size_t count, void* user) {
    static_cast<std::string*>(user)->append(data, size * count);
    return size * count;
}

// Only the last iteration's size is checked, against 28 KiB for a page of about 30 KiB.
void checkPage(benchmark::State& state, std::size_t bytes) {
    if (bytes < 28 * 1024) state.SkipWithError("the search page did not arrive whole");
}

void bareCurlGet(benchmark::State& state) {
    const std::string url = service().searchUrl();
    std::size_t bytes = 0;
    for (auto _ : state) {
        // A fresh handle each iteration, as the routines use, so no connection is reused.
        CURL* curl = curl_easy_init();
        std::string body;
        curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
        curl_easy_setopt(curl, CURLOPT_CAINFO, service().caFile().c_str());
        // An empty proxy turns off any proxy that environment variables would otherwise select.
        curl_easy_setopt(curl, CURLOPT_PROXY, "");
        // CURLOPT_NOSIGNAL keeps libcurl from using signals for its timeouts.
        curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, collect);
        curl_easy_setopt(curl, CURLOPT_WRITEDATA, &body);
        // The result is not checked; a failed GET shows up as a short body at checkPage.
        curl_easy_perform(curl);
        curl_easy_cleanup(curl);
        bytes = body.size();
        benchmark::DoNotOptimize(body);
    }
    checkPage(state, bytes);
}

void fetchWinHttp(benchmark::State& state) {
    const std::string url = service().searchUrl();
    std::size_t bytes = 0;
    for (auto _ : state) {
        // This routine returns its page in `text`, while the other two use `body`.
        WinHttpResult result = fetchUrlWinHttp(url, {}, service().environment());
        bytes = result.text.size();
        benchmark::DoNotOptimize(result);
    }
    checkPage(state, bytes);
}

void fetchObject(benchmark::State& state) {
    const std::string url = service().searchUrl();
    std::size_t bytes = 0;
    for (auto _ : state) {
        ObjectResult result = fetchUrlObject(url, {}, service().environment());
        bytes = result.body.size();
        benchmark::DoNotOptimize(result);
    }
    checkPage(state, bytes);
}

void fetchInet(benchmark::State& state) {
    const std::string url = service().searchUrl();
    std::size_t bytes = 0;
    for (auto _ : state) {
        InetResult result = fetchUrlInet(url, {}, service().environment());
        bytes = result.body.size();
        benchmark::DoNotOptimize(result);
    }
    checkPage(state, bytes);
}

// Each case uses real time in microseconds because the cost is mostly waiting on loopback I/O.
BENCHMARK(bareCurlGet)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(fetchWinHttp)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(fetchObject)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(fetchInet)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace
