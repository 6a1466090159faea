// Merging 50-cookie texts, beside a memchr scan of the same bytes.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/byte_scan.h"
#include "net/cookies.h"

namespace {

using qingsun::bench::countByte;

std::string cookieText(int first, int count) {
    std::string text;
    for (int i = first; i < first + count; ++i) {
        if (!text.empty()) text += "; ";
        text += "cookie" + std::to_string(i) + "=v" + std::to_string(i * 7919) + "AbCdEfGhIjKlMnOp";
    }
    return text;
}

// A jar of 50 cookies and an answer setting 50, half of them already in the jar.
void BM_MergeCookies_50And50(benchmark::State& state) {
    const std::string jar = cookieText(0, 50);
    const std::string received = cookieText(25, 50);
    for (auto _ : state) {
        std::string oldCookies = jar;
        std::string newCookies = received;
        benchmark::DoNotOptimize(qingsun::mergeCookies(oldCookies, newCookies));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * (jar.size() + received.size())));
}

void BM_Memchr_ScanCookies(benchmark::State& state) {
    const std::string jar = cookieText(0, 50);
    const std::string received = cookieText(25, 50);
    for (auto _ : state) {
        benchmark::DoNotOptimize(countByte(jar, ';') + countByte(received, ';'));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * (jar.size() + received.size())));
}

}  // namespace

BENCHMARK(BM_MergeCookies_50And50);
BENCHMARK(BM_Memchr_ScanCookies);
