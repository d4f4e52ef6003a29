// The decoder's annotations on captures of known conversations, compared with
// expected files in sigrok-test's layout (tests/decoder/expected/), so that
// they could go upstream as they are. TRAVIX_UPDATE_EXPECTED=1 writes the
// files anew from what the decoder prints, for review before a commit.
#include "sigrok_decoder_run.h"
#include "wide_capture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <ostream>

namespace fs = std::filesystem;
using namespace travix::test;

namespace {

struct Transfer {
    std::uint32_t datagram;
    std::uint32_t reply;
};

// A session from power-up: a DRVCTRL before the first DRVCONF (its form
// unknown), every register, both chopper modes, the fast decay time split
// over two places, a negative SGT, DRVCONF changing RDSEL through 1, 2, 3
// and 0 and SDOFF on and off around a DRVCTRL in each form, a word that
// selects no register, and replies with flags raised.
const std::vector<Transfer> Session{
    {0x00204, 0x00000},  // DRVCTRL, form unknown; readout unknown
    {0x0E0010, 0x000C0}, // DRVCONF RDSEL 1, SDOFF 0; STST OLB
    {0x00204, 0xFFC01},  // DRVCTRL step/direction; loadProbe 1023, SG
    {0x0849F0, 0x00006}, // CHOPCONF constant off time, TFD 15; OT OTPW
    {0x08A1B4, 0x00018}, // CHOPCONF standard; S2GA S2GB
    {0x0A8202, 0x00020}, // SMARTEN; OLA
    {0x0C7F1F, 0x00000}, // SGCSCONF, SGT -1
    {0x0E00A0, 0x00000}, // DRVCONF RDSEL 2, SDOFF 1
    {0x03E1F0, 0xF8C00}, // DRVCTRL coil current; loadProbe bits 9..5 31, ampTrim 3
    {0x0E0030, 0x00000}, // DRVCONF RDSEL 3, SDOFF 0
    {0x040000, 0x12345}, // selects no register; RDSEL 3: no readout
    {0x0E0000, 0x00000}, // DRVCONF RDSEL 0
    {0x00008, 0x80400},  // DRVCTRL full step; microstep 513
};

std::vector<SpiFrame> framesOf(const std::vector<Transfer>& transfers, int bits) {
    std::vector<SpiFrame> frames;
    for (const Transfer& transfer : transfers)
        frames.push_back(chipFrame(transfer.datagram, transfer.reply, bits));
    return frames;
}

struct AnnotationCase {
    const char* name; // also the expected file's name
    std::string vcd;
    std::vector<VcdCapture::Signal> signals;
    std::string spiOptions;
    std::string travixOptions;
};

void PrintTo(const AnnotationCase& c, std::ostream* os) {
    *os << c.name;
}

std::string sessionCapture(int bits, SpiMode mode, SpiTiming timing = {}) {
    return spiCapture(framesOf(Session, bits), mode, timing);
}

// The capture starts while CS# is low, four bits into a 24-bit frame.
std::string captureStartingInATransfer() {
    VcdCapture capture;
    capture.set(0, VcdCapture::Cs, 0);
    capture.set(0, VcdCapture::Clk, 0);
    const SpiFrame cut = chipFrame(0x0E0010, 0xFFFFF, 24);
    for (int bit = 19; bit >= 0; --bit) {
        capture.set(capture.end() + 1, VcdCapture::Mosi, static_cast<int>(cut.mosi >> bit & 1));
        capture.set(capture.end(), VcdCapture::Miso, static_cast<int>(cut.miso >> bit & 1));
        capture.set(capture.end() + 1, VcdCapture::Clk, 1);
        capture.set(capture.end() + 1, VcdCapture::Clk, 0);
    }
    capture.set(capture.end() + 1, VcdCapture::Cs, 1);
    const std::vector<SpiFrame> next = framesOf({{0x00204, 0x00400}}, 24);
    drawFrames(capture, next, Mode0);
    return capture.text();
}

// The first `clocks` bits of a frame: CS# rose early, or glitched.
SpiFrame cutAfter(SpiFrame frame, int clocks) {
    const int dropped = frame.bits - clocks;
    return {frame.mosi >> dropped, frame.miso >> dropped, clocks};
}

// 24-bit frames, three of them cut after 21, 22 and 23 clocks, and one of 20
// bits whose CS# rose at once: the chip keeps the last 20 bits clocked in.
std::string cutFramesCapture() {
    const SpiFrame smarten = chipFrame(0x0A0002, 0x00000, 24);
    const std::vector<SpiFrame> frames{
        chipFrame(0x0E0010, 0x00000, 24), cutAfter(smarten, 21),
        chipFrame(0x001F10, 0x00400, 24), cutAfter(smarten, 22),
        chipFrame(0x0849F0, 0x00000, 24), cutAfter(smarten, 23),
        chipFrame(0x0849F0, 0x00000, 24), chipFrame(0x00204, 0x00400, 20),
        chipFrame(0x0849F0, 0x00000, 24)};
    return spiCapture(frames, Mode0);
}

// Frames longer than the chip's, the bits before each datagram not 0: one
// chip keeps the last 20 whatever came before.
std::string longFramesCapture() {
    std::vector<SpiFrame> frames;
    const Transfer transfers[] = {
        {0x0E0010, 0x000C0}, {0x0A8202, 0x00401}, {0x00204, 0x00400}, {0x0849F0, 0x00000}};
    const int lengths[] = {21, 22, 23, 32};
    for (int i = 0; i < 4; ++i) {
        frames.push_back(chipFrame(transfers[i].datagram, transfers[i].reply, lengths[i]));
        frames.back().mosi |= 0xFFFu << 20 & ((std::uint64_t{1} << lengths[i]) - 1);
    }
    return spiCapture(frames, Mode0);
}

// Two chips in a daisy chain, one 40-bit frame for both: the far chip sets
// RDSEL 0 and SDOFF 1 while the near chip sets RDSEL 1, then each chip's
// next reply and DRVCTRL read with its own.
std::string daisyChainCapture() {
    const WideFrame frames[] = {chainFrame(0x0E0080, 0x0E0010, 0x00000, 0x000C0),
                                chainFrame(0x03E1F0, 0x00204, 0x80401, 0x00400)};
    return wideCapture(frames, Mode0);
}

// 24-bit frames, the DRVCTRL's padding A, as a firmware that keeps a
// register's 24-bit word with junk on top writes it.
std::string paddingCapture() {
    std::vector<SpiFrame> frames = framesOf({{0x0E0010, 0x00000}, {0x00204, 0x00400}}, 24);
    frames.back().mosi |= 0xAu << 20;
    return spiCapture(frames, Mode0);
}

class DecoderAnnotations : public testing::TestWithParam<AnnotationCase> {
  protected:
    void SetUp() override {
        if (const std::string missing = sigrokMissing(); !missing.empty())
            GTEST_SKIP() << missing;
    }
};

TEST_P(DecoderAnnotations, AreThoseExpected) {
    const AnnotationCase& c = GetParam();
    SigrokFolder folder(c.name);
    const SigrokRun run = folder.decode(c.vcd, c.signals, c.spiOptions, c.travixOptions);
    ASSERT_EQ(run.status, 0) << run.errors;
    EXPECT_FALSE(decoderRaised(run.errors)) << run.errors;
    const fs::path expected = fs::path(TRAVIX_EXPECTED_DIR) / (std::string(c.name) + ".output");
    if (const char* update = std::getenv("TRAVIX_UPDATE_EXPECTED"); update && *update == '1')
        std::ofstream(expected, std::ios::binary) << run.annotations;
    EXPECT_EQ(run.annotations, contentOf(expected)) << "expected: " << expected;
}

const std::vector<VcdCapture::Signal> WithoutMiso{VcdCapture::Cs, VcdCapture::Clk,
                                                  VcdCapture::Mosi};
const std::vector<VcdCapture::Signal> WithoutMosi{VcdCapture::Cs, VcdCapture::Clk,
                                                  VcdCapture::Miso};
const std::vector<VcdCapture::Signal> WithoutCs{VcdCapture::Clk, VcdCapture::Mosi,
                                                VcdCapture::Miso};

INSTANTIATE_TEST_SUITE_P(
    Captures, DecoderAnnotations,
    testing::Values(
        // The session in both SPI modes, both frame sizes, every word size
        // that loses nothing of its frames.
        AnnotationCase{"session_20_bits_mode_0_word_size_4", sessionCapture(20, Mode0), AllSignals,
                       ":wordsize=4", ""},
        AnnotationCase{"session_20_bits_mode_3_word_size_20", sessionCapture(20, Mode3), AllSignals,
                       ":cpol=1:cpha=1:wordsize=20", ""},
        AnnotationCase{"session_24_bits_mode_0_word_size_8", sessionCapture(24, Mode0), AllSignals,
                       "", ""},
        AnnotationCase{"session_24_bits_mode_3_word_size_4", sessionCapture(24, Mode3), AllSignals,
                       ":cpol=1:cpha=1:wordsize=4", ""},
        AnnotationCase{"session_24_bits_mode_0_word_size_24", sessionCapture(24, Mode0), AllSignals,
                       ":wordsize=24", ""},
        // The spi decoder told the wrong bit order: its word values are then
        // reversed, and the frames read from the bits as above.
        AnnotationCase{"session_24_bits_mode_0_word_size_8_lsb_first", sessionCapture(24, Mode0),
                       AllSignals, ":bitorder=lsb-first", ""},
        // A capture that starts mid-session, with what is in effect given.
        AnnotationCase{"mid_session_with_rdsel_0_and_sdoff_1",
                       spiCapture(framesOf({{0x3E1F0, 0x80400}, {0x0A8202, 0x00000}}, 24), Mode0),
                       AllSignals, "", ":rdsel=0:sdoff=1"},
        AnnotationCase{"option_out_of_its_values",
                       spiCapture(framesOf({{0x0A8202, 0x80400}}, 24), Mode0), AllSignals, "",
                       ":rdsel=7"},
        // Frames the spi decoder cut, and channels missing: warnings instead of guesses.
        AnnotationCase{"frames_of_20_bits_at_word_size_8", sessionCapture(20, Mode0), AllSignals,
                       "", ""},
        AnnotationCase{"frames_of_24_bits_at_word_size_20", sessionCapture(24, Mode0), AllSignals,
                       ":wordsize=20", ""},
        AnnotationCase{"frames_of_20_bits_at_word_size_20_cs_released_late",
                       sessionCapture(20, Mode0, {.idle = 10, .hold = 12}), AllSignals,
                       ":wordsize=20", ""},
        AnnotationCase{"frames_of_20_bits_at_word_size_24", sessionCapture(20, Mode0), AllSignals,
                       ":wordsize=24", ""},
        // Frames cut short: where bits may be lost the word is shown with a
        // warning; at word size 1 none is lost and the chip's 20 bits are shown.
        AnnotationCase{"cut_frames_at_word_size_4", cutFramesCapture(), AllSignals, ":wordsize=4",
                       ""},
        AnnotationCase{"cut_frames_at_word_size_1", cutFramesCapture(), AllSignals, ":wordsize=1",
                       ""},
        // Frames longer than the chip's: the datagram of the chip next to
        // MOSI, with a note; in 40 bits the far chip's too.
        AnnotationCase{"frames_of_21_22_23_and_32_bits_at_word_size_1", longFramesCapture(),
                       AllSignals, ":wordsize=1", ":sdoff=0"},
        AnnotationCase{"daisy_chain_of_40_bits_at_word_size_1", daisyChainCapture(), AllSignals,
                       ":wordsize=1", ""},
        AnnotationCase{"padding_not_0_at_word_size_4", paddingCapture(), AllSignals, ":wordsize=4",
                       ""},
        AnnotationCase{"padding_not_0_at_word_size_24", paddingCapture(), AllSignals,
                       ":wordsize=24", ""},
        AnnotationCase{"frames_of_12_bits",
                       spiCapture(framesOf({{0x00204, 0x00000}, {0x0E0010, 0x0}}, 12), Mode0),
                       AllSignals, ":wordsize=4", ":rdsel=1:sdoff=0"},
        AnnotationCase{"capture_starting_in_a_transfer", captureStartingInATransfer(), AllSignals,
                       ":wordsize=4", ":sdoff=0"},
        AnnotationCase{"no_cs_channel", spiCapture(framesOf(Session, 24), Mode0, {}, WithoutCs),
                       WithoutCs, "", ""},
        AnnotationCase{"no_miso_channel", spiCapture(framesOf(Session, 24), Mode0, {}, WithoutMiso),
                       WithoutMiso, "", ""},
        AnnotationCase{"no_mosi_channel",
                       spiCapture(framesOf({{0x0E0010, 0x00400}, {0x0E0010, 0x00400}}, 24), Mode0,
                                  {}, WithoutMosi),
                       WithoutMosi, "", ":rdsel=0"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
