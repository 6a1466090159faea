#pragma once

#include <functional>

class QWidget;

namespace qingsun {

// Calls `then` once, when the first paint event reaches `window` (before it is painted).
void onFirstPaint(QWidget* window, std::function<void()> then);

}  // namespace qingsun
