/*
 * Runs the shared controls checks and some Qt-only ones against a QtControls whose main window
 * each test builds in SetUp. Most tests hand the fixture's controls, and sometimes a
 * FrontEndProbe, to expect functions that hold the common checks. The probe supplies the Qt way to
 * pump events, read a popup menu, measure the clipboard's picture and stop the interface thread's
 * wait. The other tests start workers whose control calls are carried to the interface thread.
 * That thread is this test's own, so the tests pump events with pumpUntil rather than block, or a
 * worker's call would never run.
 */
#include <gtest/gtest.h>

#include <QBuffer>
#include <QClipboard>
#include <QDateTimeEdit>
#include <QDialog>
#include <QImage>
#include <QLineEdit>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include <QTreeWidget>

#include "app/qt/picture_box.h"
#include "net/fetch_inet.h"
#include "tests/support/silent_server.h"
#include "settings/config.h"
#include "net/request_environment.h"
#include "app/qt/qt_controls.h"
#include "tests/qt/qt_test_support.h"
#include "tests/support/wait_until.h"

namespace qingsun {
namespace {

using namespace testing;

const auto* const environment = ::testing::AddGlobalTestEnvironment(new QtEnvironment);

// Gives real, decodable PNG bytes for picture tests; pngBytes(40, 30) decodes back to a 40×30
// image.
std::string pngBytes(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes.toStdString();
}

class QtControlsTest : public ::testing::Test {
protected:
    void SetUp() override { controls.createMainWindow(); }

