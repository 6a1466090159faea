// Input that waits in the queue when the program begins to end is dropped: it runs no handler,
// starts no worker and types nothing.

#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>

#include "app/qt/main_window_start.h"
#include "tests/qt/qt_test_support.h"
#include "tests/qt/qt_program_test.h"

namespace qingsun {
namespace {

using namespace testing;

const auto* const environment = ::testing::AddGlobalTestEnvironment(new QtEnvironment);

class QtShutdownTest : public QtProgramTest {
protected:
    void SetUp() override {
        QtProgramTest::SetUp();
        startMainWindow(program);
        controls.window(WindowId::Main)->root->show();
    }

    template <typename Widget>
    Widget* find(const char* name) {
        return qobject_cast<Widget*>(controls.window(WindowId::Main)->find(name));
    }
};

void postClick(QWidget* target) {
    const QPointF centre = QRectF(target->rect()).center();
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease})
        QCoreApplication::postEvent(target, new QMouseEvent(type, centre, target->mapToGlobal(centre), Qt::LeftButton,
                                                            type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                                                            Qt::NoModifier));
}

void postKey(QWidget* target, Qt::Key key, const QString& text) {
    for (QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease})
        QCoreApplication::postEvent(target, new QKeyEvent(type, key, Qt::NoModifier, text));
}

// The review collection's click would start a worker after every worker had been stopped; the
// program would wait for it and then abort, naming it.
TEST_F(QtShutdownTest, AClickQueuedBeforeShutdownRunsNoHandlerAndStartsNoWorker) {
    controls.setText(mainControl("编辑框_产品地址"), service().url("item_taobao", "/item.htm?id=520000000006"));
    auto* button = find<QPushButton>("按钮_开始采集");
    auto* keyword = find<QLineEdit>("编辑框_关键词");
    ASSERT_NE(button, nullptr);
    ASSERT_NE(keyword, nullptr);
    keyword->setFocus();
    postKey(keyword, Qt::Key_A, "a");
    postClick(button);

    controls.endWorkers();
    QCoreApplication::processEvents();

    EXPECT_EQ(button->text().toStdString(), "开始采集") << "the click's handler ran";
    EXPECT_EQ(keyword->text().toStdString(), "") << "typing went through during shutdown";
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(controls.startWorker("late", [] {}), 0u) << "a worker started once shutdown had begun";
}

}  // namespace
}  // namespace qingsun
