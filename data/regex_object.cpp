#include "data/regex_object.h"

#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include <memory>

#include "text/text_helpers.h"

namespace qingsun {
namespace {

template <typename T, void (*Free)(T*)>
struct Deleter {
    void operator()(T* pointer) const { Free(pointer); }
};

using CompileContext =
    std::unique_ptr<pcre2_compile_context, Deleter<pcre2_compile_context, pcre2_compile_context_free>>;
using Code = std::unique_ptr<pcre2_code, Deleter<pcre2_code, pcre2_code_free>>;
using MatchContext = std::unique_ptr<pcre2_match_context, Deleter<pcre2_match_context, pcre2_match_context_free>>;
using MatchData = std::unique_ptr<pcre2_match_data, Deleter<pcre2_match_data, pcre2_match_data_free>>;
using JitStack = std::unique_ptr<pcre2_jit_stack, Deleter<pcre2_jit_stack, pcre2_jit_stack_free>>;

constexpr std::size_t kJitStackSize = 1 << 20;

Code compile(std::string_view pattern, const RegexOptions& options) {
    CompileContext context(pcre2_compile_context_create(nullptr));
    if (!context) return nullptr;
    // A line ends at CR or LF, as in ECMAScript, so '.' stops at either.
    pcre2_set_newline(context.get(), PCRE2_NEWLINE_ANYCRLF);
    // Invalid UTF-8 in a page never matches but does not stop the search.
    std::uint32_t flags = PCRE2_UTF | PCRE2_MATCH_INVALID_UTF | PCRE2_ALT_BSUX | PCRE2_DOLLAR_ENDONLY;
    if (!options.caseSensitive) flags |= PCRE2_CASELESS;
    if (options.multiline) flags |= PCRE2_MULTILINE;
    int error = 0;
    PCRE2_SIZE errorOffset = 0;
    Code code(pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern.data()), pattern.size(), flags, &error,
                            &errorOffset, context.get()));
    if (code) pcre2_jit_compile(code.get(), PCRE2_JIT_COMPLETE);  // the interpreter serves if JIT fails
    return code;
}

// The offset just past the character at offset, stepping over a CR LF pair as one line break.
std::size_t nextStart(std::string_view subject, std::size_t offset) {
    if (offset >= subject.size()) return offset + 1;
    if (subject.compare(offset, 2, "\r\n") == 0) return offset + 2;
    std::size_t next = offset + 1;
    while (next < subject.size() && (static_cast<unsigned char>(subject[next]) & 0xC0) == 0x80) ++next;
    return next;
}

}  // namespace

bool RegexObject::execute(std::string_view pattern, std::string_view subject, const RegexOptions& options) {
    clear();
    const std::string expanded = options.quoteMarkers ? expandQuoteMarkers(pattern) : std::string(pattern);
    const Code code = compile(expanded, options);
    if (!code) return false;

    MatchContext context(pcre2_match_context_create(nullptr));
    MatchData data(pcre2_match_data_create_from_pattern(code.get(), nullptr));
    JitStack stack(pcre2_jit_stack_create(32 * 1024, kJitStackSize, nullptr));
    if (!context || !data) return false;
    pcre2_set_match_limit(context.get(), limits_.matchLimit);
    pcre2_set_depth_limit(context.get(), limits_.matchLimit);
    if (stack) pcre2_jit_stack_assign(context.get(), nullptr, stack.get());

    subject_.assign(subject);
    std::uint32_t captureCount = 0;
    pcre2_pattern_info(code.get(), PCRE2_INFO_CAPTURECOUNT, &captureCount);
    groupsPerMatch_ = static_cast<int>(captureCount);

    const auto deadline = std::chrono::steady_clock::now() + limits_.timeBudget;
    const auto* bytes = reinterpret_cast<PCRE2_SPTR>(subject_.data());
    std::size_t offset = 0;
    std::uint32_t extraFlags = 0;
    while (offset <= subject_.size()) {
        const int result =
            pcre2_match(code.get(), bytes, subject_.size(), offset, extraFlags, data.get(), context.get());
        if (result == PCRE2_ERROR_NOMATCH) {
            if (extraFlags == 0) break;
            // No non-empty match where the last empty one stood: move on by one character.
            extraFlags = 0;
            offset = nextStart(subject_, offset);
            continue;
        }
        if (result < 0) {  // a limit was reached, or the engine gave up
            clear();
            return false;
        }
        const PCRE2_SIZE* vector = pcre2_get_ovector_pointer(data.get());
        for (int slot = 0; slot <= groupsPerMatch_; ++slot) {
            const PCRE2_SIZE begin = vector[2 * slot];
            const PCRE2_SIZE end = vector[2 * slot + 1];
            const bool set = slot < result && begin != PCRE2_UNSET && begin <= end;
            spans_.push_back(set ? Span{begin, end, true} : Span{});
        }
        if (!options.global) break;
        if (std::chrono::steady_clock::now() > deadline) {
            clear();
            return false;
        }
        if (vector[1] < vector[0] || vector[1] < offset) {
            // \K can end a match before its start; step on so the search cannot go backwards.
            extraFlags = 0;
            offset = nextStart(subject_, offset);
        } else {
            // After an empty match, look for a non-empty one at the same place before moving on.
            extraFlags = vector[0] == vector[1] ? PCRE2_NOTEMPTY_ATSTART | PCRE2_ANCHORED : 0;
            offset = vector[1];
        }
    }
    return true;
}

int RegexObject::matchCount() const {
    return static_cast<int>(spans_.size() / static_cast<std::size_t>(groupsPerMatch_ + 1));
}

std::string RegexObject::matchText(int match) const { return spanText(match, 0); }

std::string RegexObject::groupText(int match, int group) const {
    if (group < 1 || group > groupsPerMatch_) return {};
    return spanText(match, group);
}

std::string RegexObject::spanText(int match, int slot) const {
    if (match < 1 || match > matchCount()) return {};
    const Span& span = spans_[static_cast<std::size_t>(match - 1) * static_cast<std::size_t>(groupsPerMatch_ + 1) +
                              static_cast<std::size_t>(slot)];
    if (!span.set) return {};
    return subject_.substr(span.begin, span.end - span.begin);
}

void RegexObject::clear() {
    subject_.clear();
    spans_.clear();
    groupsPerMatch_ = 0;
}

}  // namespace qingsun
