#pragma once

#include <QtGlobal>

#include <string>

namespace qingsun {

struct ModuleSymbol {
    QFunctionPointer function = nullptr;
    std::string error;  // why it could not be loaded, when function is null
};

// Loads the module file `name` (without its suffix) from the program's module folder and looks up
// one function in it. The folder is found from the running program's own: beside an installed
// program's libraries, or in the build tree. A loaded module stays loaded until the program ends.
ModuleSymbol loadModuleSymbol(const char* name, const char* symbol);

}  // namespace qingsun
