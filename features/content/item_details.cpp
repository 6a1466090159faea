// Tab 7: an item page's title and main images, shown one at a time and copied to the clipboard.

#include "features/content/handlers.h"
#include "features/content/item_content_state.h"
#include "features/content/item_page.h"
#include "features/content/picture_save.h"
#include "net/fetch_object.h"
#include "settings/config.h"

namespace qingsun {

namespace {

constexpr ControlRef kLinkBox = mainControl("编辑框_网站链接");
constexpr ControlRef kTitleBox = mainControl("编辑框_标题");
constexpr ControlRef kPictureBox = mainControl("图片框1");
constexpr ControlRef kProgress = mainControl("标签3");

void showImage(AppContext& context, const ItemContentState& state) {
    context.controls.setPicture(kPictureBox, state.images[state.currentImage - 1]);
}

// Why a page that did not arrive is empty, in words for the user.
std::string pageProblem(const ObjectResult& page) {
    if (page.status == 0) return "无法打开宝贝页面：服务器没有应答";
    return "无法打开宝贝页面：服务器回答 " + std::to_string(page.status);
}

}  // namespace

void fetchItemDetails(AppContext& context) {
    Controls& controls = context.controls;
    ItemContentState& state = context.states.get<ItemContentState>();
    const ObjectResult page = fetchUrlObject(controls.getText(kLinkBox), {}, context.network);
    const bool pageArrived = page.status >= 200 && page.status <= 299;
    const std::string pageText = pageTextOf(page.body);
    state.setPageText(pageText);

    // The link is read again: it may have been edited while the page was on its way.
    const Marketplace marketplace = marketplaceOf(controls.getText(kLinkBox), context.config.hosts.itemTaobao);
    const std::string title = itemTitle(pageText, marketplace);
    controls.setText(kTitleBox, title);
    const std::vector<std::string> addresses = mainImageAddresses(pageText, marketplace);
    const int count = static_cast<int>(addresses.size());
    if (count > static_cast<int>(state.images.size())) state.images.resize(count);

    controls.setVisible(kProgress, true);
    PictureFailures failures;
    for (int i = 1; i <= count; ++i) {
        // Other clicks may run here, a second fetch among them; slots are reached by number only.
        controls.processEvents();
        controls.setText(kProgress, "正则下载第" + std::to_string(i) + "张图...");
        std::string problem;
        std::optional<FetchedPicture> picture = fetchPicture(context, addresses[i - 1], problem);
        if (!picture) failures.add(std::move(problem));
        if (static_cast<int>(state.images.size()) < i) state.images.resize(i);
        state.images[i - 1] = picture ? std::move(picture->bytes) : Bytes();
        controls.setPicture(kPictureBox, state.images[i - 1]);
    }
    controls.setVisible(kProgress, false);
    state.imageCount = count;
    // A page without images shows none, rather than a picture of the item before.
    state.currentImage = count > 0 ? 1 : 0;
    if (count > 0)
        showImage(context, state);
    else
        controls.setPicture(kPictureBox, {});

    if (!pageArrived)
        controls.showMessage(pageProblem(page), std::nullopt, MessageIcon::Warning);
    else if (title.empty() && count == 0)
        controls.showMessage("页面上没有找到宝贝标题和图片", std::nullopt, MessageIcon::Warning);
    else if (failures)
        controls.showMessage("有" + std::to_string(failures.count) + "张图片没有取到，例如 " + failures.first, std::nullopt,
                             MessageIcon::Warning);
}

void showNextImage(AppContext& context) {
    ItemContentState& state = context.states.get<ItemContentState>();
    if (state.imageCount < 1) return;
    state.currentImage = state.currentImage >= state.imageCount ? 1 : state.currentImage + 1;
    showImage(context, state);
}

void showPreviousImage(AppContext& context) {
    ItemContentState& state = context.states.get<ItemContentState>();
    if (state.imageCount < 1) return;
    state.currentImage = state.currentImage <= 1 ? state.imageCount : state.currentImage - 1;
    showImage(context, state);
}

void copyTitleToClipboard(AppContext& context) {
    // The box's text as it stands, with the user's edits.
    if (!context.controls.setClipboardText(context.controls.getText(kTitleBox)))
        context.controls.showMessage("无法打开剪贴板", std::nullopt, MessageIcon::Warning);
}

void copyPictureToClipboard(AppContext& context) {
    const Bytes picture = context.controls.getPicture(kPictureBox);
    if (picture.empty()) return;  // nothing is shown, so there is nothing to copy
    if (!context.controls.setClipboardPicture(picture))
        context.controls.showMessage("这张图片无法复制到剪贴板", std::nullopt, MessageIcon::Warning);
}

}  // namespace qingsun
