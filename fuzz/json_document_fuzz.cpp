// JSON answers from hostile servers: loading and reading any path never crashes, and what
// a path reads agrees with the kind it reports.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "data/json_document.h"

namespace {

void check(bool condition) {
    if (!condition) std::abort();
}

// A path built from the names and indexes the answers use, or raw bytes.
std::string makePath(FuzzedDataProvider& input) {
    static const char* const names[] = {"listItem", "title", "data", "rateDetail", "rateList", "comments",
                                        "a", "b", "0", "photos", "sold"};
    if (input.ConsumeBool()) return input.ConsumeRandomLengthString(32);
    std::string path;
    const int parts = input.ConsumeIntegralInRange(0, 5);
    for (int i = 0; i < parts; ++i) {
        switch (input.ConsumeIntegralInRange(0, 2)) {
            case 0:
                if (!path.empty()) path += '.';
                path += names[input.ConsumeIntegralInRange<std::size_t>(0, std::size(names) - 1)];
                break;
            case 1:
                path += '[' + std::to_string(input.ConsumeIntegralInRange(0, 4)) + ']';
                break;
            default:
                path += '.' + input.ConsumeRandomLengthString(4);
        }
    }
    return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    std::string paths[6];
    for (std::string& path : paths) path = makePath(input);
    const std::string text = input.ConsumeRemainingBytesAsString();

    qingsun::JsonDocument document;
    const bool loaded = document.load(text);
    for (const std::string& path : paths) {
        const qingsun::JsonKind kind = document.typeAt(path);
        const std::string value = document.textAt(path);
        const int count = document.countAt(path);
        check(count >= 0);
        if (kind != qingsun::JsonKind::Array && kind != qingsun::JsonKind::Object) check(count == 0);
        if (kind == qingsun::JsonKind::Null || kind == qingsun::JsonKind::Other) check(value.empty());
        if (kind == qingsun::JsonKind::Number || kind == qingsun::JsonKind::Boolean) check(!value.empty());
        if (!loaded) check(value.empty() && count == 0);
    }
    // The text of an object or array is JSON again, with the same number of members.
    const qingsun::JsonKind rootKind = document.typeAt("");
    if (loaded && (rootKind == qingsun::JsonKind::Object || rootKind == qingsun::JsonKind::Array)) {
        qingsun::JsonDocument copy;
        check(copy.load(document.textAt("")));
        check(copy.countAt("") == document.countAt(""));
    }
    return 0;
}
