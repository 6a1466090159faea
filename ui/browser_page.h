#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace qingsun {

class Controls;

// A property of the page's document asked of the page's script; the answer fills it later, on
// the user-interface thread, while that thread runs its events.
struct DocumentRead {
    bool arrived = false;
    std::string text;  // "" for a property that is missing or null
};

// The page of the embedded browser, as the lookups use it: it loads an address, runs the page's
// own scripts and keeps their cookies. Implemented by the browser-engine module, which the
// program loads the first time a lookup needs a page; everything here is called on the
// user-interface thread.
class BrowserPage {
public:
    virtual ~BrowserPage() = default;

    // Starts loading; the page goes on loading while the caller lets events run.
    virtual void load(std::string_view address) = 0;
    // Asks the page's script interface for the named property of its document and returns at
    // once. A name that is not a plain property name gets an answer of "" straight away.
    virtual std::shared_ptr<const DocumentRead> startDocumentRead(std::string_view name) = 0;
};

// How long a property read is waited for.
inline constexpr std::chrono::milliseconds kDocumentReadWait{1000};

// Waits for the answer through the controls' one wait, so that the window keeps painting, input
// is held and Esc or closing the window ends it; "" when no answer came within the time or the
// user stopped the wait. Interface thread only.
std::string awaitDocumentRead(Controls& controls, const DocumentRead& read);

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
