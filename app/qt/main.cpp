#include <QApplication>
#include <QImageReader>
#include <QMessageBox>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <memory>
#include <utility>

#include "app/command_line_answers.h"
#include "app/events.h"
#include "app/headless/driver.h"
#include "app/headless/stop_signals.h"
#include "app/program.h"
#include "app/program_options.h"
#include "app/qt/app_font.h"
#include "app/qt/app_language.h"
#include "app/qt/browser_module_entry.h"
#include "app/qt/first_paint.h"
#include "app/qt/main_window_start.h"
#include "app/qt/platform_check.h"
#include "app/qt/qt_controls.h"
#include "app/qt/startup_probe.h"
#include "app/qt/toolkit_arguments.h"
#include "app/track_command.h"
#include "settings/config_print.h"
#include "settings/escaped_text.h"
#include "settings/program_config.h"
#include "settings/request_settings.h"
#include "ui/host_files.h"
#include "ui/memory_controls.h"

namespace qingsun {
namespace {

std::optional<PictureSize> probePicture(const Bytes& bytes) {
    QImage image = QImage::fromData(reinterpret_cast<const uchar*>(bytes.data()), static_cast<int>(bytes.size()));
    if (image.isNull()) return std::nullopt;
    return PictureSize{image.width(), image.height()};
}

OutputPlace outputPlace(const Config& config) { return {config.output.dir, runningProgramFolder()}; }

int runHeadless(const ProgramOptions& options, Config config, RequestEnvironment network) {
    // Declared before the program, so that its threads start with the signals blocked; its stop
    // reaches the controls through this pointer, set once they exist.
    std::atomic<InMemoryControls*> stopTarget{nullptr};
    const StopSignals stopSignals([&stopTarget] {
        if (InMemoryControls* controls = stopTarget.load()) controls->requestStop();
    });
    InMemoryControls::Sinks sinks{
        [](std::string_view title, std::string_view text, MessageIcon) {
            // One line per message: line breaks and controls in the text are escaped.
            std::cerr << escapedText(title) << '\t' << escapedText(text) << std::endl;
        },
        [](std::string_view address) { std::cerr << "open\t" << escapedText(address) << std::endl; },
        true};
    const OutputPlace output = outputPlace(config);
    Program<InMemoryControls> program(std::move(config), std::move(network), output, sinks, probePicture);
    stopTarget = &program.controls();
    // The same engine as the windows, offscreen, started by the first lookup that needs a page.
    program.controls().setBrowserEngine(startHeadlessBrowserEngine);
    program.controls().routeInterfaceWaits(program.network());
    dispatchEvent(program.context(), WindowId::Main, "", EventKind::Created);
    if (auto code = program.controls().exitRequested()) return *code;
    HeadlessDriver driver(program.controls(), program.context(), std::cout, std::cerr);
    driver.setStopSignals(stopSignals);
    const int status = driver.run(options.rest);
    stopTarget = nullptr;
    return status;
}

// A program started from the desktop has nobody reading its standard error.
void showConfigurationError(ToolkitArguments& arguments, const std::string& error) {
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY") && !std::getenv("QT_QPA_PLATFORM")) return;
    QApplication application(arguments.count(), arguments.words());
    QMessageBox::critical(nullptr, "qingsun", QString::fromStdString(error));
}

int runWindows(ToolkitArguments& arguments, Config config, RequestEnvironment network,
               std::chrono::steady_clock::time_point start) {
    // The browser module, if a lookup loads it, shares the application's graphics context.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication application(arguments.count(), arguments.words());
    // Ties the window to the installed menu entry, so the desktop shows its name and icon.
    QGuiApplication::setDesktopFileName("qingsun");
    applyApplicationFont();
    applyChineseLanguage();
    const OutputPlace output = outputPlace(config);
    Program<QtControls> program(std::move(config), std::move(network), output);
    QtControls& controls = program.controls();
    startMainWindow(program);
    QWidget* main = controls.window(WindowId::Main)->root;
    if (std::getenv("QINGSUN_STARTUP_PROBE")) {
        // The benchmark's second figure: memory once a buyer lookup has loaded the web engine.
        std::function<void()> lookup;
        if (const char* account = std::getenv("QINGSUN_STARTUP_LOOKUP"))
            lookup = [&controls, account = std::string(account)] {
                controls.setText(mainControl("编辑框_信誉"), account);
                controls.dispatch(WindowId::Main, "按钮1", EventKind::Click);
            };
        probeStartup(main, start, std::chrono::seconds(2), std::move(lookup));
    }
    // The start-up check runs once the first frame is on the screen, so a slow maker's site never
    // delays it; a window the system never exposes (started minimised) is checked all the same.
    auto created = std::make_shared<bool>(false);
    auto raiseCreated = [&controls, created] {
        if (!std::exchange(*created, true)) controls.dispatch(WindowId::Main, "", EventKind::Created);
    };
    onFirstPaint(main, [main, raiseCreated] { QTimer::singleShot(0, main, raiseCreated); });
    QTimer::singleShot(std::chrono::seconds(1), main, raiseCreated);
    main->show();
    return application.exec();
}

}  // namespace
}  // namespace qingsun

int main(int argc, char** argv) {
    using namespace qingsun;
    const auto start = std::chrono::steady_clock::now();
    const ProgramOptions options = parseProgramOptions(std::vector<std::string>(argv + 1, argv + argc));
    // The environment is only changed here, while this is the only thread.
    setBrowserEnvironment(options.headless);
    // Before the configuration is read: the libraries that reads start threads of their own, and
    // a signal must reach none of them but the headless run's watcher.
    if (options.headless) blockStopSignals();
    // Everything that needs no window is answered before the toolkit starts, so it works with
    // no display at all.
    if (auto status = answerCommandLine(options, std::cout, std::cerr)) return *status;
    const bool windowed = !options.headless && !options.track && options.answer == ProgramAnswer::None;
    if (windowed) {
        if (const std::string problem = toolkitPlatformProblem(options.rest); !problem.empty()) {
            std::cerr << "qingsun: " << problem << '\n';
            return 2;
        }
    }
    ConfigLoad load = loadProgramConfig(options.configFile, std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME"));
    ToolkitArguments toolkit(argv[0], options.rest);
    if (!load.config) {
        std::cerr << "qingsun: " << load.error << '\n';
        if (windowed) showConfigurationError(toolkit, load.error);
        return 2;
    }
    if (options.answer == ProgramAnswer::PrintConfig) {
        std::cout << printableConfig(*load.config, load.origins);
        return 0;
    }
    std::string trustError;
    RequestEnvironment network = makeRequestEnvironment(*load.config, trustError);
    if (!trustError.empty()) std::cerr << "qingsun: " << trustError << '\n';
    if (options.headless) return runHeadless(options, std::move(*load.config), std::move(network));
    if (options.track) return runTrackCommand(options.rest, std::move(*load.config), std::move(network), std::cout, std::cerr);
    return runWindows(toolkit, std::move(*load.config), std::move(network), start);
}
