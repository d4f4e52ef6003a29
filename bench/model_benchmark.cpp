// Per-call cost of decoding a datagram text and composing a register word,
// with strtoul on the same texts as the floor that any text-to-number step pays.
#include "model/datagram_decoding.h"
#include "model/motor_current.h"
#include "model/register_words.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

const std::array<std::string, 6> Datagrams{"00008",  "080180", "0A0F6F",
                                           "0C7F1F", "0E0040", "849F5"};

void BM_StrtoulFloor(benchmark::State& state) {
    std::size_t i = 0;
    for (auto _ : state) {
        unsigned long value = std::strtoul(Datagrams[i++ % Datagrams.size()].c_str(), nullptr, 16);
        benchmark::DoNotOptimize(value);
    }
}
BENCHMARK(BM_StrtoulFloor);

void BM_DecodeDatagram(benchmark::State& state) {
    std::size_t i = 0;
    for (auto _ : state) {
        travix::DecodeResult result = travix::decodeDatagram(Datagrams[i++ % Datagrams.size()]);
        benchmark::DoNotOptimize(result);
    }
}
BENCHMARK(BM_DecodeDatagram);

void BM_ComposeChopConf(benchmark::State& state) {
    const std::vector<int> values{2, 1, 1, 5, 3, 12, 8, 1, 7, 11};
    for (auto _ : state) {
        travix::RegisterWord word = travix::composeWord(travix::RegisterId::ChopConf, values);
        benchmark::DoNotOptimize(word);
    }
}
BENCHMARK(BM_ComposeChopConf);

void BM_CurrentTexts(benchmark::State& state) {
    for (auto _ : state) {
        travix::CurrentTexts texts = travix::currentTexts(0.33, 31, 0.31);
        benchmark::DoNotOptimize(texts);
    }
}
BENCHMARK(BM_CurrentTexts);

} // namespace

BENCHMARK_MAIN();
