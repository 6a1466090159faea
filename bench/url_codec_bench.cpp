// Percent-decoding a 1 MiB answer, beside a memchr scan of the same bytes.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/byte_scan.h"
#include "text/url_codec.h"

namespace {

using qingsun::bench::countByte;

// A 1 MiB search answer as it arrives: JSON text with its odd characters escaped.
const std::string& plainAnswer() {
    static const std::string answer = [] {
        std::string text;
        while (text.size() < (1u << 20)) {
            text += R"({"title":"2024夏季新款连衣裙%20女装%2B气质","sold":"1234","nick":"旗舰店",)"
                    R"("url":"%2F%2Fitem.example.com%2Fitem.htm%3Fid%3D600123456789","location":"浙江 杭州"},)";
        }
        return text;
    }();
    return answer;
}

// The same size, every byte escaped (a fully encoded UTF-8 answer).
const std::string& escapedAnswer() {
    static const std::string answer = [] {
        std::string text;
        while (text.size() < (1u << 20)) text += qingsun::urlEncode("连衣裙 dress ", qingsun::Charset::Utf8);
        return text;
    }();
    return answer;
}

void decode(benchmark::State& state, const std::string& text) {
    for (auto _ : state) benchmark::DoNotOptimize(qingsun::urlDecode(text, qingsun::Charset::Utf8));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

void BM_UrlDecode_MostlyPlain1MiB(benchmark::State& state) { decode(state, plainAnswer()); }
void BM_UrlDecode_AllEscaped1MiB(benchmark::State& state) { decode(state, escapedAnswer()); }

void BM_Memchr_Scan1MiB(benchmark::State& state) {
    const std::string& text = plainAnswer();
    for (auto _ : state) benchmark::DoNotOptimize(countByte(text, '%'));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

}  // namespace

BENCHMARK(BM_UrlDecode_MostlyPlain1MiB);
BENCHMARK(BM_UrlDecode_AllEscaped1MiB);
BENCHMARK(BM_Memchr_Scan1MiB);
