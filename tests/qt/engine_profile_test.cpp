// The engine of the windows keeps one named profile for all its pages: two profiles on one
// storage name would both write the same cookie and cache files.

#include <gtest/gtest.h>

#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineView>
#include <QWidget>

#include <memory>
#include <vector>

#include "app/qt/browser_module_entry.h"
#include "app/qt/module_library.h"
#include "tests/qt/qt_test_support.h"

namespace qingsun {
namespace {

const auto* const environment = ::testing::AddGlobalTestEnvironment(new testing::QtEnvironment);

TEST(EngineProfile, ThePagesOfTheWindowsShareTheEnginesOneProfile) {
    const ModuleSymbol start = loadModuleSymbol(kBrowserModule, kStartBrowserViews);
    ASSERT_NE(start.function, nullptr) << start.error;
    BrowserSettings settings;
    settings.profileName = "qingsun-profile-test";
    std::unique_ptr<BrowserViews> engine(reinterpret_cast<StartBrowserViews>(start.function)(settings));
    ASSERT_NE(engine, nullptr);

    QWidget boxes[2];
    std::vector<std::unique_ptr<BrowserPage>> pages;
    std::vector<QWebEngineProfile*> profiles;
    for (QWidget& box : boxes) {
        pages.push_back(engine->createView(&box));
        auto* view = box.findChild<QWebEngineView*>();
        ASSERT_NE(view, nullptr);
        ASSERT_NE(view->page(), nullptr);
        profiles.push_back(view->page()->profile());
    }
    EXPECT_EQ(profiles[0], profiles[1]);
    EXPECT_EQ(profiles[0]->storageName().toStdString(), "qingsun-profile-test");
    EXPECT_FALSE(profiles[0]->isOffTheRecord()) << "a named profile keeps its cookies";
    // The pages, with their views, go before the engine that owns the profile.
    pages.clear();
    EXPECT_EQ(boxes[0].findChild<QWebEngineView*>(), nullptr);
    engine.reset();
}

}  // namespace
}  // namespace qingsun
