#pragma once

#include "cli/decode_writer.h"

#include <iosfwd>

// Decoded datagrams for people: a heading with the datagram and its register,
// then one aligned row per setting (field, control, value and, for a list,
// the caption of its entry), blocks separated by a blank line.
namespace travix::cli {

class TextDecodeWriter : public DecodeWriter {
  public:
    explicit TextDecodeWriter(std::ostream& out) : out_(out) {}
    void write(const NoRegister& datagram) override;
    void write(const DecodedRegister& datagram) override;

  private:
    void startBlock();

    std::ostream& out_;
    bool first_ = true;
};

} // namespace travix::cli
