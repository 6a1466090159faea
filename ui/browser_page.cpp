#include "ui/browser_page.h"

#include <algorithm>

#include "ui/controls.h"

namespace qingsun {

std::string awaitDocumentRead(Controls& controls, const DocumentRead& read) {
    // Short slices: the answer usually comes within a few milliseconds.
    constexpr std::chrono::milliseconds kSlice{5};
    const auto deadline = std::chrono::steady_clock::now() + kDocumentReadWait;
    while (!read.arrived) {
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0 || !controls.waitBriefly(std::min(left, kSlice))) return {};
    }
    return read.text;
}

}  // namespace qingsun
