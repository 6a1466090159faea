#include "app/qt/module_library.h"

#include <QFileInfo>
#include <QLibrary>
#include <QStringList>

#include "ui/host_files.h"

namespace qingsun {

ModuleSymbol loadModuleSymbol(const char* name, const char* symbol) {
    // Found without the Qt application, which the headless driver makes only through a module.
    const QString programFolder = QString::fromStdString(runningProgramFolder());
    // Installed: the module folder under the library folder; built: build/modules, seen from the
    // program in build/ and from the tests and benchmarks one folder down.
    const QStringList folders = {programFolder + "/" + QINGSUN_MODULE_DIR_FROM_PROGRAM, programFolder + "/modules",
                                 programFolder + "/../modules"};
    const QString file = QString::fromUtf8(name) + ".so";
    ModuleSymbol result;
    for (const QString& folder : folders) {
        const QString path = folder + "/" + file;
        if (!QFileInfo::exists(path)) continue;
        QLibrary library(path);
        if (!library.load()) {
            result.error = library.errorString().toStdString();
            return result;
        }
        result.function = library.resolve(symbol);
        if (!result.function) result.error = library.errorString().toStdString();
        return result;
    }
    result.error = "no module " + file.toStdString() + " in " + folders.join(", ").toStdString();
    return result;
}

}  // namespace qingsun
