// The browser module: loaded by the program the first time a lookup needs a page.
#include <QApplication>
#include <QEventLoop>
#include <QTimer>

#include <memory>
#include <optional>
#include <type_traits>

#include "app/qt/browser_module/engine_page.h"
#include "app/qt/browser_module_entry.h"

namespace qingsun {
namespace {

// The engine of a run without windows: it owns the offscreen application it had to make.
class HeadlessEngine : public BrowserEngine {
public:
    explicit HeadlessEngine(BrowserSettings settings) {
        if (!QCoreApplication::instance()) {
            // The engine shares its graphics context with the application, which must know
            // before it is made.
            QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
            application_ = std::make_unique<QApplication>(argc_, argv_);
        }
        profile_.emplace(std::move(settings));
    }

    std::unique_ptr<BrowserPage> createPage() override { return profile_->createPage(nullptr); }

    void runEvents(int milliseconds) override {
        if (milliseconds <= 0) {
            QCoreApplication::processEvents();
            return;
        }
        QEventLoop loop;
        QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
        loop.exec();
    }

private:
    char name_[8] = "qingsun";
    char platformOption_[10] = "-platform";
    char platform_[10] = "offscreen";
    int argc_ = 3;
    char* argv_[4] = {name_, platformOption_, platform_, nullptr};
    std::unique_ptr<QApplication> application_;
    // Made once the application exists, and gone before it.
    std::optional<EngineProfile> profile_;
};

class WindowEngine : public BrowserViews {
public:
    explicit WindowEngine(BrowserSettings settings) : profile_(std::move(settings)) {}

    std::unique_ptr<BrowserPage> createView(QWidget* box) override { return profile_.createPage(box); }

private:
    EngineProfile profile_;
};

}  // namespace
}  // namespace qingsun

extern "C" Q_DECL_EXPORT qingsun::BrowserViews* qingsunStartBrowserViews(const qingsun::BrowserSettings& settings) {
    qingsun::prepareEngineStart();
    return new qingsun::WindowEngine(settings);
}

extern "C" Q_DECL_EXPORT qingsun::BrowserEngine* qingsunStartBrowserEngine(const qingsun::BrowserSettings& settings,
                                                                          std::string& error) {
    qingsun::prepareEngineStart();
    if (QCoreApplication::instance() && !qobject_cast<QApplication*>(QCoreApplication::instance())) {
        error = "the running application has no widgets";
        return nullptr;
    }
    return new qingsun::HeadlessEngine(settings);
}

static_assert(std::is_same_v<decltype(&qingsunStartBrowserViews), qingsun::StartBrowserViews>);
static_assert(std::is_same_v<decltype(&qingsunStartBrowserEngine), qingsun::StartBrowserEngine>);
