#pragma once

#include <chrono>
#include <mutex>
#include <string>
#include <vector>

#include "ui/controls.h"

namespace qingsun {

// What the two content tabs keep between clicks: the item page and its images for the
// item-details handlers, and the handles of the image download and review workers.
struct ItemContentState {
    // Starts with twenty empty slots and grows for a page that lists more images. Slot i of the
    // page lives at index i - 1; a fetch overwrites slots 1 to n only.
    std::vector<Bytes> images = std::vector<Bytes>(20);
    int imageCount = 0;
    int currentImage = 0;  // 1-based; 0 while there is nothing to show

    WorkerHandle imageDownloadWorker = 0;
    WorkerHandle reviewWorker = 0;

    // The pause before a Tmall review page that came without a page count is asked for
    // again; it doubles with each further try.
    std::chrono::milliseconds firstReviewRetryPause{1000};

    // The last item page fetched; the image download worker reads it and replaces it with
    // the description page from its own thread.
    std::string pageText() const;
    void setPageText(std::string text);

private:
    mutable std::mutex pageMutex_;
    std::string pageText_;
};

}  // namespace qingsun
