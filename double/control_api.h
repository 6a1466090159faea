#pragma once

#include <memory>
#include <string>

#include "double/sandbox_layout.h"
#include "double/search_arrangement.h"
#include "double/traffic_log.h"

namespace qingsun::fake {

// The double's control port (plain HTTP on loopback):
//   GET    /__double/requests[?site=NAME]  every request recorded, oldest first, as JSON
//   DELETE /__double/requests              forget them
//   POST   /__double/fault?path=P&kind=K[&site=S][&ms=N][&status=N][&times=N][&type=T][&when=NAME&is=VALUE]
//          kinds: delay, status, body (the request body is the answer), reset,
//          reset_mid_body, stall_mid_body, stall, garbage, alerts (the usual page, calling
//          alert() in a loop); with `when`, only the requests whose query value NAME is VALUE
//          as sent (when=page&is=2: the second result page)
//   DELETE /__double/fault                 remove every fault
//   GET    /__double/sites                 {"search":"127.0.0.1:18601", ...}
//   POST   /__double/search/move?q=K&item=ID&page=P&place=N   show the item there (page 0: nowhere)
//   POST   /__double/search/answer?kind=result|login|blocked|layout
//   DELETE /__double/search                the data's own arrangement and result pages again
class ControlApi {
public:
    // Listens on address:port (0: any free port); null with a message when that fails.
    static std::unique_ptr<ControlApi> open(const std::string& address, int port, TrafficLog& log, std::string& error);
    ~ControlApi();

    int port() const { return port_; }
    // Starts answering on a thread of its own, once every site's address is known.
    void serve(const SiteAddresses& sites, SearchArrangement& search);

private:
    struct Server;
    ControlApi(std::unique_ptr<Server> server, int port, TrafficLog& log);
    std::unique_ptr<Server> server_;
    int port_;
    TrafficLog& log_;
    SiteAddresses sites_;
};

}  // namespace qingsun::fake
