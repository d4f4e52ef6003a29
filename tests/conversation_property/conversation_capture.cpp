#include "conversation_capture.h"

#include "model/register_words.h"

#include <random>

namespace travix::test {

std::vector<Transfer> randomConversation(std::uint32_t seed, int count, bool noRegister) {
    std::mt19937 dice(seed);
    std::uniform_int_distribution<std::uint32_t> bits20(0, 0xFFFFF);
    std::uniform_int_distribution<int> pick(0, 19);
    std::vector<Transfer> transfers;
    for (int i = 0; i < count; ++i) {
        const int choice = pick(dice);
        std::uint32_t word = bits20(dice);
        if (choice < 5)
            word = registerInfo(RegisterId::DrvConf).base | (word & 0x1FFFF);
        else if (choice < 9)
            word &= 0x3FFFF; // DRVCTRL
        else if (choice < 19 || !noRegister)
            word = registerInfo(AllRegisters[1 + choice % 4]).base | (word & 0x1FFFF);
        else
            word = 0x40000 | (word & 0x3FFFF); // selects no register
        // Now and then a reply whose top digit is 0: its word prints shorter.
        const std::uint32_t reply = bits20(dice);
        transfers.push_back({word, pick(dice) < 3 ? reply & 0xFFFF : reply});
    }
    return transfers;
}

namespace {

constexpr std::uint32_t Bits20 = 0xFFFFF;

// The frame's first `clocks` bits, as a frame of that many.
SpiFrame firstClocks(const SpiFrame& frame, int clocks) {
    const int dropped = frame.bits - clocks;
    return {frame.mosi >> dropped, frame.miso >> dropped, clocks, frame.chipSelect};
}

// The bits after the first `clocks`, as a frame of their own.
SpiFrame lastClocks(const SpiFrame& frame, int clocks) {
    const int kept = frame.bits - clocks;
    const std::uint32_t mask = (std::uint32_t{1} << kept) - 1;
    return {frame.mosi & mask, frame.miso & mask, kept, frame.chipSelect};
}

} // namespace

DrawnCapture drawConversation(const std::vector<Transfer>& transfers, const CaptureShape& shape,
                              std::uint32_t seed) {
    std::mt19937 dice(seed ^ 0x5EED);
    std::uniform_int_distribution<int> percent(0, 99);
    DrawnCapture drawn;
    drawn.signals = {VcdCapture::Cs, VcdCapture::Clk, VcdCapture::Mosi, VcdCapture::Miso};
    if (shape.twoChips)
        drawn.signals.push_back(VcdCapture::Cs2);
    VcdCapture capture(drawn.signals);

    const auto draw = [&](const SpiFrame& frame, SpiTiming timing) {
        const long before = capture.end();
        drawFrames(capture, std::span(&frame, 1), shape.mode, timing);
        DrawnFrame result;
        result.chip = frame.chipSelect == VcdCapture::Cs2 ? 1 : 0;
        result.start = before + timing.idle;
        result.end = capture.end();
        result.clocks = frame.bits;
        result.mosi = frame.mosi;
        result.miso = frame.miso;
        if (frame.bits >= 20) {
            result.write = frame.mosi & Bits20;
            result.reply = frame.miso >> (frame.bits - 20) & Bits20;
        }
        drawn.frames.push_back(result);
    };

    for (const Transfer& transfer : transfers) {
        SpiFrame frame = chipFrame(transfer.write, transfer.reply, shape.bits);
        if (shape.twoChips && percent(dice) < 50)
            frame.chipSelect = VcdCapture::Cs2;
        if (shape.padding && shape.bits > 20)
            frame.mosi |= (dice() & ((1u << (shape.bits - 20)) - 1)) << 20;
        const int roll = percent(dice);
        if (shape.cut && roll < 10) {
            // Cut after a few clocks fewer than the frame's.
            draw(firstClocks(frame, frame.bits - 1 - static_cast<int>(dice() % 3)), {});
        } else if (shape.cut && roll < 20) {
            draw(frame, {.idle = 10, .hold = 8}); // CS# raised late
        } else if (shape.glitch && roll < 10) {
            // CS# up for one unit, often near the start (the chip then
            // latches the datagram all the same): two frames for the chip.
            const int first = percent(dice) < 50 ? 1 + static_cast<int>(dice() % 4)
                                                 : 4 + static_cast<int>(dice() % (frame.bits - 8));
            draw(firstClocks(frame, first), {});
            draw(lastClocks(frame, first), {.idle = 1, .hold = 1});
        } else if (shape.glitch && roll < 20 && capture.end() > 0) {
            // CS# pulses with no clock before the frame.
            const long at = capture.end() + 5;
            capture.set(at, frame.chipSelect, 0);
            capture.set(at + 1, frame.chipSelect, 1);
            draw(frame, {});
        } else {
            draw(frame, {});
        }
    }
    drawn.vcd = capture.text();
    return drawn;
}

} // namespace travix::test
