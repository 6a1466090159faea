#pragma once

#include <string>
#include <vector>

namespace qingsun {

// What QApplication is given: the program's name and the toolkit's own options, none of ours.
// QApplication keeps a reference to the count and takes out the words it reads, so both live
// here, as long as the application.
class ToolkitArguments {
public:
    ToolkitArguments(const char* program, const std::vector<std::string>& options);
    ToolkitArguments(const ToolkitArguments&) = delete;
    ToolkitArguments& operator=(const ToolkitArguments&) = delete;

    int& count() { return count_; }
    char** words() { return pointers_.data(); }

private:
    std::vector<std::string> words_;
    std::vector<char*> pointers_;
    int count_ = 0;
};

}  // namespace qingsun
