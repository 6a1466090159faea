#pragma once

#include <memory>

#include "ui/browser_page.h"

class QWidget;

namespace qingsun {

// The engine of the windowed program: pages shown in views made inside the program's browser
// controls, all in the engine's one profile. Its pages go before it.
class BrowserViews {
public:
    virtual ~BrowserViews() = default;
    // The caller owns the page, which takes its view with it.
    virtual std::unique_ptr<BrowserPage> createView(QWidget* box) = 0;
};

// What the browser module offers the program. The module alone links the web engine, so a
// start that does no lookup never loads it.
// - The engine for the windows, started in the running application.
using StartBrowserViews = BrowserViews* (*)(const BrowserSettings& settings);
// - The engine for the headless driver: it makes the offscreen Qt application the engine needs
//   when there is none yet, and pages without a view. Null, and the reason in `error`, when it
//   cannot.
using StartBrowserEngine = BrowserEngine* (*)(const BrowserSettings& settings, std::string& error);

inline constexpr char kBrowserModule[] = "qingsun_browser";
inline constexpr char kStartBrowserViews[] = "qingsunStartBrowserViews";
inline constexpr char kStartBrowserEngine[] = "qingsunStartBrowserEngine";

// Loads the module and starts the headless engine through it.
BrowserEngineStart startHeadlessBrowserEngine(const BrowserSettings& settings);

// Sets what the engine reads from the environment when a lookup first starts it. Called at the
// top of main(), before any thread runs: changing the environment while another thread reads it
// is a race. A variable the user set is left as it is. `headless`: the run draws offscreen.
void setBrowserEnvironment(bool headless);

}  // namespace qingsun
