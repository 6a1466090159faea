#include <QApplication>
#include <QImageReader>
#include <QMessageBox>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iostream>

#include "app/events.h"
#include "app/headless/driver.h"
#include "app/host_files.h"
#include "app/program_options.h"
#include "app/qt/app_font.h"
#include "app/qt/qt_controls.h"
#include "app/qt/responsive_wait.h"
#include "app/qt/startup_probe.h"
#include "net/request_environment.h"

namespace qingsun {
namespace {

// The folder the program writes into: the configured one, else the program's own.
std::string programFolderFor(const Config& config) {
    return config.output.dir.empty() ? runningProgramFolder() : config.output.dir;
}

// One line per message on standard error: a line break in the text is written as "\n".
std::string oneLine(std::string_view text) {
    std::string line;
    for (char c : text) {
        if (c == '\n') line += "\\n";
        else if (c != '\r') line += c;
    }
    return line;
}

std::optional<PictureSize> probePicture(const Bytes& bytes) {
    QImage image = QImage::fromData(reinterpret_cast<const uchar*>(bytes.data()), static_cast<int>(bytes.size()));
    if (image.isNull()) return std::nullopt;
    return PictureSize{image.width(), image.height()};
}

int runHeadless(const ProgramOptions& options, const Config& config, RequestEnvironment& network) {
    InMemoryControls::Sinks sinks{
        [](std::string_view title, std::string_view text) {
            std::cerr << oneLine(title) << '\t' << oneLine(text) << std::endl;
        },
        [](std::string_view address) { std::cerr << "open\t" << address << std::endl; },
        [](int code) {
            std::cout.flush();
            std::cerr.flush();
            std::exit(code);
        }};
    InMemoryControls controls(programFolderFor(config), sinks, probePicture);
    controls.setRequestEnvironment(network);
    ProcessState state;
    AppContext context{controls, config, network, state};
    dispatchEvent(context, WindowId::Main, "", EventKind::Created);
    HeadlessDriver driver(controls, context, std::cout, std::cerr);
    return driver.run(options.rest);
}

int runWindows(int argc, char** argv, const ConfigLoad& load, RequestEnvironment& network,
               std::chrono::steady_clock::time_point start) {
    QApplication application(argc, argv);
    applyApplicationFont();
    if (!load.config) {
        QMessageBox::critical(nullptr, "qingsun", QString::fromStdString(load.error));
        return 2;
    }
    const Config& config = *load.config;
    QtControls controls(programFolderFor(config));
    controls.setRequestEnvironment(network);
    // While a handler waits for the network, the window keeps painting; input waits for the
    // handler to return.
    network.whileWaiting = paintWhileWaiting();
    ProcessState state;
    AppContext context{controls, config, network, state};
    controls.createMainWindow();
    controls.attach(context);
    QWidget* main = controls.window(WindowId::Main)->root;
    if (std::getenv("QINGSUN_STARTUP_PROBE")) new StartupProbe(main, start, std::chrono::seconds(2));
    main->show();
    dispatchEvent(context, WindowId::Main, "", EventKind::Created);
    const int code = application.exec();
    controls.shutDown();
    return code;
}

}  // namespace
}  // namespace qingsun

int main(int argc, char** argv) {
    using namespace qingsun;
    const auto start = std::chrono::steady_clock::now();
    const ProgramOptions options = parseProgramOptions(std::vector<std::string>(argv + 1, argv + argc));
    if (!options.error.empty()) {
        std::cerr << "qingsun: " << options.error << '\n';
        return 2;
    }
    const ConfigLoad load = loadProgramConfig(options);
    if (!load.config && options.headless) {
        std::cerr << "qingsun: " << load.error << '\n';
        return 2;
    }
    RequestEnvironment network;
    if (load.config) {
        std::string trustError;
        network = makeRequestEnvironment(*load.config, trustError);
        if (!trustError.empty()) std::cerr << "qingsun: " << trustError << '\n';
    }
    if (options.headless) return runHeadless(options, *load.config, network);
    return runWindows(argc, argv, load, network, start);
}
