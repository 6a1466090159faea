/*
 * Builds an argv-style array: the program name, then the options, then a null pointer.
 */
#include "app/qt/toolkit_arguments.h"

namespace qingsun {

ToolkitArguments::ToolkitArguments(const char* program, const std::vector<std::string>& options) : words_(options) {
    words_.insert(words_.begin(), program);
    // Pointers are taken only after the insert, since inserting can reallocate and move the
    // strings.
    for (std::string& word : words_) pointers_.push_back(word.data());
    pointers_.push_back(nullptr);
    count_ = static_cast<int>(words_.size());
}

}  // namespace qingsun
