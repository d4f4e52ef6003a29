// Feeds arbitrary bytes to the capture reader as the lines of a capture
// stream, pairs them into transfers and reads each transfer in its chip's
// conversation, and checks that a decoded write always comes from a line that
// is MOSI (by its class, or without class), never from a MISO line.
#include "model/capture_transfers.h"
#include "model/conversation.h"
#include "model/text_rules.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace {

void require(bool condition, const char* what) {
    if (!condition) {
        std::fprintf(stderr, "property violated: %s\n", what);
        std::abort();
    }
}

// The input's lines by number, as the reader numbers them.
std::vector<std::string> linesOf(std::string_view text) {
    std::vector<std::string> lines{""};
    travix::TextBuffer buffer(text);
    travix::LineReader reader(buffer, {}, std::max(travix::LineReader::MaxLineLength, text.size()));
    for (travix::InputLine line; reader.next(line);)
        lines.emplace_back(line.text);
    return lines;
}

bool isMisoLine(const std::string& line) {
    const std::string_view text =
        travix::trimmed(std::string_view(line).substr(0, travix::commentStart(line)));
    const std::optional<travix::CaptureReading> capture = travix::readCaptureLine(text);
    if (!capture)
        return false;
    const auto* read = std::get_if<travix::CaptureLine>(&*capture);
    return read && read->direction == travix::CaptureDirection::Miso;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    // The first byte picks what is in effect at the start and the word size.
    travix::ConversationOptions options;
    if (data[0] & 1)
        options.rdsel = data[0] >> 1 & 3;
    if (data[0] & 8)
        options.stepDirectionOff = (data[0] & 16) != 0;
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    const std::vector<std::string> lines = linesOf(text);

    travix::DatagramReader reader(travix::InputForm::DatagramLines);
    if (data[0] & 32)
        reader.setCaptureWordBits(data[0] & 64 ? 24 : 20);
    std::map<std::string, travix::Conversation> chips;
    travix::TextBuffer buffer(text);
    travix::readTransfers(
        buffer, "standard input", reader,
        [&](const travix::InputPlace& place, const travix::PairedReading& paired) {
            require(place.number >= 1 && place.number < lines.size(),
                    "a reading names a line of the input");
            const auto* transfer = std::get_if<travix::CaptureTransfer>(&paired);
            if (!transfer)
                return;
            require(transfer->write || transfer->reply, "a transfer holds data");
            if (transfer->write)
                require(!isMisoLine(lines[place.number]), "a write comes from a MOSI line");
            if (transfer->reply)
                require(*transfer->reply < (1u << travix::DatagramBits), "a reply is 20 bits");
            auto chip = chips.try_emplace(transfer->instance, options).first;
            const travix::DecodedTransfer decoded =
                chip->second.next(transfer->write, transfer->reply);
            require(decoded.write.has_value() == transfer->write.has_value(),
                    "a write is decoded when captured");
        });
    return 0;
}
