/*
 * Writes value change dumps of SPI transfers for tests. VcdCapture keeps level changes as text in
 * time order, and text() puts the declarations of its signals in front of them. drawFrames turns
 * frames into such changes at three time units per bit, and spiCapture joins the two into one
 * call. chipFrame lays a 20-bit datagram and reply into a frame of any length.
 */
#include "support/spi_capture.h"

#include <algorithm>
#include <stdexcept>

namespace travix::test {
namespace {

// Indexed by Signal value, so the order must follow the enum: Cs, Clk, Mosi, Miso, Cs2.
constexpr const char* SignalNames[VcdCapture::Signals] = {"cs", "clk", "mosi", "miso", "cs2"};
// Each signal's one-character identifier, used by both its $var line and its change lines.
constexpr char SignalCodes[VcdCapture::Signals] = {'!', '"', '#', '$', '%'};

bool declares(const std::vector<VcdCapture::Signal>& signals, VcdCapture::Signal signal) {
    return std::find(signals.begin(), signals.end(), signal) != signals.end();
}

} // namespace

VcdCapture::VcdCapture(std::vector<Signal> signals) : signals_(std::move(signals)) {}

std::vector<std::string> VcdCapture::namesOf(const std::vector<Signal>& signals) {
    std::vector<std::string> names;
    for (const Signal signal : signals)
        names.emplace_back(signal == Cs && declares(signals, Cs2) ? "cs1" : SignalNames[signal]);
    return names;
}

void VcdCapture::set(long at, Signal signal, int level) {
    // This check comes before the signal filter, so a change to an undeclared signal must also
    // keep time order, and it still advances end_.
    if (at < end_)
        throw std::logic_error("VcdCapture: changes must come in time order");
    end_ = at;
    if (!declares(signals_, signal))
        return;
    // A "#time" line is written once per time, and later changes at that time go under it. Because
    // written_ starts at -1, the first change gets a time line even at 0.
    if (at != written_) {
        changes_ += '#' + std::to_string(at) + '\n';
        written_ = at;
    }
    // Any nonzero level is written as 1.
    changes_ += (level ? '1' : '0');
    changes_ += SignalCodes[signal];
    changes_ += '\n';
}

std::string VcdCapture::text() const {
    std::string vcd = "$timescale 1 us $end\n$scope module board $end\n";
    const std::vector<std::string> names = namesOf(signals_);
    for (std::size_t i = 0; i < signals_.size(); ++i)
        vcd += std::string("$var wire 1 ") + SignalCodes[signals_[i]] + ' ' + names[i] + " $end\n";
    vcd += "$upscope $end\n$enddefinitions $end\n";
    // The closing timestamp gives the last levels a duration: a last change at 500 ends with
    // "#501".
    return vcd + changes_ + '#' + std::to_string(end_ + 1) + '\n';
}

SpiFrame chipFrame(std::uint32_t datagram, std::uint32_t reply, int bits) {
    constexpr int Unit = 20;
    constexpr std::uint32_t UnitMask = (std::uint32_t{1} << Unit) - 1;
    // In a 24-bit frame the reply moves left by 4, so its 20 bits go out first and four zeros
    // follow. In a 16-bit frame it moves right by 4 and loses its lowest four bits. The datagram
    // stays in the low bits, so it is clocked in last, behind leading zeros.
    const std::uint32_t replyBits =
        bits >= Unit ? (reply & UnitMask) << (bits - Unit) : (reply & UnitMask) >> (Unit - bits);
    return {datagram & UnitMask, replyBits, bits};
}

void drawFrames(VcdCapture& capture, std::span<const SpiFrame> frames, SpiMode mode,
                SpiTiming timing) {
    const int idle = mode.clockIdlesHigh ? 1 : 0;
    long t = capture.end();
    // Only an empty capture gets starting levels: both chip selects high, the clock idle and the
    // data lines low. Later calls continue from end().
    if (t == 0) {
        capture.set(0, VcdCapture::Cs, 1);
        capture.set(0, VcdCapture::Cs2, 1);
        capture.set(0, VcdCapture::Clk, idle);
        capture.set(0, VcdCapture::Mosi, 0);
        capture.set(0, VcdCapture::Miso, 0);
    }
    for (const SpiFrame& frame : frames) {
        if (frame.chipSelect != VcdCapture::Cs && frame.chipSelect != VcdCapture::Cs2)
            throw std::logic_error("drawFrames: a frame's chip select must be Cs or Cs2");
        t += timing.idle;
        capture.set(t, frame.chipSelect, 0);
        // MSB first, from bit bits-1 down to 0.
        for (int bit = frame.bits - 1; bit >= 0; --bit) {
            const int mosi = static_cast<int>(frame.mosi >> bit & 1);
            const int miso = static_cast<int>(frame.miso >> bit & 1);
            // Either way a bit takes three units. With the second edge sampling, the clock leaves
            // idle before the data changes. Otherwise the data comes first, so the first edge
            // samples it.
            if (mode.sampleOnSecondEdge) {
                // The first edge shifts the bit out, the second samples it.
                capture.set(++t, VcdCapture::Clk, 1 - idle);
                capture.set(++t, VcdCapture::Mosi, mosi);
                capture.set(t, VcdCapture::Miso, miso);
                capture.set(++t, VcdCapture::Clk, idle);
            } else {
                capture.set(++t, VcdCapture::Mosi, mosi);
                capture.set(t, VcdCapture::Miso, miso);
                capture.set(++t, VcdCapture::Clk, 1 - idle);
                capture.set(++t, VcdCapture::Clk, idle);
            }
        }
        // With the default timing, one 8-bit frame on an empty capture has CS fall at 10 and the
        // last clock edge at 34, so CS rises at 35.
        t += timing.hold;
        capture.set(t, frame.chipSelect, 1);
    }
}

std::string spiCapture(std::span<const SpiFrame> frames, SpiMode mode, SpiTiming timing,
                       std::vector<VcdCapture::Signal> signals) {
    VcdCapture capture(std::move(signals));
    drawFrames(capture, frames, mode, timing);
    return capture.text();
}

} // namespace travix::test
