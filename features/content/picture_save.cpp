#include "features/content/picture_save.h"

#include "features/content/safe_names.h"
#include "net/fetch_object.h"
#include "net/header_lines.h"
#include "text/text_helpers.h"

namespace qingsun {

namespace {

std::string contentTypeOf(std::string_view headers) {
    std::string type;
    for (std::string_view line : splitHeaderLines(headers))
        if (findText(line, "content-type:", 0, LetterCase::Ignore) == 0) type = headerValue(line);
    return type;
}

}  // namespace

std::optional<FetchedPicture> fetchPicture(const AppContext& context, std::string_view address, std::string& problem) {
    ObjectResult result = fetchUrlObject(address, {}, context.network);
    // The transfer's own words tell a refused certificate, a picture past the size limit, one
    // that never ends and a redirect loop apart; "cannot connect" would hide all of them.
    if (!result.error.empty())
        problem = std::string(address) + "：图片没有取到（" + result.error + "）";
    else if (result.status == 0)
        problem = std::string(address) + "：无法连接";
    else if (result.status < 200 || result.status > 299)
        problem = std::string(address) + "：服务器回答 " + std::to_string(result.status);
    else if (result.body.empty())
        problem = std::string(address) + "：内容为空";
    else
        return FetchedPicture{std::move(result.body), contentTypeOf(result.responseHeaders)};
    return std::nullopt;
}

std::optional<std::string> savePicture(AppContext& context, std::string_view address, const std::string& stem) {
    std::string problem;
    const std::optional<FetchedPicture> picture = fetchPicture(context, address, problem);
    if (!picture) return problem;
    // The address's own ending ("013.sh", "x.lnk") never becomes the extension of the file.
    const std::string path = stem + "." + pictureExtension(picture->bytes, picture->contentType, address);
    if (FileWrite written = context.controls.writeFile(path, picture->bytes); !written) return written.error;
    return std::nullopt;
}

void PictureFailures::add(std::string reason) {
    if (count++ == 0) first = std::move(reason);
}

}  // namespace qingsun