    QtControls controls{OutputPlace{{}, makeTemporaryFolder("program")}};
    // The probe takes, in order, the event pump, a menu capture that pops up the named menu and
    // reads its items, the clipboard picture's size, and a way to stop the interface thread's
    // wait.
    FrontEndProbe probe{pumpUntil,
                        [this](std::string_view menu) { return capturePopup([&] { controls.popupMenu(menu); }); },
                        []() -> std::optional<std::pair<int, int>> {
                            const QImage image = QGuiApplication::clipboard()->image();
                            // An empty clipboard gives nullopt, not a 0×0 size.
                            if (image.isNull()) return std::nullopt;
                            return std::pair{image.width(), image.height()};
                        },
                        [this] {
                            // Clears any earlier stop, so only the coming Esc can set it.
                            controls.clearStop();
                            // Esc comes while the interface thread waits, as a key press would.
                            QTimer::singleShot(0, [this] { QTest::keyClick(controls.window(WindowId::Main)->root, Qt::Key_Escape); });
                        }};
};

TEST_F(QtControlsTest, StartState) {
    expectStartState(controls);
    const BuiltWindow* main = controls.window(WindowId::Main);
    // Starting visibility of these three controls, checked on the Qt widgets themselves.
    EXPECT_TRUE(main->find("bjk4_z7")->isHidden());
    EXPECT_TRUE(main->find("超文本浏览框1")->isHidden());
    EXPECT_FALSE(main->find("获取")->isHidden());
}

TEST_F(QtControlsTest, ListOperations) { expectListOperations(controls); }

TEST_F(QtControlsTest, MenuShowsOnlyVisibleItems) { expectMenuShowsOnlyVisibleItems(controls, probe); }

TEST_F(QtControlsTest, FilesAndFolders) { expectFilesAndFolders(controls); }

TEST_F(QtControlsTest, ClipboardTakesPictures) { expectClipboardTakesPictures(controls, probe); }

TEST_F(QtControlsTest, StoppedWorkerWritesNothing) { expectStoppedWorkerWritesNothing(controls, probe); }

TEST_F(QtControlsTest, StopAbortsRequestInFlight) { expectStopAbortsRequestInFlight(controls, probe); }

TEST_F(QtControlsTest, StopEndsAWorkersWait) { expectStopEndsAWorkersWait(controls, probe); }

TEST_F(QtControlsTest, InterfaceWaitsEndAtUserStop) { expectInterfaceWaitsEndAtUserStop(controls, probe); }

// A request made by a handler waits through the one wait, so the user's stop gives it up at once,
// whichever way it comes; the silent server would otherwise hold it for the whole idle bound.
TEST_F(QtControlsTest, EscOrClosingTheWindowGivesUpAnInterfaceThreadRequest) {
    SilentServer server;
    RequestEnvironment network;
    // Requests made through network now wait through the controls' interface wait, which the
    // user's stop ends.
    controls.routeInterfaceWaits(network);
    QWidget* main = controls.window(WindowId::Main)->root;
    const std::pair<const char*, std::function<void()>> stops[] = {
        {"Esc", [main] { QTest::keyClick(main, Qt::Key_Escape); }},
        {"closing the window", [main] { main->close(); }},
    };
    // Each way of stopping gets its own round; clearStop and show undo what the previous round
    // left, a set stop or a closed window.
    for (const auto& [name, stop] : stops) {
        SCOPED_TRACE(name);
        controls.clearStop();
        main->show();
        // The timer acts only once the server has accepted this round's connection, so the stop
        // lands while the request is in flight and not before it is sent.
        const int before = server.accepted();
        QTimer user;
        QObject::connect(&user, &QTimer::timeout, [&, stop = stop] {
            if (server.accepted() == before) return;
            user.stop();
            stop();
        });
        // Polls every 5 ms, run by the event loop that fetchUrlInet's wait keeps going on this
        // thread.
        user.start(5);
        const InetResult result =
            fetchUrlInet("http://127.0.0.1:" + std::to_string(server.port()) + "/ip", {}, network);
        EXPECT_EQ(result.error, "given up by the caller");
        EXPECT_TRUE(controls.stopRequested());
    }
}

// The box is given a moment with a time of day, as a QDateTimeEdit would keep one.
TEST_F(QtControlsTest, DateBoxYieldsADate) {
    // The callback sets the account report window's date box the way a user's pick would, time of
    // day included.
    expectDateBoxYieldsADate(controls, [this](DateTime picked) {
        auto* box = qobject_cast<QDateTimeEdit*>(controls.window(WindowId::AccountReport)->find("日期框1"));
        ASSERT_NE(box, nullptr);
        box->setDateTime(QDateTime(QDate(picked.year, picked.month, picked.day),
                                   QTime(picked.hour, picked.minute, picked.second)));
    });
}

TEST_F(QtControlsTest, UnknownControlFails) {
    expectUnknownControlFails(controls);
    // A worker that names a control that does not exist must end rather than hang, so
    // waitForWorkers returns true.
    controls.startWorker("typo", [&] { controls.setText(namedControl(WindowId::Main, "获取了"), "x"); });
    EXPECT_TRUE(controls.waitForWorkers(std::chrono::seconds(10))) << "the failure reaches the worker, which ends";
}

// A worker waiting for the interface thread gives up its turn when stopped: it neither needs the
// interface thread to run nor leaves a call behind that would touch its ended frame.
TEST_F(QtControlsTest, AStoppedWorkerNeedsNoTurnOnTheInterfaceThread) {
    // calling: the worker is about to call; ended: its frame has unwound; returned: setText came
    // back.
    std::atomic<bool> calling{false};
    std::atomic<bool> ended{false};
    std::atomic<bool> returned{false};
    const WorkerHandle worker = controls.startWorker("queued", [&] {
        // Mark's destructor runs whether the body returns or is unwound, so ended shows the
        // worker's frame is gone even though setText never returns.
        struct Mark {
            std::atomic<bool>& flag;
            ~Mark() { flag = true; }
        } mark{ended};
        calling = true;
        controls.setText(mainControl("进度"), "never");  // queued: this thread does not pump
        returned = true;
    });
    // The worker is stopped only once its call is on the way, and this thread does not pump
    // meanwhile, so the call is still queued when the stop comes.
    ASSERT_TRUE(waitUntil([&] { return calling.load(); }));
    controls.stopWorker(worker);
    EXPECT_TRUE(waitUntil([&] { return ended.load(); }, std::chrono::seconds(10)));
    // The stop ended the worker inside setText, so the line after it never ran.
    EXPECT_FALSE(returned.load());
    // Runs whatever is waiting now, so a call left in the queue would have changed the text
    // checked below.
    QCoreApplication::processEvents();
    EXPECT_EQ(controls.getText(mainControl("进度")), "") << "the abandoned call did not run";
}

TEST_F(QtControlsTest, AStoppedWorkerWaitingForItsMessageClosesTheBox) {
    std::atomic<bool> returned{false};
    const WorkerHandle worker = controls.startWorker("message", [&] {
        controls.showMessage("采集完成", std::nullopt, MessageIcon::Information);
        returned = true;
    });
    QMessageBox* box = nullptr;
    // The assignment inside the condition keeps the box that became the active modal widget.
    ASSERT_TRUE(pumpUntil([&] { return (box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())); },
                          std::chrono::seconds(10)));
    EXPECT_EQ(box->icon(), QMessageBox::Information);
    controls.stopWorker(worker);
    EXPECT_TRUE(controls.waitForWorkers(std::chrono::seconds(10)));
    EXPECT_FALSE(returned.load());
    EXPECT_TRUE(pumpUntil([] { return QApplication::activeModalWidget() == nullptr; }, std::chrono::seconds(10)))
        << "the box went with its worker";
}

TEST_F(QtControlsTest, WorkerControlCallsRunOnTheInterfaceThread) {
    const ControlRef list = mainControl("超级列表框_评价");
    std::atomic<bool> done{false};
    controls.startWorker("filler", [&] {
        for (int i = 0; i < 200; ++i) {
            // listAddRow returns the new row's index, and its column 1 is then filled.
            int row = controls.listAddRow(list, std::nullopt, std::to_string(i));
            controls.listSetCell(list, row, 1, "评价 " + std::to_string(i));
        }
        done = true;
    });
    // Each of the 400 calls waits for the interface thread, so the worker finishes only because
    // this thread keeps pumping.
    ASSERT_TRUE(pumpUntil([&] { return done.load(); }, std::chrono::seconds(20)));
    EXPECT_EQ(controls.listRowCount(list), 200);
    EXPECT_EQ(controls.listGetCell(list, 199, 1), "评价 199");
}

TEST_F(QtControlsTest, MessageFromWorkerLeavesTheInterfaceRunning) {
    std::atomic<bool> returned{false};
    controls.startWorker("collector", [&] {
        controls.showMessage("采集完成", std::string_view("提示"), MessageIcon::Information);
        returned = true;
    });
    QMessageBox* box = nullptr;
    ASSERT_TRUE(pumpUntil([&] { return (box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())); },
                          std::chrono::seconds(10)));
    EXPECT_EQ(box->text().toStdString(), "采集完成");
    EXPECT_EQ(box->windowTitle().toStdString(), "提示");
    EXPECT_FALSE(returned.load()) << "the worker waits until the box is closed";
    // A control call while the box is open still runs, so the interface thread is not held by the
    // worker's message.
    controls.setText(mainControl("进度"), "still responsive");
    box->accept();
    ASSERT_TRUE(pumpUntil([&] { return returned.load(); }, std::chrono::seconds(10)));
}

