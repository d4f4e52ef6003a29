// Per-call cost of decoding a datagram text, composing a register word and
// writing the current texts, and of following a chip's conversation transfer by
// transfer, with strtoul on the same datagram texts as the
// floor that any text-to-number step pays.
// The summary at the end divides decoding's CPU time by strtoul's, both from
// the same run (the medians when the run has repetitions).
#include "model/conversation.h"
#include "model/datagram_decoding.h"
#include "model/motor_current.h"
#include "model/register_words.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <ostream>
#include <set>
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

// 0.0625 lies on a half at three decimals: one text from the exact expansion.
void BM_CurrentTextOnAHalf(benchmark::State& state) {
    for (auto _ : state) {
        std::string text = travix::formatCurrent(0.0625);
        benchmark::DoNotOptimize(text);
    }
}
BENCHMARK(BM_CurrentTextOnAHalf);

// A session of all five registers with SDOFF switched on and off, each write
// with a reply: a DRVCONF every few transfers changes the form and the readout
// of the next ones, as a capture of a running machine does.
void BM_ConversationTransfer(benchmark::State& state) {
    const std::array<travix::RegisterWord, 8> writes{0xE0010, 0x00308, 0x901B4, 0xA8202,
                                                     0xE00A0, 0x1F100, 0xD0505, 0x3FFFF};
    const std::array<travix::ReplyWord, 8> replies{0x0C3A5, 0xFFFFF, 0x00000, 0x80001,
                                                   0x12345, 0x7FC80, 0x003FF, 0xABCDE};
    travix::Conversation conversation;
    std::size_t i = 0;
    for (auto _ : state) {
        const std::size_t at = i++ % writes.size();
        travix::DecodedTransfer transfer = conversation.next(writes[at], replies[at]);
        benchmark::DoNotOptimize(transfer);
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
}
BENCHMARK(BM_ConversationTransfer);

// The console output as usual, then decoding's time as a multiple of the floor.
class RatioReporter : public benchmark::ConsoleReporter {
  public:
    // Plain text: startup.sh and logs capture it.
    RatioReporter() : ConsoleReporter(OO_Tabular) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            const std::string name = run.run_name.function_name;
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if (median)
                medians_.insert(name);
            if (median || (run.run_type == Run::RT_Iteration && !medians_.count(name)))
                cpuTimes_[name] = run.GetAdjustedCPUTime();
        }
    }

    void Finalize() override {
        ConsoleReporter::Finalize();
        const auto decode = cpuTimes_.find("BM_DecodeDatagram");
        const auto floor = cpuTimes_.find("BM_StrtoulFloor");
        if (decode == cpuTimes_.end() || floor == cpuTimes_.end() || floor->second <= 0)
            return;
        char line[96];
        std::snprintf(line, sizeof line, "decode / strtoul (CPU time%s): %.2f\n",
                      medians_.empty() ? "" : ", medians of the repetitions",
                      decode->second / floor->second);
        GetOutputStream() << line;
    }

  private:
    std::map<std::string, double> cpuTimes_;
    std::set<std::string> medians_;
};

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
