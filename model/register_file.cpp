#include "model/register_file.h"

#include "model/coil_current.h"
#include "model/datagram_decoding.h"
#include "model/datagram_reader.h"
#include "model/input_lines.h"
#include "model/sense_resistance.h"
#include "model/text_rules.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <stdexcept>
#include <system_error>
#include <utility>
#include <vector>

namespace travix {
namespace {

constexpr std::string_view Heading = "# Travix register file";
// The widest name, CHOPCONF or SGCSCONF, and the space after it.
constexpr std::size_t NameColumn = 9;

std::string nameOf(RegisterId id) {
    return std::string(registerInfo(id).name);
}

// The length of the UTF-8 sequence at the start of text, or 0 when it is
// malformed: a stray continuation byte, a truncated sequence, an overlong
// form, a surrogate or a code point above U+10FFFF.
std::size_t utf8SequenceLength(std::string_view text) {
    const auto byte = [&text](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(0);
    if (lead < 0x80)
        return 1;
    std::size_t length = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0)
            low = 0xA0; // overlong below U+0800
        if (lead == 0xED)
            high = 0x9F; // the surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0)
            low = 0x90; // overlong below U+10000
        if (lead == 0xF4)
            high = 0x8F; // above U+10FFFF
    } else {
        return 0;
    }
    if (text.size() < length || byte(1) < low || byte(1) > high)
        return 0;
    for (std::size_t i = 2; i < length; ++i)
        if (byte(i) < 0x80 || byte(i) > 0xBF)
            return 0;
    return length;
}

// Why a line is not text, or nullopt: a NUL byte or a byte that is not UTF-8.
std::optional<std::string_view> whyNotText(std::string_view line) {
    for (std::size_t at = 0; at < line.size();) {
        if (line[at] == '\0')
            return "holds a NUL byte; a register file is text";
        const std::size_t length = utf8SequenceLength(line.substr(at));
        if (length == 0)
            return "is not UTF-8 text";
        at += length;
    }
    return std::nullopt;
}

// The first line that is not text, by the line ends every reader counts.
std::optional<RegisterFileError> firstNonTextLine(std::string_view text) {
    TextBuffer buffer(text);
    LineReader lines(buffer, {}, std::max(LineReader::MaxLineLength, text.size()));
    for (InputLine line; lines.next(line);)
        if (const std::optional<std::string_view> why = whyNotText(line.text))
            return RegisterFileError{line.number, std::string(*why)};
    return std::nullopt;
}

// A comment ends at the end of its line, so it must hold no line break.
std::string oneLine(std::string text) {
    std::replace_if(text.begin(), text.end(), isLineEnd, ' ');
    return text;
}

} // namespace

RegisterFileParse parseRegisterFile(std::string_view text) {
    if (std::optional<RegisterFileError> error = firstNonTextLine(text))
        return std::move(*error);

    RegisterFile file;
    std::optional<RegisterFileError> error;
    // Two words for one register are a slip of editing, a line copied or a
    // merge gone wrong; loading either of them could be the wrong one.
    std::array<std::size_t, 5> registerLines{};
    std::size_t senseResistanceLineNumber = 0;
    DatagramReader reader(InputForm::RegisterFile);
    readLines(text, {}, reader, [&](const InputPlace& place, const LineReading& reading) {
        if (error)
            return;
        const std::size_t number = place.number;
        if (const auto* malformed = std::get_if<MalformedLine>(&reading)) {
            error = RegisterFileError{number, malformed->message};
        } else if (const auto* datagram = std::get_if<LineDatagram>(&reading)) {
            const RegisterId id = *datagram->named;
            std::size_t& first = registerLines[static_cast<std::size_t>(id)];
            if (first != 0)
                error = RegisterFileError{number, nameOf(id) +
                                                      " appears a second time; first on line " +
                                                      std::to_string(first)};
            first = number;
            file.word(id) = datagram->datagram.word;
        } else if (const auto* resistance = std::get_if<SenseResistanceReading>(&reading)) {
            if (senseResistanceLineNumber != 0)
                error = RegisterFileError{number, "RSENSE appears a second time; first on line " +
                                                      std::to_string(senseResistanceLineNumber)};
            senseResistanceLineNumber = number;
            file.senseResistance = resistance->ohms;
        }
    });
    if (error)
        return *error;
    if (file == RegisterFile{})
        return RegisterFileError{0, "holds no register word and no RSENSE"};
    return file;
}

std::string describe(const RegisterFileError& error) {
    if (error.line == 0)
        return error.message;
    return "line " + std::to_string(error.line) + ": " + error.message;
}

std::string registerFileText(const RegisterFile& file, const EntryCaptions* captions) {
    struct Row {
        std::string name;
        std::string value;
        std::string comment;
    };
    std::vector<Row> rows;
    // A DRVCTRL word is commented in the form the file's DRVCONF sets.
    const std::optional<RegisterWord> drvConf = file.word(RegisterId::DrvConf);
    const DrvCtrlForm form = drvConf ? drvCtrlFormAfter(*drvConf) : DrvCtrlForm::StepDirection;
    for (RegisterId id : AllRegisters) {
        const std::optional<RegisterWord> word = file.word(id);
        if (!word)
            continue;
        const DecodeResult decoded = decodeWord(*word);
        const auto* settings = std::get_if<DecodedRegister>(&decoded);
        if (settings == nullptr || settings->id != id)
            throw std::invalid_argument("registerFileText: the word " + hexText(*word) +
                                        " does not select " + nameOf(id));
        rows.push_back({nameOf(id), hexText(*word),
                        captions != nullptr
                            ? oneLine(describeConfigurationWord(*settings, form, *captions))
                            : ""});
    }
    if (file.senseResistance) {
        const double ohms = *file.senseResistance;
        if (!std::isfinite(ohms) || !(ohms >= 0))
            throw std::invalid_argument("registerFileText: RSENSE must be a finite number of "
                                        "ohms, at least 0");
        rows.push_back(
            {std::string(SenseResistanceName), senseResistanceText(ohms), captions ? "ohms" : ""});
    }

    std::size_t valueColumn = 0;
    for (const Row& row : rows)
        valueColumn = std::max(valueColumn, row.value.size());
    std::string text(Heading);
    text += '\n';
    for (const Row& row : rows) {
        appendPadded(text, row.name, NameColumn);
        if (row.comment.empty()) {
            text += row.value;
        } else {
            appendPadded(text, row.value, valueColumn);
            text += "  # ";
            text += row.comment;
        }
        text += '\n';
    }
    return text;
}

} // namespace travix
