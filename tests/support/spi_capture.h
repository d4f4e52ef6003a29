#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

// Logic-analyser captures of SPI transfers as value change dumps (.vcd),
// which sigrok-cli reads with `-I vcd`: one time unit a microsecond, so one
// sample per unit. Signals cs, clk, mosi and miso, each present or not; a
// bus of two chips has chip selects cs1 and cs2 instead of cs.
namespace travix::test {

// One signal's level changes, in time order; the capture is written from
// them, so a test can also draw glitches and cut transfers of its own.
class VcdCapture {
  public:
    // Cs selects the one chip, or the first of two when Cs2 is declared.
    enum Signal { Cs, Clk, Mosi, Miso, Cs2 };
    static constexpr int Signals = 5;

    // Only the signals named are declared, in that order; the changes of
    // others are dropped.
    explicit VcdCapture(std::vector<Signal> signals = {Cs, Clk, Mosi, Miso});

    // The names the dump gives the signals, in their order: "cs", "clk",
    // "mosi", "miso", and "cs1" and "cs2" for the chip selects of two chips.
    static std::vector<std::string> namesOf(const std::vector<Signal>& signals);

    // A change at `at`, no earlier than the last one: the level at `at`.
    void set(long at, Signal signal, int level);

    // The time of the last change.
    long end() const { return end_; }

    // The dump, ending one unit after the last change.
    std::string text() const;

  private:
    std::vector<Signal> signals_;
    std::string changes_;
    long end_ = 0;
    long written_ = -1;
};

struct SpiMode {
    bool clockIdlesHigh;     // CPOL 1
    bool sampleOnSecondEdge; // CPHA 1
};

inline constexpr SpiMode Mode0{false, false};
inline constexpr SpiMode Mode3{true, true};

// One transfer: `bits` bits clocked MSB first, both ways at once, while
// `chipSelect` (Cs, or Cs2 for the second chip) is low.
struct SpiFrame {
    std::uint32_t mosi;
    std::uint32_t miso;
    int bits;
    VcdCapture::Signal chipSelect = VcdCapture::Cs;
};

// The frame of one transfer with the chip: the datagram in the last 20 bits
// clocked in (zeros pad it in front), the reply in the first 20 clocked out
// (zeros after it).
SpiFrame chipFrame(std::uint32_t datagram, std::uint32_t reply, int bits);

// Timing of a capture: each bit takes three units (the data set up, the
// clock's first edge, its second edge); CS# falls `idle` units after the
// last transfer and rises `hold` units after the last clock edge. A hold of
// one or two units ends a frame before another bit could be sampled, as an
// SPI peripheral does; a long hold is firmware that raises CS# later.
struct SpiTiming {
    long idle = 10;
    long hold = 1;
};

// The timing of the tool's capture tests: CS# rises two units after the last
// clock edge.
inline constexpr SpiTiming HoldOfTwo{.idle = 10, .hold = 2};

// Appends the frames to the capture, each frame's chip select low around it.
void drawFrames(VcdCapture& capture, std::span<const SpiFrame> frames, SpiMode mode,
                SpiTiming timing = {});

// A capture of the frames on all four signals, or on the ones named.
std::string spiCapture(std::span<const SpiFrame> frames, SpiMode mode, SpiTiming timing = {},
                       std::vector<VcdCapture::Signal> signals = {
                           VcdCapture::Cs, VcdCapture::Clk, VcdCapture::Mosi, VcdCapture::Miso});

} // namespace travix::test
