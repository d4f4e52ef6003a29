#pragma once

#include "model/register_words.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

// The chip's side of a transfer: the 20-bit reply it shifts out while a
// datagram is shifted in, and the coil-current form DRVCTRL takes while the
// step/direction input is off. Like the register layouts, each is one table
// that decoding, composing and the generated decoder tables read.
namespace travix {

// One 20-bit reply; bits 31..20 are never part of it.
using ReplyWord = std::uint32_t;

// A status flag of the reply: one bit, set while the condition holds.
struct ReplyFlag {
    std::string_view name;        // "OT"
    std::uint8_t bit;             // 1
    std::string_view description; // "overtemperature shutdown"
};

// The eight flags, in bit order from bit 0 (SG) to bit 7 (STST). Bits 9..8
// are reserved.
std::span<const ReplyFlag> replyFlags();

// A value of the readout in bits 19..10: the reply's bits
// [wordLsb, wordLsb + width) are the value's bits [valueLsb, valueLsb + width),
// the value's lower bits zero.
struct ReadoutField {
    std::string_view name;        // "MSTEP"
    std::uint8_t wordLsb;         // 10
    std::uint8_t width;           // 10
    std::uint8_t valueLsb;        // 0; 5 for the loadProbe value at RDSEL 2
    std::string_view description; // "microstep position of coil A"
};

// What one RDSEL value selects into bits 19..10; RDSEL 3 is reserved and
// holds no fields.
struct Readout {
    int rdsel;
    std::string_view caption; // "Microstep position", as the RDSEL list's entry
    std::span<const ReadoutField> fields;
};

inline constexpr int ReadoutSelections = 4;

// The most fields a readout holds (RDSEL 2's two).
inline constexpr std::size_t MaxReadoutFields = 2;

// rdsel 0..3; throws std::out_of_range otherwise.
const Readout& readoutOf(int rdsel);

// A field's value in a reply.
int readoutValue(const ReadoutField& field, ReplyWord reply);

// The two DRVCONF settings that decide how the next transfers read: RDSEL
// picks the readout of every later reply, SDOFF the form of every later
// DRVCTRL datagram.
const FieldLayout& readoutSelectLayout();
const FieldLayout& stepDirectionOffLayout();

// DRVCTRL in its coil-current form, in bit order from the top: PHA, CA, PHB,
// CB. The settings have no control of the window (their control name is
// empty); composing and decoding read this table as they read a register's.
std::span<const FieldLayout> coilCurrentLayout();

} // namespace travix
