#pragma once

#include "model/capture_transfers.h"
#include "model/conversation.h"
#include "model/datagram_decoding.h"
#include "model/datagram_reader.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

// The decode command (decode_command.cpp) and how it prints what a datagram
// holds, one writer per output format (decode_text.cpp, decode_json.cpp). A
// malformed datagram is reported on standard error by the caller; the writer
// only puts it into the stream where the format wants results to line up
// with the input. Each writer hands the stream one whole record (a block of
// text, a JSON object) at a time.
namespace travix::cli {

// The bits of a datagram beyond those the chip reads, which both formats
// show when set.
inline constexpr std::uint32_t IgnoredBits = ~((std::uint32_t{1} << DatagramBits) - 1);

// With --changes, how a chip's reply differs from its previous one: the flags
// that rose and fell (bit masks of the reply's bits 7..0) and whether the
// readout changed (its RDSEL, or a value). The first reply of a chip rises
// every flag it raises and changes its readout.
struct ReplyChange {
    std::uint32_t rose = 0;
    std::uint32_t fell = 0;
    bool readoutChanged = false;
};

// What a datagram changed against its register's previous one, for
// --changes: `changed` holds only the settings that differ, each with the
// value it had before (nullopt: the previous datagram did not assign it, or
// there was none); the bits no setting holds, when they changed.
struct RegisterChanges {
    const DecodedRegister& changed;
    std::array<std::optional<int>, Assignments::Capacity> previous{};
    struct Bits {
        std::uint32_t previous;
        std::uint32_t now;
    };
    std::optional<Bits> bitsOfNoSetting{};
};

class DecodeWriter {
  public:
    virtual ~DecodeWriter() = default;
    // A datagram line's write in the form in effect; a DRVCTRL write of
    // unknown form is shown in its step/direction reading, `unknownForm`,
    // with the note that it may be coil currents. With --changes the write
    // holds only the settings that changed, `changes` what they were ("TOFF
    // 0 -> 5", in JSON "previous" beside "value", and the bits that no
    // setting holds when they changed); nullptr without --changes or for a
    // write that is no register's settings.
    virtual void writeWrite(const InputPlace& place, const DecodedWrite& write,
                            const std::optional<DecodedRegister>& unknownForm,
                            const RegisterChanges* changes) = 0;
    virtual void writeError(const InputPlace& place, std::string_view message) = 0;
    // A capture's transfer: its write in the form in effect, its reply. A
    // DRVCTRL write of unknown form is shown in both readings, its
    // step/direction one `unknownForm`. With --changes the write holds only the settings that
    // changed, `writeChanges` what they were (nullptr without --changes or
    // for a write that is no register's settings). A write refused by
    // --strict is not in `decoded`; `refusal` then says why, and the reply
    // is shown all the same.
    virtual void writeTransfer(const CaptureTransfer& transfer, const DecodedTransfer& decoded,
                               const std::optional<DecodedRegister>& unknownForm,
                               const std::optional<ReplyChange>& replyChange,
                               const RegisterChanges* writeChanges,
                               std::optional<std::string_view> refusal) = 0;
    // A reply typed in (decode --reply).
    virtual void writeReply(const InputPlace& place, const DecodedReply& reply) = 0;
};

// A writer's record into the stream's buffer in one piece. A buffer that
// takes less sets the stream's bad bit, which throws as any failed write of
// the tool does.
void writeWhole(std::ostream& out, std::string_view record);

// For people: a heading with the datagram and its register, then one aligned
// row per setting (field, control, value, code and, for a list, the caption
// of its entry), blocks separated by a blank line. Errors are not repeated
// in the stream.
std::unique_ptr<DecodeWriter> textDecodeWriter(std::ostream& out);

// For programs: one JSON object per line,
//   {"line":1,"datagram":"080180","word":524672,"register":"CHOPCONF","settings":
//    {"TBL":{"control":"CbChopConfTbl","value":0,"code":0,"caption":"16 clocks"},...}}
// with "argument" instead of "line" for operands, "register":null for a
// datagram that selects none, "caption":null for a list value without an
// entry, and "ignoredBits" (the hexadecimal of bits 31..20) when any of those
// is set. Every DRVCTRL object has "form": "step/direction", "coil current"
// (its settings PHA, CA, PHB, CB as {"value","code"}), or null while no
// DRVCONF or --sdoff tells, with then the step/direction reading in
// "settings", "coilCurrent" and, when it is true, "note", and both readings
// in "readings":{"step/direction":{...},"coil current":{...}}. A malformed
// datagram gives {"line":4,"error":"..."} in its place. A capture's transfer
// adds "instance" and "samples":[first,last] (when the line gives them),
// and "reply":{"datagram","word","rdsel" (null: not known),
// "flags":{"SG":0,...},"readout":{"MSTEP":N}}, with --changes in the reply
// "changes":{"rose":["OT"],"fell":[],"readout":true}; a transfer without a captured
// write has no "datagram" of its own, one whose write --strict refuses has
// "error" instead, its reply kept, and a reply typed in only "reply".
// With --changes a changed setting has "previous" after "value", and a change
// of the bits no setting holds gives
// "bitsOfNoSetting":{"value":"000080","previous":"000000"}.
std::unique_ptr<DecodeWriter> jsonDecodeWriter(std::ostream& out);

} // namespace travix::cli
