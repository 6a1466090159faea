#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace qingsun {

// The page of the embedded browser, as the lookups use it: it loads an address, runs the page's
// own scripts and keeps their cookies. Implemented by the browser-engine module, which the
// program loads the first time a lookup needs a page; everything here is called on the
// user-interface thread.
class BrowserPage {
public:
    virtual ~BrowserPage() = default;

    // Starts loading; the page goes on loading while the caller lets events run.
    virtual void load(std::string_view address) = 0;
    // The named property of the page's document as text, asked through the page's script
    // interface and waited for at most a second; "" when there is no document or no answer.
    virtual std::string readDocumentProperty(std::string_view name) = 0;
};

// Decides whether the engine may load a page whose certificate it does not know: the chain as
// the server sent it (DER, the server's own first) and the host the page was asked of.
using CertificateCheck = std::function<bool(const std::vector<std::string>& derChain, std::string_view host)>;

// What the engine is started with.
struct BrowserSettings {
    // The name of the engine's persistent profile (cookies and cache kept between runs).
    std::string profileName = "qingsun";
    CertificateCheck trustsCertificate;
};

// The engine for a front end without windows of its own (the headless driver and its tests):
// pages without a view, and the event loop the engine needs while a handler waits.
class BrowserEngine {
public:
    virtual ~BrowserEngine() = default;

    virtual std::unique_ptr<BrowserPage> createPage() = 0;
    // Runs the engine's events for that long.
    virtual void runEvents(int milliseconds) = 0;
};

struct BrowserEngineStart {
    std::unique_ptr<BrowserEngine> engine;
    std::string error;  // why there is none
};

using BrowserEngineStarter = std::function<BrowserEngineStart(const BrowserSettings& settings)>;

}  // namespace qingsun
