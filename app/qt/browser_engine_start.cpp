#include "app/qt/browser_module_entry.h"

#include "app/qt/module_library.h"

#include <stdlib.h>
#include <unistd.h>

namespace qingsun {

BrowserEngineStart startHeadlessBrowserEngine(const BrowserSettings& settings) {
    BrowserEngineStart start;
    const ModuleSymbol symbol = loadModuleSymbol(kBrowserModule, kStartBrowserEngine);
    if (!symbol.function) {
        start.error = symbol.error;
        return start;
    }
    start.engine.reset(reinterpret_cast<StartBrowserEngine>(symbol.function)(settings, start.error));
    return start;
}

void setBrowserEnvironment(bool headless) {
    // The engine refuses to start under root with its own sandbox on.
    if (::geteuid() == 0) ::setenv("QTWEBENGINE_DISABLE_SANDBOX", "1", 0);
    // The engine's own log (a certificate it does not know, its graphics set-up) would mix with
    // the program's messages on standard error; what the user needs, the lookup shows.
    ::setenv("QTWEBENGINE_CHROMIUM_FLAGS", "--log-level=3", 0);
    // Offscreen there is no graphics context to share: the engine draws in software.
    if (headless) ::setenv("QT_QUICK_BACKEND", "software", 0);
}

}  // namespace qingsun
