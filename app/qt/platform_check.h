#pragma once

#include <string>
#include <vector>

namespace qingsun {

// The toolkit aborts the program when the platform it is told to use (-platform NAME, else
// QT_QPA_PLATFORM) has no plugin. Looked up before it starts: "" when it can start, otherwise
// a message naming the platforms there are.
std::string toolkitPlatformProblem(const std::vector<std::string>& toolkitOptions);

}  // namespace qingsun
