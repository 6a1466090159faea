#pragma once

#include <string>
#include <string_view>

namespace qingsun {

// A file or folder name made from text a page chose (an item title), so that it names one
// entry inside its folder and nothing else, on Linux and on Windows alike: "/", "\", the
// characters Windows refuses (<>:"|?*), control characters, bidirectional controls and every
// run of two or more dots become "_"; spaces at either end and dots at the end go; a device
// name Windows reserves (CON, NUL, COM1, "aux.txt" ...) gets a "_" before it; the name is cut
// to what a file system takes. A name that ends up empty is the fallback.
std::string safeName(std::string_view text, std::string_view fallback);

// The extension a fetched picture is saved under, never one a program would run: the kind
// its first bytes show (jpg, png, gif, webp, bmp), else the kind its Content-Type names, else
// a picture extension its address ends in, else "jpg".
std::string pictureExtension(std::string_view bytes, std::string_view contentType, std::string_view address);

}  // namespace qingsun
