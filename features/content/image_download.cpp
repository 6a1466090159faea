// Tab 7: saving an item's main and description images under the output folder, on a worker.

#include "features/content/handlers.h"
#include "features/content/item_content_state.h"
#include "features/content/item_page.h"
#include "features/content/picture_save.h"
#include "features/content/safe_names.h"
#include "net/fetch_object.h"
#include "settings/config.h"
#include "text/text_helpers.h"

namespace qingsun {

namespace {

constexpr ControlRef kButton = mainControl("按钮_下载图片");
constexpr ControlRef kLinkBox = mainControl("编辑框_网站链接");
constexpr ControlRef kTitleBox = mainControl("编辑框_标题");
constexpr ControlRef kMainProgress = mainControl("标签1");
constexpr ControlRef kDescriptionProgress = mainControl("标签2");
constexpr std::string_view kIdleCaption = "下载图片";
constexpr std::string_view kRunningCaption = "停止下载";
constexpr std::string_view kReminderTitle = "友情提醒";

// The folders of one kind of image: the title folder, made from the title as it reads now (the
// user may edit it during the run), and the folder inside it.
struct ImageFolders {
    std::string title;
    std::string inner;
};

// A title that cannot name a folder as it stands is made safe, and an empty one gives way to
// the item id.
ImageFolders makeItemFolder(Controls& controls, const std::string& base, std::string_view link, std::string_view inner) {
    const std::string itemId = itemIdOf(link).id;
    ImageFolders folders;
    folders.title = base + "/" + safeName(controls.getText(kTitleBox), itemId.empty() ? "未命名" : std::string_view(itemId));
    controls.createFolder(folders.title);
    folders.inner = folders.title + "/" + std::string(inner);
    controls.createFolder(folders.inner);
    return folders;
}

void savePictures(AppContext& context, const std::vector<std::string>& addresses, const std::string& folder,
                  ControlRef label, std::string_view caption, PictureFailures& failures) {
    const int count = static_cast<int>(addresses.size());
    for (int i = 1; i <= count; ++i) {
        context.controls.processEvents();
        context.controls.setText(label, std::string(caption) + std::to_string(i) + "/" + std::to_string(count));
        const std::string& address = addresses[i - 1];
        if (auto problem = savePicture(context, address, folder + "/" + zeroPad(std::to_string(i), 3)))
            failures.add(*std::move(problem));
    }
}

}  // namespace

void downloadItemImages(AppContext& context) {
    Controls& controls = context.controls;
    ItemContentState& state = context.states.get<ItemContentState>();
    const std::string page = state.pageText();
    if (page.empty()) {
        // The run ends here by itself, so the button is ready for the next one.
        controls.setText(kButton, kIdleCaption);
        controls.showMessage("请先获取产品信息！", kReminderTitle, MessageIcon::Warning);
        return;
    }
    const std::string link = controls.getText(kLinkBox);
    const Marketplace marketplace = marketplaceOf(link, context.config.hosts.itemTaobao);
    const std::string base = controls.programDirectory();
    PictureFailures failures;

    const ImageFolders main = makeItemFolder(controls, base, link, "主图");
    savePictures(context, mainImageAddresses(page, marketplace), main.inner, kMainProgress, "主  图：", failures);

    const ImageFolders description = makeItemFolder(controls, base, link, "详细图");
    const std::string descriptionAddress = descriptionPageAddress(page, marketplace);
    const ObjectResult descriptionPage = fetchUrlObject(descriptionAddress, {}, context.network);
    const bool descriptionArrived = descriptionPage.status >= 200 && descriptionPage.status <= 299;
    // The description page takes the item page's place, as the next download will find it.
    const std::string descriptionText = pageTextOf(descriptionPage.body);
    state.setPageText(descriptionText);
    savePictures(context, descriptionImageAddresses(descriptionText, marketplace), description.inner,
                 kDescriptionProgress, "详细图：", failures);

    controls.setText(kButton, kIdleCaption);
    std::string text = "下载完毕！\n图片保存在：" + main.title;
    // The title was edited during the run: the description images went elsewhere.
    if (description.title != main.title) text += "\n详细图保存在：" + description.title;
    if (!descriptionArrived) text += "\n宝贝详情页没有取到：" + descriptionAddress;
    if (failures) text += "\n有" + std::to_string(failures.count) + "张图片没有保存，例如 " + failures.first;
    const bool complete = !failures && descriptionArrived;
    controls.showMessage(text, kReminderTitle, complete ? MessageIcon::Information : MessageIcon::Warning);
}

void toggleImageDownload(AppContext& context) {
    Controls& controls = context.controls;
    ItemContentState& state = context.states.get<ItemContentState>();
    // The caption is the only record of the state; a run that ends by itself restores it.
    if (controls.getText(kButton) == kIdleCaption) {
        controls.setText(kButton, kRunningCaption);
        state.imageDownloadWorker = controls.startWorker("image download", [&context] { downloadItemImages(context); });
    } else {
        controls.setText(kButton, kIdleCaption);
        controls.stopWorker(state.imageDownloadWorker);
    }
}

}  // namespace qingsun
