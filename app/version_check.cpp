#include "app/version_check.h"

#include <string>
#include <string_view>

#include "net/fetch_inet.h"
#include "net/read_url.h"
#include "settings/config.h"
#include "text/code_page.h"

namespace qingsun {

namespace {

constexpr std::string_view kAcceptedVersion = "3.0";

}  // namespace

void checkVersionAndShowNotice(AppContext& context) {
    Controls& controls = context.controls;
    const std::string& maker = context.config.hosts.maker;
    if (maker.empty()) return;
    const std::string site = "http://" + maker;

    // The check waits while the window paints, but it must never keep the user from closing
    // it: closing (or Esc) gives up the request in flight, however silent the server is.
    RequestEnvironment network = context.network;
    network.cancelled = [&controls] { return controls.stopRequested(); };

    const std::string body = fetchUrlInet(site + "/yz/bb2.txt", {}, network).body;
    // The file is text up to its first zero byte.
    const std::string_view version = std::string_view(body).substr(0, body.find('\0'));
    if (controls.stopRequested()) {
        // The user left before the site answered: the program ends without a word.
        controls.exitProgram();
        return;
    }
    // Only this exact version may run: no newer or older one, no line break after it.
    if (version != kAcceptedVersion) {
        controls.showMessage("请移步官网下载最新的系统", "朔岚电商学院友情提示");
        controls.openUrl(site + "/forum.php?mod=viewthread&tid=11574&extra=page%3D1");
        controls.exitProgram();
        return;
    }
    // The notice is GBK text; the conversion stops at a zero byte as well.
    controls.setText(mainControl("透明标签_版权"), gbkToUtf8(readUrl(site + "/yz/nr.txt", network)));
}

}  // namespace qingsun
