#include "app/program_options.h"

namespace qingsun {

ProgramOptions parseProgramOptions(const std::vector<std::string>& arguments) {
    ProgramOptions options;
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (argument == "--headless") {
            options.headless = true;
        } else if (argument == "--config") {
            if (i + 1 >= arguments.size()) {
                options.error = "--config needs a file";
                return options;
            }
            options.configFile = arguments[++i];
        } else if (argument.starts_with("--config=")) {
            options.configFile = argument.substr(9);
        } else {
            options.rest.push_back(argument);
        }
    }
    return options;
}

}  // namespace qingsun
