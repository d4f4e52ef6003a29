#include "cli/command_line.h"
#include "cli/commands.h"
#include "cli/decode_writers.h"
#include "cli/typed_text.h"
#include "model/datagram_decoding.h"

#include <istream>
#include <memory>
#include <ostream>
#include <string>

namespace travix::cli {
namespace {

// One line of decoder input, as logic analysers and hand-written files give
// it: white space around the datagram, an optional "0x" or "0X" before its
// digits, and "#" starting a comment that runs to the end of the line.
struct DatagramInput {
    std::string_view text;   // the datagram as written, for messages
    std::string_view digits; // what the decoder reads
};

// nullopt for a line with nothing but white space or a comment.
std::optional<DatagramInput> datagramInput(std::string_view line) {
    const std::string_view text = trimmed(line.substr(0, line.find('#')));
    if (text.empty())
        return std::nullopt;
    std::string_view digits = text;
    if (digits.size() >= 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X'))
        digits.remove_prefix(2);
    return DatagramInput{text, digits};
}

// Decodes one line; false when it holds a malformed datagram.
bool decodeLine(std::string_view line, std::string_view place, DecodeWriter& writer,
                std::ostream& err) {
    const std::optional<DatagramInput> input = datagramInput(line);
    const DecodeResult result = decodeDatagram(input ? input->digits : std::string_view{});
    if (std::holds_alternative<ParseFailure>(result)) {
        reportError(err, std::string(place) + ": \"" + std::string(input ? input->text : line) +
                             "\" is not a datagram: expected hexadecimal digits, at most FFFFFFFF");
        return false;
    }
    if (const auto* none = std::get_if<NoRegister>(&result))
        writer.write(*none);
    else
        writer.write(std::get<DecodedRegister>(result));
    return true;
}

} // namespace

ExitStatus runDecode(std::span<const std::string_view> args, std::istream& in, std::ostream& out,
                     std::ostream& err) {
    const CommandLine commandLine(args, {.flags = {"--json"}, .valueOptions = {}});
    const std::unique_ptr<DecodeWriter> writer =
        commandLine.has("--json") ? jsonDecodeWriter(out) : textDecodeWriter(out);

    bool allDecoded = true;
    const std::vector<std::string_view>& operands = commandLine.operands();
    if (!operands.empty()) {
        for (std::size_t i = 0; i < operands.size(); ++i)
            allDecoded &=
                decodeLine(operands[i], "argument " + std::to_string(i + 1), *writer, err);
    } else {
        std::string line;
        for (std::size_t number = 1; std::getline(in, line); ++number) {
            if (!datagramInput(line))
                continue;
            allDecoded &= decodeLine(line, "line " + std::to_string(number), *writer, err);
            out.flush();
        }
    }
    return allDecoded ? ExitStatus::Success : ExitStatus::Failure;
}

} // namespace travix::cli
