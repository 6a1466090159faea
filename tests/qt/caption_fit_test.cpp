// Every caption of the three windows measured against its box in the real built windows, at
// the designed size and enlarged, and the windows saved as pictures for a person to look at.

#include <gtest/gtest.h>

#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFontInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QTreeWidget>
#include <QDateEdit>
#include <QCalendarWidget>
#include <QToolButton>

#include "app/qt/app_font.h"
#include "app/qt/app_language.h"
#include "app/qt/qt_controls.h"
#include "tests/qt/caption_fit.h"
#include "tests/qt/qt_test_support.h"

namespace qingsun {
namespace {

using namespace testing;

const auto* const environment = ::testing::AddGlobalTestEnvironment(new QtEnvironment);

std::string joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const auto& line : lines) text += "\n  " + line;
    return text;
}

// Where the pictures go: one folder per device scale, so runs at 100 %, 150 % and 200 % sit side by side.
QString pictureFolder() {
    const QString folder = QString(QINGSUN_BINARY_DIR) + "/screenshots/scale-" +
                           QString::number(QGuiApplication::primaryScreen()->devicePixelRatio());
    QDir().mkpath(folder);
    return folder;
}

class CaptionFit : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        ASSERT_TRUE(applyApplicationFont()) << "install fonts-noto-cjk";
        applyChineseLanguage();
    }

    void SetUp() override { controls.createMainWindow(); }

    // Every page built and shown once, so each control has its real size and font.
    const BuiltWindow& shownMain() {
        const BuiltWindow& main = *controls.window(WindowId::Main);
        main.root->show();
        auto* tabs = qobject_cast<QTabWidget*>(main.find(kTabControl));
        for (int tab = tabs->count() - 1; tab >= 0; --tab) {
            tabs->setCurrentIndex(tab);
            QCoreApplication::processEvents();
        }
        return main;
    }

    void save(const BuiltWindow& window, const QString& name) {
        QCoreApplication::processEvents();
        EXPECT_TRUE(window.root->grab().save(pictureFolder() + "/" + name + ".png"));
    }

    QtControls controls{OutputPlace{{}, makeTemporaryFolder("program")}};
};

TEST_F(CaptionFit, EveryCaptionHoldsInItsBoxAtEverySize) {
    const BuiltWindow& main = shownMain();
    EXPECT_EQ(QFontInfo(main.find("获取")->font()).family().toStdString(), "Noto Sans CJK SC");
    auto* tabs = qobject_cast<QTabWidget*>(main.find(kTabControl));
    const QSize designed = main.root->size();
    EXPECT_EQ(designed, QSize(856, 605));
    // Designed size, a larger window, and one twice as large in both directions.
    for (const QSize size : {designed, QSize(1100, 700), QSize(1712, 1210)}) {
        main.root->resize(size);
        QCoreApplication::processEvents();
        SCOPED_TRACE(std::to_string(size.width()) + "x" + std::to_string(size.height()));
        const auto faults = captionFaults(main);
        EXPECT_TRUE(faults.empty()) << joined(faults);
        for (int tab : {0, 3, 8, 9, 10}) {
            tabs->setCurrentIndex(tab);
            save(main, QString("main-%1x%2-tab%3").arg(size.width()).arg(size.height()).arg(tab, 2, 10, QChar('0')));
        }
    }
    for (WindowId id : {WindowId::AccountReport, WindowId::ShopComplaint}) {
        controls.openWindow(id, false);
        const BuiltWindow& window = *controls.window(id);
        const QSize size = window.root->size();
        for (const QSize enlarged : {size, size * 3 / 2}) {
            window.root->resize(enlarged);
            QCoreApplication::processEvents();
            SCOPED_TRACE(std::string(windowName(id)) + " " + std::to_string(enlarged.width()));
            const auto faults = captionFaults(window);
            EXPECT_TRUE(faults.empty()) << joined(faults);
            save(window, QString("%1-%2").arg(toQString(windowName(id))).arg(enlarged.width()));
        }
        static_cast<QDialog*>(window.root)->reject();
    }
}

// The maker's notice of the double, four lines, shows whole on the video tab.
TEST_F(CaptionFit, TheNoticeShowsWhole) {
    const BuiltWindow& main = shownMain();
    QFile file(QString(QINGSUN_SOURCE_DIR) + "/double/data/notice.txt");
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const std::string notice = file.readAll().toStdString();
    controls.setText(mainControl("透明标签_版权"), notice);
    EXPECT_EQ(controls.getText(mainControl("透明标签_版权")), notice);
    auto* label = qobject_cast<QLabel*>(main.find("透明标签_版权"));
    const QRect box = label->contentsRect();
    const QRect needed = label->fontMetrics().boundingRect(box, Qt::TextWordWrap, label->text());
    EXPECT_LE(needed.height(), box.height()) << needed.height() << " for " << box.height();
    EXPECT_LE(needed.width(), box.width());
}

// Enlarged, the designed layout grows evenly and stays centred: nothing is left in a corner.
TEST_F(CaptionFit, TheLayoutGrowsWithTheWindow) {
    const BuiltWindow& main = shownMain();
    auto* tabs = qobject_cast<QTabWidget*>(main.find(kTabControl));
    auto* list = qobject_cast<QTreeWidget*>(main.find("超级列表框_排名"));
    tabs->setCurrentIndex(0);
    main.root->resize(1712, 1210);
    QCoreApplication::processEvents();
    EXPECT_DOUBLE_EQ(main.scale(), 2.0);
    EXPECT_EQ(tabs->geometry(), QRect(16, 80, 1664, 1040));
    EXPECT_EQ(list->width(), 1616);
    EXPECT_EQ(list->columnWidth(1), 300) << "columns grow with their list";
    EXPECT_EQ(QFontInfo(main.find("获取")->font()).pixelSize(), 24);
    // Wider than tall: the layout grows with the height and stays in the middle.
    main.root->resize(1712, 605);
    QCoreApplication::processEvents();
    EXPECT_DOUBLE_EQ(main.scale(), 1.0);
    EXPECT_EQ(tabs->geometry(), QRect(8 + 428, 40, 832, 520));
    EXPECT_EQ(list->columnWidth(1), 150);
}

// Qt's own texts and the calendar speak Chinese.
TEST_F(CaptionFit, QtsOwnTextsAreChinese) {
    QMessageBox box(QMessageBox::NoIcon, "信息：", "x", QMessageBox::Ok | QMessageBox::Cancel);
    EXPECT_EQ(box.button(QMessageBox::Ok)->text().toStdString(), "确定");
    EXPECT_EQ(box.button(QMessageBox::Cancel)->text().toStdString(), "取消");
    controls.openWindow(WindowId::AccountReport, false);
    auto* date = qobject_cast<QDateEdit*>(controls.window(WindowId::AccountReport)->find("日期框1"));
    ASSERT_NE(date, nullptr);
    date->setDate(QDate(2024, 5, 1));
    QCalendarWidget* calendar = date->calendarWidget();
    EXPECT_EQ(calendar->locale().language(), QLocale::Chinese);
    QStringList shown;
    for (const QToolButton* button : calendar->findChildren<QToolButton*>()) shown << button->text();
    EXPECT_TRUE(shown.contains("五月")) << shown.join(' ').toStdString();
    EXPECT_EQ(calendar->locale().dayName(1, QLocale::ShortFormat).toStdString(), "周一");
    static_cast<QDialog*>(controls.window(WindowId::AccountReport)->root)->reject();
}

}  // namespace
}  // namespace qingsun
