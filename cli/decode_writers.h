#pragma once

#include "model/datagram_decoding.h"

#include <iosfwd>
#include <memory>

// How the decode command prints what a datagram holds, one writer per output
// format. Malformed datagrams never reach a writer: they are reported on
// standard error.
namespace travix::cli {

class DecodeWriter {
  public:
    virtual ~DecodeWriter() = default;
    virtual void write(const NoRegister& datagram) = 0;
    virtual void write(const DecodedRegister& datagram) = 0;
};

// For people: a heading with the datagram and its register, then one aligned
// row per setting (field, control, value and, for a list, the caption of its
// entry), blocks separated by a blank line.
std::unique_ptr<DecodeWriter> textDecodeWriter(std::ostream& out);

// For programs: one JSON object per line,
//   {"datagram":"080180","word":524672,"register":"CHOPCONF",
//    "settings":{"TBL":{"control":"CbChopConfTbl","value":0,"caption":"16 clocks"},...}}
// with "register":null for a datagram that selects none, "caption":null for a
// list index without an entry, and for DRVCTRL "coilCurrent" and, when set, "note".
std::unique_ptr<DecodeWriter> jsonDecodeWriter(std::ostream& out);

} // namespace travix::cli
