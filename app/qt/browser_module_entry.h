#pragma once

#include "ui/browser_page.h"

class QWidget;

namespace qingsun {

// What the browser module offers the program. The module alone links the web engine, so a
// start that does no lookup never loads it.
// - A page shown in a view made inside `box` (the windowed program's hidden browser control);
//   the caller owns the page, which takes its view with it.
using CreateBrowserView = BrowserPage* (*)(QWidget* box, const BrowserSettings& settings);
// - The engine for the headless driver: it makes the offscreen Qt application the engine needs
//   when there is none yet, and pages without a view. Null, and the reason in `error`, when it
//   cannot.
using StartBrowserEngine = BrowserEngine* (*)(const BrowserSettings& settings, std::string& error);

inline constexpr char kBrowserModule[] = "qingsun_browser";
inline constexpr char kCreateBrowserView[] = "qingsunCreateBrowserView";
inline constexpr char kStartBrowserEngine[] = "qingsunStartBrowserEngine";

// Loads the module and starts the headless engine through it.
BrowserEngineStart startHeadlessBrowserEngine(const BrowserSettings& settings);

}  // namespace qingsun
