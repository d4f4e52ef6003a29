#pragma once

#include "support/spi_capture.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// A random conversation with one or two chips, drawn as a capture of a given
// shape, and what each chip truly holds after every frame: the datagram it
// latches is the last 20 bits clocked in, its reply the first 20 clocked
// out. A frame of fewer than 20 clocks leaves both unknown.
namespace travix::test {

struct Transfer {
    std::uint32_t write; // 20-bit datagram
    std::uint32_t reply; // 20-bit reply
};

// `count` transfers: DRVCONF often (RDSEL and SDOFF change), every register,
// and a word that selects no register only when `noRegister`; now and then
// a reply below 10000.
std::vector<Transfer> randomConversation(std::uint32_t seed, int count, bool noRegister);

// How the frames are drawn.
struct CaptureShape {
    int bits = 24; // 20 or 24
    SpiMode mode = Mode0;
    bool padding = false;  // 24-bit frames with random padding, often not 0
    bool twoChips = false; // frames on cs1 and cs2 at random
    bool cut = false;      // now and then a frame cut short or CS# raised late
    bool glitch = false;   // now and then CS# pulses alone or mid-frame
};

// One frame as drawn: where it lies and what the chip it selects latched.
struct DrawnFrame {
    int chip = 0;   // 0 for cs (or cs1), 1 for cs2
    long start = 0; // CS# falls
    long end = 0;   // CS# rises
    int clocks = 0;
    std::uint32_t mosi = 0; // the bits clocked, first one highest
    std::uint32_t miso = 0;
    std::optional<std::uint32_t> write;
    std::optional<std::uint32_t> reply;
};

struct DrawnCapture {
    std::string vcd;
    std::vector<DrawnFrame> frames; // in time order
    std::vector<VcdCapture::Signal> signals;
};

DrawnCapture drawConversation(const std::vector<Transfer>& transfers, const CaptureShape& shape,
                              std::uint32_t seed);

} // namespace travix::test