TEST_F(QtControlsTest, EntryWindowIsModalAndFreshEachTime) {
    std::vector<std::string> seen;
    // The single shot runs inside the modal window's own event loop. It waits for the dialog,
    // records the account box, types into it and rejects the dialog, which lets openWindow return.
    auto typeAndClose = [&] {
        QTimer::singleShot(0, [&] {
            pumpUntil([] { return QApplication::activeModalWidget() != nullptr; }, std::chrono::seconds(5));
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            seen.push_back(controls.getText({WindowId::AccountReport, "账号输入"}));
            controls.setText({WindowId::AccountReport, "账号输入"}, "骗子123");
            dialog->reject();
        });
        controls.openWindow(WindowId::AccountReport, true);
    };
    typeAndClose();
    typeAndClose();
    // Both openings read an empty box, so the first window's typed text was not kept for the
    // second.
    EXPECT_EQ(seen, (std::vector<std::string>{"", ""}));
    EXPECT_EQ(controls.window(WindowId::AccountReport), nullptr) << "closed windows are gone";
}

TEST_F(QtControlsTest, PicturesDecodeOrClearButKeepTheirBytes) {
    const ControlRef box = mainControl("图片框1");
    auto* picture = static_cast<PictureBox*>(controls.window(WindowId::Main)->find("图片框1"));
    const std::string png = pngBytes(40, 30);
    controls.setPicture(box, png);
    // getPicture returns the bytes as they were given.
    EXPECT_EQ(controls.getPicture(box), png);
    EXPECT_EQ(picture->image().size(), QSize(40, 30));
    // Bytes that do not decode clear the shown image but are still kept and returned unchanged.
    controls.setPicture(box, "<html>404</html>");
    EXPECT_TRUE(picture->image().isNull());
    EXPECT_EQ(controls.getPicture(box), "<html>404</html>");
}

TEST_F(QtControlsTest, RightClickOnARowMakesItCurrentAndShowsTheListsPopup) {
    Config config;
    RequestEnvironment network;
    FeatureStates states;
    AppContext context{controls, config, network, states};
    // With a context attached, a right click on a list opens that list's popup menu.
    controls.attach(context);
    const ControlRef tags = mainControl("超级列表框1");
    for (int i = 0; i < 3; ++i) controls.listAddRow(tags, std::nullopt, std::to_string(i + 1));
    auto* list = qobject_cast<QTreeWidget*>(controls.window(WindowId::Main)->find("超级列表框1"));
    controls.window(WindowId::Main)->root->show();
    // The centre of row 2 in viewport coordinates, the form customContextMenuRequested carries.
    const QPoint onRow2 = list->visualItemRect(list->topLevelItem(2)).center();
    auto items = capturePopup([&] { emit list->customContextMenuRequested(onRow2); });
    EXPECT_EQ(items, std::vector<std::string>{"复制标签"});
    EXPECT_EQ(controls.listCurrentRow(tags), 2);

    auto* keywords = qobject_cast<QTreeWidget*>(controls.window(WindowId::Main)->find("超级列表框关键词1"));
    // A point below the list's rows, on no item.
    items = capturePopup([&] { emit keywords->customContextMenuRequested(QPoint(5, 150)); });
    EXPECT_EQ(items, std::vector<std::string>{"复制关键词"}) << "an empty area still opens the popup";
}

TEST_F(QtControlsTest, WaitWithEventsRunsWaitingEvents) {
    bool ran = false;
    QTimer::singleShot(0, [&] { ran = true; });
    // The zero-delay timer is already queued, yet a wait of 0 does not run it; a wait of 20 ms
    // lets the event loop run it.
    controls.waitWithEvents(0);
    EXPECT_FALSE(ran) << "a wait of 0 returns at once";
    controls.waitWithEvents(20);
    EXPECT_TRUE(ran);
}

}  // namespace
}  // namespace qingsun
