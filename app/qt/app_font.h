#pragma once

namespace qingsun {

// Chinese captions need a CJK face: without one chosen, Qt may pick the Japanese face and
// some characters take Japanese shapes. Returns whether the preferred face was found.
bool applyApplicationFont();

}  // namespace qingsun
