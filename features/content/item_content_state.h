#pragma once

#include <array>
#include <string>

#include "ui/controls.h"

namespace qingsun {

// The item page state shared by the item-details handlers and the image download worker.
struct ItemContentState {
    std::string pageText;
    std::array<Bytes, 20> images;  // slots 1 to 20 live at indexes 0 to 19
    int imageCount = 0;
    int currentImage = 0;
};

}  // namespace qingsun
