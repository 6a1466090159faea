/*
 * The mutex lets the download worker and interface thread read and replace the page text.
 */
#include "features/content/item_content_state.h"

namespace qingsun {

std::string ItemContentState::pageText() const {
    std::lock_guard lock(pageMutex_);
    return pageText_;
}

void ItemContentState::setPageText(std::string text) {
    std::lock_guard lock(pageMutex_);
    pageText_ = std::move(text);
}

}  // namespace qingsun
