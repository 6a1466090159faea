#pragma once

#include <string>
#include <string_view>

namespace qingsun {

// A file or folder name made from text a page chose (an item title, the end of an image
// address), so that it names one entry inside its folder and nothing else: "/", "\", control
// characters and every run of two or more dots become "_", spaces at either end go, and the
// name is cut to what a file system takes. A name that ends up empty or "." is the fallback.
std::string safeName(std::string_view text, std::string_view fallback);

// The extension for a picture saved from an address: the text after its last ".", made safe
// and kept short; empty when the address has no ".".
std::string safeExtension(std::string_view address);

// The name of picture `number` of a folder: the number filled to three digits, then "." and
// the extension of its address, when it has one ("001.jpg", "1234.png", "002").
std::string pictureFileName(int number, std::string_view address);

}  // namespace qingsun
