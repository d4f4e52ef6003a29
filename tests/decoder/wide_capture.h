#pragma once

#include "support/spi_capture.h"

#include <cstdint>
#include <span>
#include <string>

// Frames wider than the capture writer's 32 bits: those of a daisy chain of
// two chips, one transfer for both. MOSI carries the far chip's datagram,
// then the near chip's (the chip next to MOSI keeps the last 20 bits and
// passes the rest on); MISO the far chip's reply, then the near chip's,
// which comes out through the far chip after its own.
namespace travix::test {

struct WideFrame {
    std::uint64_t mosi;
    std::uint64_t miso;
    int bits;
};

WideFrame chainFrame(std::uint32_t farDatagram, std::uint32_t nearDatagram, std::uint32_t farReply,
                     std::uint32_t nearReply);

// A capture of the frames on cs, clk, mosi and miso, timed as spiCapture's
// default timing.
std::string wideCapture(std::span<const WideFrame> frames, SpiMode mode);

} // namespace travix::test
