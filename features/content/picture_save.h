#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "ui/context.h"

namespace qingsun {

struct FetchedPicture {
    Bytes bytes;
    std::string contentType;  // as the server declared it; empty when it did not
};

// Fetches a picture; nullopt with the reason in `problem` when no picture came back (no
// answer, with the transfer's reason; an error status; an empty body).
std::optional<FetchedPicture> fetchPicture(const AppContext& context, std::string_view address, std::string& problem);

// Fetches a picture and writes it to `stem` + "." + the extension its bytes or type show,
// replacing a file of that name. The reason when the fetch or the write failed; nothing is
// written then, so no empty file stands for a picture.
std::optional<std::string> savePicture(AppContext& context, std::string_view address, const std::string& stem);

// The pictures of one run that did not arrive: how many, and the first reason, for the user.
struct PictureFailures {
    int count = 0;
    std::string first;

    void add(std::string reason);
    explicit operator bool() const { return count > 0; }
};

}  // namespace qingsun
