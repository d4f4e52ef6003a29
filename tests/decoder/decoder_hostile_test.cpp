// Hostile captures through sigrok-cli: glitches on the clock and on CS#,
// transfers cut short or never ended, channels missing, word sizes of every
// kind and bit streams of pure noise. An exception in the decoder would end
// sigrok's whole decode session, so none may leave it: each capture decodes
// with no Python traceback, and those with a fault the decoder can see warn.
#include "sigrok_decoder_run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

using namespace travix::test;

namespace {

using Dice = std::mt19937;

int roll(Dice& dice, int least, int most) {
    return std::uniform_int_distribution<int>(least, most)(dice);
}

bool chance(Dice& dice, double p) {
    return std::bernoulli_distribution(p)(dice);
}

// Frames of the chip drawn with faults: extra clock pulses inside a bit, CS#
// rising for a moment mid-frame, CS# pulses with no clock, frames cut short,
// and a last frame that the capture ends inside.
std::string glitchedCapture(Dice& dice, const std::vector<VcdCapture::Signal>& signals) {
    VcdCapture capture(signals);
    capture.set(0, VcdCapture::Cs, 1);
    capture.set(0, VcdCapture::Clk, 0);
    long t = 0;
    const int frames = roll(dice, 10, 40);
    for (int frame = 0; frame < frames; ++frame) {
        t += roll(dice, 2, 12);
        capture.set(t, VcdCapture::Cs, 0);
        if (chance(dice, 0.1)) { // a CS# pulse without a clock
            capture.set(t += 2, VcdCapture::Cs, 1);
            continue;
        }
        const int bits = chance(dice, 0.2) ? roll(dice, 1, 40) : (chance(dice, 0.5) ? 20 : 24);
        for (int bit = 0; bit < bits; ++bit) {
            capture.set(++t, VcdCapture::Mosi, roll(dice, 0, 1));
            capture.set(t, VcdCapture::Miso, roll(dice, 0, 1));
            capture.set(++t, VcdCapture::Clk, 1);
            if (chance(dice, 0.03)) { // a glitch on the clock
                capture.set(++t, VcdCapture::Clk, 0);
                capture.set(++t, VcdCapture::Clk, 1);
            }
            if (chance(dice, 0.02)) { // CS# up for a moment
                capture.set(++t, VcdCapture::Cs, 1);
                capture.set(++t, VcdCapture::Cs, 0);
            }
            capture.set(++t, VcdCapture::Clk, 0);
        }
        if (frame + 1 < frames || chance(dice, 0.5))
            capture.set(t += roll(dice, 1, 8), VcdCapture::Cs, 1);
    }
    return capture.text();
}

// Every line changing at random.
std::string noiseCapture(Dice& dice, const std::vector<VcdCapture::Signal>& signals) {
    VcdCapture capture(signals);
    const int steps = roll(dice, 200, 3000);
    for (long t = 0; t < steps; ++t) {
        for (const VcdCapture::Signal signal :
             {VcdCapture::Cs, VcdCapture::Clk, VcdCapture::Mosi, VcdCapture::Miso}) {
            if (t == 0 || chance(dice, 0.3))
                capture.set(t, signal, roll(dice, 0, 1));
        }
    }
    return capture.text();
}

// Sound frames of 20 or 24 bits, read at any word size, in either mode.
std::string framesCapture(Dice& dice, const std::vector<VcdCapture::Signal>& signals, int bits,
                          SpiMode mode) {
    std::vector<SpiFrame> frames;
    const int count = roll(dice, 5, 30);
    for (int i = 0; i < count; ++i)
        frames.push_back(chipFrame(static_cast<std::uint32_t>(dice()) & 0xFFFFF,
                                   static_cast<std::uint32_t>(dice()) & 0xFFFFF, bits));
    return spiCapture(frames, mode, {.idle = 10, .hold = roll(dice, 1, 20)}, signals);
}

std::vector<VcdCapture::Signal> someSignals(Dice& dice) {
    std::vector<VcdCapture::Signal> signals{VcdCapture::Clk};
    for (const VcdCapture::Signal signal : {VcdCapture::Cs, VcdCapture::Mosi, VcdCapture::Miso}) {
        if (chance(dice, 0.75))
            signals.push_back(signal);
    }
    // The spi decoder itself refuses a capture without MOSI and MISO.
    if (std::find(signals.begin(), signals.end(), VcdCapture::Mosi) == signals.end() &&
        std::find(signals.begin(), signals.end(), VcdCapture::Miso) == signals.end())
        signals.push_back(VcdCapture::Mosi);
    return signals;
}

std::string travixOptions(Dice& dice) {
    const char* rdsel[] = {"", ":rdsel=0", ":rdsel=3", ":rdsel=unknown", ":rdsel=9"};
    const char* sdoff[] = {"", ":sdoff=1", ":sdoff=0", ":sdoff=x"};
    return std::string(rdsel[roll(dice, 0, 4)]) + sdoff[roll(dice, 0, 3)];
}

enum class Kind { Glitches, Noise, AnyWordSize };

struct HostileCase {
    const char* name;
    Kind kind;
    unsigned seeds;
};

void PrintTo(const HostileCase& c, std::ostream* os) {
    *os << c.name;
}

class DecoderHostileCaptures : public testing::TestWithParam<HostileCase> {
  protected:
    void SetUp() override {
        if (const std::string missing = sigrokMissing(); !missing.empty())
            GTEST_SKIP() << missing;
    }
};

TEST_P(DecoderHostileCaptures, NeverRaiseAndWarnWhereTheyCanTell) {
    const HostileCase& c = GetParam();
    SigrokFolder folder(c.name);
    for (unsigned seed = 1; seed <= c.seeds; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        Dice dice(seed);
        const std::vector<VcdCapture::Signal> signals = someSignals(dice);
        const bool mode3 = chance(dice, 0.5);
        std::string spi = mode3 ? ":cpol=1:cpha=1" : "";
        std::string vcd;
        switch (c.kind) {
        case Kind::Glitches:
            spi += ":wordsize=" + std::to_string(roll(dice, 1, 8));
            vcd = glitchedCapture(dice, signals);
            break;
        case Kind::Noise:
            spi += ":wordsize=" + std::to_string(roll(dice, 1, 32));
            vcd = noiseCapture(dice, signals);
            break;
        case Kind::AnyWordSize:
            spi += ":wordsize=" + std::to_string(roll(dice, 1, 32));
            vcd = framesCapture(dice, signals, chance(dice, 0.5) ? 20 : 24, mode3 ? Mode3 : Mode0);
            break;
        }
        const SigrokRun run = folder.decode(vcd, signals, spi, travixOptions(dice));
        ASSERT_EQ(run.status, 0) << run.errors;
        ASSERT_FALSE(decoderRaised(run.errors)) << run.errors;
        const std::vector<Annotation> annotations = annotationsOf(run.annotations);
        const auto warning = [](const Annotation& a) { return a.annotationClass == "warning"; };
        // The guard's own warning would mean a fault of the decoder that a
        // capture reached: the guard is the last line, not the way.
        const auto fault = [](const Annotation& a) {
            return a.texts.at(0).starts_with("Decoder fault");
        };
        EXPECT_FALSE(std::any_of(annotations.begin(), annotations.end(), fault)) << run.annotations;
        // These glitched captures hold faults the decoder sees (frames too
        // short, CS# pulses without a word, or no CS# channel at all).
        if (c.kind == Kind::Glitches) {
            EXPECT_TRUE(std::any_of(annotations.begin(), annotations.end(), warning))
                << run.annotations;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Captures, DecoderHostileCaptures,
    testing::Values(HostileCase{"Glitches_and_cut_transfers", Kind::Glitches, 12},
                    HostileCase{"Noise_on_every_line", Kind::Noise, 12},
                    HostileCase{"Any_word_size_any_channels", Kind::AnyWordSize, 16}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
