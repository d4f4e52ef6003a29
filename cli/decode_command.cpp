#include "cli/decode_command.h"

#include "cli/command_line.h"
#include "cli/datagram_input.h"
#include "cli/error_report.h"
#include "cli/json_decode_writer.h"
#include "cli/text_decode_writer.h"
#include "cli/usage_error.h"
#include "model/datagram_decoding.h"

#include <istream>
#include <memory>
#include <ostream>
#include <string>

namespace travix::cli {
namespace {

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
    std::unique_ptr<DecodeWriter> writer;
    std::vector<std::string_view> operands;
    try {
        const CommandLine commandLine(args, {.flags = {"--json"}, .valueOptions = {}});
        operands = commandLine.operands();
        if (commandLine.has("--json"))
            writer = std::make_unique<JsonDecodeWriter>(out);
        else
            writer = std::make_unique<TextDecodeWriter>(out);
    } catch (const UsageError& error) {
        reportError(err, error.what());
        return ExitStatus::UsageError;
    }

    bool allDecoded = true;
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
