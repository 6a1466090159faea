/*
 * Serves the control endpoints with cpp-httplib. open binds the port, and serve registers the
 * handlers and then listens on a detached thread. The handlers hold references to the
 * SearchArrangement, the TrafficLog and this object, so these must outlive the server, which the
 * destructor stops. Recorded requests are turned into JSON by requestsJson, fault parameters
 * become a Fault passed to the log, and search edits go straight to the arrangement.
 */
#include "double/control_api.h"

#include <httplib.h>

#include <charconv>
#include <thread>

#include "data/json_text.h"
#include "text/base64.h"

namespace qingsun::fake {

// Keeps the httplib type inside this file, so the header does not need httplib.
struct ControlApi::Server {
    httplib::Server http;
};

namespace {

// The head's first line becomes request_line, and each later CRLF-terminated line becomes one
// headers string. For "GET / HTTP/1.1\r\nHost: a\r\n\r\n" that gives "GET / HTTP/1.1" and ["Host:
// a", ""], the blank ending line included. Head and body are also sent in base64 so clients see
// the exact bytes.
std::string requestsJson(const std::vector<RecordedRequest>& requests) {
    std::string json = "[";
    for (const RecordedRequest& request : requests) {
        // A size above 1 means something follows "[", so a comma separates objects.
        if (json.size() > 1) json += ",";
        const std::size_t lineEnd = request.head.find("\r\n");
        json += "{\"sequence\":" + std::to_string(request.sequence) +
                ",\"connection\":" + std::to_string(request.connection) + ",\"site\":" + jsonString(request.site) +
                ",\"port\":" + std::to_string(request.port) + ",\"tls\":" + (request.tls ? "true" : "false") +
                ",\"tls_resumed\":" + (request.resumed ? "true" : "false") +
                ",\"request_line\":" + jsonString(request.head.substr(0, lineEnd)) + ",\"headers\":[";
        bool first = true;
        for (std::size_t from = lineEnd + 2; lineEnd != std::string::npos && from < request.head.size();) {
            const std::size_t end = request.head.find("\r\n", from);
            json += (first ? "" : ",") + jsonString(request.head.substr(from, end - from));
            first = false;
            from = end + 2;
        }
        json += "],\"body_length\":" + std::to_string(request.bodyLength) + ",\"head_base64\":\"" +
                base64Encode(request.head) + "\",\"body_base64\":\"" + base64Encode(request.body) + "\"}";
    }
    return json + "]";
}

// Maps a control-port kind name to its fault; an unknown name gives nullopt, which the handler
// answers with 400.
std::optional<FaultKind> kindOf(const std::string& name) {
    if (name == "delay") return FaultKind::Delay;
    if (name == "status") return FaultKind::Status;
    if (name == "body") return FaultKind::Body;
    if (name == "reset") return FaultKind::Reset;
    if (name == "reset_mid_body") return FaultKind::ResetMidBody;
    if (name == "stall_mid_body") return FaultKind::StallMidBody;
    if (name == "stall") return FaultKind::Stall;
    if (name == "garbage") return FaultKind::Garbage;
    if (name == "alerts") return FaultKind::Alerts;
    return std::nullopt;
}

// Absent or unparsable text gives the fallback, since from_chars leaves value untouched on
// failure. Leading digits are taken and the rest ignored, so "12ms" gives 12.
int numberParam(const httplib::Request& request, const char* name, int fallback) {
    if (!request.has_param(name)) return fallback;
    const std::string text = request.get_param_value(name);
    int value = fallback;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

}  // namespace

ControlApi::ControlApi(std::unique_ptr<Server> server, int port, TrafficLog& log)
    : server_(std::move(server)), port_(port), log_(log) {}

ControlApi::~ControlApi() { server_->http.stop(); }

std::unique_ptr<ControlApi> ControlApi::open(const std::string& address, int port, TrafficLog& log, std::string& error) {
    auto server = std::make_unique<Server>();
    // Port 0 asks httplib to choose a free port and returns it; otherwise binding reports only
    // success, and the requested port is kept. A result of 0 or less is failure.
    int bound = port;
    if (port == 0)
        bound = server->http.bind_to_any_port(address);
    else if (!server->http.bind_to_port(address, port))
        bound = -1;
    if (bound <= 0) {
        error = "cannot listen on " + address + ":" + std::to_string(port);
        return nullptr;
    }
    // The constructor is private, so make_unique cannot reach it.
    return std::unique_ptr<ControlApi>(new ControlApi(std::move(server), bound, log));
}

void ControlApi::serve(const SiteAddresses& sites, SearchArrangement& search) {
    sites_ = sites;
    httplib::Server& http = server_->http;
    http.Post("/__double/search/move", [&search](const httplib::Request& request, httplib::Response& response) {
        const std::string item = request.get_param_value("item");
        long long id = 0;
        // An unparsable item leaves id at 0, which the check below rejects.
        std::from_chars(item.data(), item.data() + item.size(), id);
        const int page = numberParam(request, "page", -1);
        const int place = numberParam(request, "place", 0);
        // An item's id ends in its page and place: p·100 + n.
        const int from = static_cast<int>(id % 10000000);
        if (!request.has_param("q") || from <= 100 || page < 0 || (page > 0 && (place < 1 || place > 20))) {
            response.status = 400;
            response.set_content("{\"error\":\"q, an item id, page (0: nowhere) and place 1 to 20 are needed\"}",
                                 "application/json");
            return;
        }
        search.move(request.get_param_value("q"), from, page == 0 ? 0 : page * 100 + place);
        response.set_content("{}", "application/json");
    });
    http.Post("/__double/search/answer", [&search](const httplib::Request& request, httplib::Response& response) {
        const std::string kind = request.get_param_value("kind");
        if (kind != "result" && kind != "login" && kind != "blocked" && kind != "layout") {
            response.status = 400;
            response.set_content("{\"error\":\"kind is result, login, blocked or layout\"}", "application/json");
            return;
        }
        // "result" is stored as an empty string, meaning the normal result page; the other kinds
        // are stored by name.
        search.setAnswer(kind == "result" ? std::string() : kind);
        response.set_content("{}", "application/json");
    });
    http.Delete("/__double/search", [&search](const httplib::Request&, httplib::Response& response) {
        search.reset();
        response.set_content("{}", "application/json");
    });
    http.Get("/__double/requests", [this](const httplib::Request& request, httplib::Response& response) {
        // A missing site parameter is passed as an empty string.
        const std::string site = request.has_param("site") ? request.get_param_value("site") : std::string();
        response.set_content(requestsJson(log_.requests(site)), "application/json");
    });
    http.Delete("/__double/requests", [this](const httplib::Request&, httplib::Response& response) {
        log_.clearRequests();
        response.set_content("{}", "application/json");
    });
    http.Post("/__double/fault", [this](const httplib::Request& request, httplib::Response& response) {
        const auto kind = kindOf(request.get_param_value("kind"));
        if (!kind || !request.has_param("path")) {
            response.status = 400;
            response.set_content("{\"error\":\"path and a known kind are needed\"}", "application/json");
            return;
        }
        // Defaults when a parameter is absent: 0 ms, status 500, times -1. The fault's body is the
        // raw POST body, and contentType keeps its default unless type is given.
        Fault fault;
        fault.path = request.get_param_value("path");
        fault.site = request.has_param("site") ? request.get_param_value("site") : std::string();
        fault.kind = *kind;
        fault.milliseconds = numberParam(request, "ms", 0);
        fault.status = numberParam(request, "status", 500);
        fault.times = numberParam(request, "times", -1);
        fault.body = request.body;
        if (request.has_param("type")) fault.contentType = request.get_param_value("type");
        fault.queryName = request.has_param("when") ? request.get_param_value("when") : std::string();
        fault.queryValue = request.has_param("is") ? request.get_param_value("is") : std::string();
        log_.addFault(std::move(fault));
        response.set_content("{}", "application/json");
    });
    http.Delete("/__double/fault", [this](const httplib::Request&, httplib::Response& response) {
        log_.clearFaults();
        response.set_content("{}", "application/json");
    });
    http.Get("/__double/sites", [this](const httplib::Request&, httplib::Response& response) {
        std::string json = "{";
        // JSON object of site name to address, in the map's order.
        for (const auto& [name, address] : sites_) json += (json.size() > 1 ? "," : "") + jsonString(name) + ":" + jsonString(address);
        response.set_content(json + "}", "application/json");
    });
    // Listening blocks, so it runs on a detached thread. http lives in server_ and is stopped by
    // the destructor.
    std::thread([&http] { http.listen_after_bind(); }).detach();
}

}  // namespace qingsun::fake
