// The community listings on loopback, each against a floor measured in the same run: the bare
// client library doing the same connect (GBK), SELECT, fetch and close without the access layer,
// the text conversion or the list. The server is the one $QINGSUN_TEST_DATABASE names
// (bench/community_listing.py starts one).

#include <benchmark/benchmark.h>
#include <mysql.h>

#include <cstdlib>
#include <string>

#include "app/events.h"
#include "app/program.h"
#include "ui/memory_controls.h"

namespace {

using namespace qingsun;

// The database address taken from QINGSUN_TEST_DATABASE.
struct Server {
    std::string host;
    unsigned int port = 0;
};

std::optional<Server> server() {
    const char* address = std::getenv("QINGSUN_TEST_DATABASE");
    if (!address || !*address) return std::nullopt;
    const std::string text = address;
    const std::size_t colon = text.rfind(':');
    if (colon == std::string::npos) return std::nullopt;
    return Server{text.substr(0, colon), static_cast<unsigned int>(std::stoul(text.substr(colon + 1)))};
}

Config communityConfig(const Server& where) {
    Config config;
    config.database.host = where.host;
    config.database.port = static_cast<int>(where.port);
    // For each account, the user, password and database name are the same word, which is also what
    // bareListing passes three times for the same account.
    config.database.mainUser = config.database.mainPassword = config.database.mainName = "qxtpmd";
    config.database.videoUser = config.database.videoPassword = config.database.videoName = "hbrnle";
    return config;
}

// The handler bound to an event, on in-memory windows; a message box means the server is not
// answering as it should.
void runHandler(benchmark::State& state, std::string_view source, EventKind event, int tab, std::string_view list,
                int rows) {
    const std::optional<Server> where = server();
    if (!where) return state.SkipWithError("set QINGSUN_TEST_DATABASE=127.0.0.1:PORT (bench/community_listing.py)");
    bool failed = false;
    // Only the message-box sink is set, and any message it receives marks the run as failed.
    Program<InMemoryControls> program(communityConfig(*where), RequestEnvironment{}, OutputPlace{},
                                      InMemorySinks{[&](std::string_view, std::string_view, MessageIcon) { failed = true; },
                                                    {}, false});
    // A tab of -1 leaves the tabs as they are; the account listing first switches to tab 10.
    if (tab >= 0) program.controls().selectTab(tab);
    // Each iteration runs the whole handler once, so every timing includes a full connect, query
    // and list fill.
    for (auto _ : state) dispatchEvent(program.context(), WindowId::Main, source, event);
    // Checked once after timing: the list must hold exactly the expected rows, 50 or 300, and no
    // message may have appeared.
    if (failed || program.controls().listRowCount(namedControl(WindowId::Main, list)) != rows)
        state.SkipWithError("the listing did not show its rows");
}

// The floor connects, queries, stores, fetches and closes on every iteration, as the handler does,
// but keeps nothing.
void bareListing(benchmark::State& state, const char* user, const char* query, unsigned long long rows) {
    const std::optional<Server> where = server();
    if (!where) return state.SkipWithError("set QINGSUN_TEST_DATABASE=127.0.0.1:PORT (bench/community_listing.py)");
    std::size_t bytes = 0;
    for (auto _ : state) {
        MYSQL* connection = mysql_init(nullptr);
        mysql_options(connection, MYSQL_SET_CHARSET_NAME, "gbk");
        // The user name doubles as the password and the database name.
        if (!mysql_real_connect(connection, where->host.c_str(), user, user, user, where->port, nullptr, 0) ||
            mysql_query(connection, query) != 0) {
            mysql_close(connection);
            return state.SkipWithError("the server did not answer");
        }
        MYSQL_RES* result = mysql_store_result(connection);
        const unsigned int fields = mysql_num_fields(result);
        // Exactly `rows` rows are fetched. If the server returns fewer, cells is null and those
        // rows add no bytes.
        for (unsigned long long row = 0; row < rows; ++row) {
            MYSQL_ROW cells = mysql_fetch_row(result);
            const unsigned long* lengths = mysql_fetch_lengths(result);
            // Summing the lengths keeps the fetched data in use so the loop is not optimized away.
            for (unsigned int field = 0; cells && field < fields; ++field) bytes += lengths[field];
        }
        mysql_free_result(result);
        mysql_close(connection);
    }
    benchmark::DoNotOptimize(bytes);
}

// Each handler is paired with a floor that reads the same row count from the same table account.
void accountListing(benchmark::State& state) {
    runHandler(state, "高级选择夹1", EventKind::TabChanged, 10, "超级列表框云数据", 50);
}
void accountListingFloor(benchmark::State& state) { bareListing(state, "qxtpmd", "SELECT * FROM ysjww LIMIT 50", 50); }
void videoListing(benchmark::State& state) { runHandler(state, "按钮5", EventKind::Click, -1, "超级列表框2", 300); }
void videoListingFloor(benchmark::State& state) { bareListing(state, "hbrnle", "SELECT * FROM sfst", 300); }

// Real time is measured because most of the cost is waiting on the server, and each case runs for
// at least 2 seconds.
BENCHMARK(accountListing)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(accountListingFloor)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(videoListing)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(videoListingFloor)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

}  // namespace
