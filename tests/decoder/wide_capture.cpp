/*
 * Writes VCD capture text for SPI frames up to 64 bits wide. chainFrame packs two chips' 20-bit
 * words into one 40-bit frame. wideCapture then sends the frames in order, each between a falling
 * and a rising cs, most significant bit first, with mosi and miso changing on the same tick.
 */
#include "wide_capture.h"

namespace travix::test {
namespace {

constexpr int Unit = 20;
constexpr std::uint64_t UnitMask = (std::uint64_t{1} << Unit) - 1;

} // namespace

WideFrame chainFrame(std::uint32_t farDatagram, std::uint32_t nearDatagram, std::uint32_t farReply,
                     std::uint32_t nearReply) {
    // The far word lands in bits 39..20 and the near word in bits 19..0. For example, far 0x80180
    // and near 0x00008 give mosi 0x8018000008; any bits above the 20th of an argument are dropped.
    return {(farDatagram & UnitMask) << Unit | (nearDatagram & UnitMask),
            (farReply & UnitMask) << Unit | (nearReply & UnitMask), 2 * Unit};
}

std::string wideCapture(std::span<const WideFrame> frames, SpiMode mode) {
    const SpiTiming timing;
    const int idle = mode.clockIdlesHigh ? 1 : 0;
    VcdCapture capture;
    capture.set(0, VcdCapture::Cs, 1);
    capture.set(0, VcdCapture::Clk, idle);
    capture.set(0, VcdCapture::Mosi, 0);
    capture.set(0, VcdCapture::Miso, 0);
    long t = 0;
    for (const WideFrame& frame : frames) {
        t += timing.idle;
        capture.set(t, VcdCapture::Cs, 0);
        // Each bit takes three ticks, and the mode places its data change before or after the
        // active clock edge.
        for (int bit = frame.bits - 1; bit >= 0; --bit) {
            const int mosi = static_cast<int>(frame.mosi >> bit & 1);
            const int miso = static_cast<int>(frame.miso >> bit & 1);
            // As drawFrames: in mode 3 the first edge shifts, the second samples.
            if (mode.sampleOnSecondEdge)
                capture.set(++t, VcdCapture::Clk, 1 - idle);
            capture.set(++t, VcdCapture::Mosi, mosi);
            capture.set(t, VcdCapture::Miso, miso);
            if (!mode.sampleOnSecondEdge)
                capture.set(++t, VcdCapture::Clk, 1 - idle);
            capture.set(++t, VcdCapture::Clk, idle);
        }
        t += timing.hold;
        capture.set(t, VcdCapture::Cs, 1);
    }
    return capture.text();
}

} // namespace travix::test
