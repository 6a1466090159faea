#include "app/qt/browser_module_entry.h"

#include "app/qt/module_library.h"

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

}  // namespace qingsun
