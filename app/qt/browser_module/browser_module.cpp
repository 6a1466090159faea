// The browser module: loaded by the program the first time a lookup needs a page.
#include <QApplication>
#include <QEventLoop>
#include <QTimer>

#include <memory>
#include <type_traits>

#include "app/qt/browser_module/engine_page.h"
#include "app/qt/browser_module_entry.h"

namespace qingsun {
namespace {

// The engine of a run without windows: it owns the offscreen application it had to make.
class HeadlessEngine : public BrowserEngine {
public:
    explicit HeadlessEngine(BrowserSettings settings) : settings_(std::move(settings)) {
        if (QCoreApplication::instance()) return;
        // The engine shares its graphics context with the application, which must know before
        // it is made.
        QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
        // Offscreen there is no graphics context to share: the engine draws in software.
        if (!qEnvironmentVariableIsSet("QT_QUICK_BACKEND")) qputenv("QT_QUICK_BACKEND", "software");
        application_ = std::make_unique<QApplication>(argc_, argv_);
    }

    std::unique_ptr<BrowserPage> createPage() override { return std::make_unique<EnginePage>(settings_, nullptr); }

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
    BrowserSettings settings_;
    char name_[8] = "qingsun";
    char platformOption_[10] = "-platform";
    char platform_[10] = "offscreen";
    int argc_ = 3;
    char* argv_[4] = {name_, platformOption_, platform_, nullptr};
    std::unique_ptr<QApplication> application_;
};

}  // namespace
}  // namespace qingsun

extern "C" Q_DECL_EXPORT qingsun::BrowserPage* qingsunCreateBrowserView(QWidget* box,
                                                                       const qingsun::BrowserSettings& settings) {
    qingsun::prepareEngineStart();
    return new qingsun::EnginePage(settings, box);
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

static_assert(std::is_same_v<decltype(&qingsunCreateBrowserView), qingsun::CreateBrowserView>);
static_assert(std::is_same_v<decltype(&qingsunStartBrowserEngine), qingsun::StartBrowserEngine>);
