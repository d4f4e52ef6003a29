#pragma once

#include "cli/decode_writer.h"

#include <iosfwd>

// Decoded datagrams for programs: one JSON object per line,
//   {"datagram":"080180","word":524672,"register":"CHOPCONF",
//    "settings":{"TBL":{"control":"CbChopConfTbl","value":0,"caption":"16 clocks"},...}}
// with "register":null for a datagram that selects none, "caption":null for a
// list index without an entry, and for DRVCTRL "coilCurrent" and, when set, "note".
namespace travix::cli {

class JsonDecodeWriter : public DecodeWriter {
  public:
    explicit JsonDecodeWriter(std::ostream& out) : out_(out) {}
    void write(const NoRegister& datagram) override;
    void write(const DecodedRegister& datagram) override;

  private:
    std::ostream& out_;
};

} // namespace travix::cli
