#pragma once

#include "conversation_capture.h"
#include "expected_chip.h"
#include "scratch_runs.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

// Whether what travix-datagram printed of a rendering is the conversation:
// every write and reply right, or refused with a message; never another
// word without one. Each fault is one line naming the transfer or register.
namespace travix::test {

struct DecodeForm {
    bool replies = false; // the rendering shows the chip's replies
    bool samples = false; // its lines carry sample ranges
};

std::vector<std::string> judgeDecode(const CommandRun& run, const DrawnCapture& capture,
                                     DecodeForm form);

// header's words: `sure` when the rendering is one the tool must read, so a
// refusal of a conversation that gives every register is a fault too.
std::vector<std::string> judgeHeader(const CommandRun& run, const ExpectedWords& expected,
                                     bool sure);

// encode --register-file --from-file: each register's word as its page loads
// the last datagram, or `initial` for a register the input does not give.
std::vector<std::string> judgeEncode(const CommandRun& run, const ExpectedWords& expected,
                                     const std::array<std::uint32_t, 5>& initial, bool sure);

// The five words of an encode --register-file output, in register order.
std::array<std::uint32_t, 5> registerFileWords(const std::string& text);

} // namespace travix::test
