#pragma once

#include "model/datagram_decoding.h"

#include <string_view>

// How the decode command prints what a datagram holds; one implementation per
// output format. Malformed datagrams never reach a writer: they are reported
// on standard error.
namespace travix::cli {

class DecodeWriter {
  public:
    virtual ~DecodeWriter() = default;
    virtual void write(const NoRegister& datagram) = 0;
    virtual void write(const DecodedRegister& datagram) = 0;
};

} // namespace travix::cli
