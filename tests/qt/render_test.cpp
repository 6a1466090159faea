/*
 * Renders each tab of the main window and two entry windows to PNG files under the build folder's
 * screenshots directory, for a person to look at, and checks the font and image sizes along the
 * way. The application font is installed before any window exists. QtControls then builds the main
 * window, and the loop switches tabs one at a time, pumping events before each grab. Each entry
 * window is opened, grabbed and closed in turn, so only one is open at a time.
 */
#include <gtest/gtest.h>

#include <QDialog>
#include <QDir>
#include <QFontInfo>
#include <QFontMetrics>
#include <QPixmap>
#include <QTabWidget>

#include "app/qt/app_font.h"
#include "app/qt/qt_controls.h"
#include "tests/qt/qt_test_support.h"

namespace qingsun {
namespace {

using namespace testing;

const auto* const environment = ::testing::AddGlobalTestEnvironment(new QtEnvironment);

// Renders every tab and both entry windows to PNG files in the build folder, for a person to
// look at, and checks that the Chinese captions are drawn with a face that has the glyphs.
TEST(Render, EveryTabAndEntryWindowToPng) {
    // Without the font, the family check below would fail, so the test stops here with a hint
    // naming the package.
    ASSERT_TRUE(applyApplicationFont()) << "install fonts-noto-cjk";
    const QString folder = QString(QINGSUN_BINARY_DIR) + "/screenshots";
    QDir().mkpath(folder);

    QtControls controls(OutputPlace{{}, makeTemporaryFolder("program")});
    controls.createMainWindow();
    QWidget* main = controls.window(WindowId::Main)->root;
    main->show();
    auto* tabs = qobject_cast<QTabWidget*>(controls.window(WindowId::Main)->find(kTabControl));
    ASSERT_NE(tabs, nullptr);
    ASSERT_EQ(tabs->count(), 13);

    // QFontInfo reports the face actually resolved, not the one asked for, so a silent fallback
    // fails here.
    const QFontInfo used(tabs->font());
    EXPECT_EQ(used.family().toStdString(), "Noto Sans CJK SC");
    EXPECT_TRUE(QFontMetrics(tabs->font()).inFontUcs4(U'隼'));

    for (int tab = 0; tab < tabs->count(); ++tab) {
        tabs->setCurrentIndex(tab);
        // Lets the newly chosen tab lay out and paint before it is grabbed.
        QCoreApplication::processEvents();
        const QImage image = main->grab().toImage();
        EXPECT_EQ(image.size(), QSize(856, 605));
        // Zero-pads the index to two digits, so tab 3 becomes main_tab_03.png and the files sort
        // in tab order.
        EXPECT_TRUE(image.save(folder + QString("/main_tab_%1.png").arg(tab, 2, 10, QChar('0'))));
    }

    for (auto [id, file] : {std::pair{WindowId::AccountReport, "account_report.png"},
                            std::pair{WindowId::ShopComplaint, "shop_complaint.png"}}) {
        controls.openWindow(id, false);
        QWidget* window = controls.window(id)->root;
        QCoreApplication::processEvents();
        const QImage image = window->grab().toImage();
        // Only the width is checked against the window's placement entry.
        EXPECT_EQ(image.width(), windowEntry(id).place.width);
        EXPECT_TRUE(image.save(folder + "/" + file));
        // Closes each entry window before the next opens; the cast relies on each root being a
        // QDialog.
        static_cast<QDialog*>(window)->reject();
    }
}

}  // namespace
}  // namespace qingsun
