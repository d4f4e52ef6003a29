#include "cli/coil_current_operands.h"
#include "cli/command_line.h"
#include "cli/commands.h"
#include "cli/fd_streams.h"
#include "cli/form_facts.h"
#include "cli/input.h"
#include "cli/setting_values.h"
#include "model/capture_transfers.h"
#include "model/datagram_reader.h"
#include "model/page_word.h"
#include "model/register_file.h"
#include "model/text_rules.h"

#include <algorithm>
#include <istream>
#include <ostream>
#include <string>
#include <vector>

namespace travix::cli {
namespace {

constexpr std::size_t NameColumn = 10;

void note(std::ostream& err, std::string_view message) {
    reportError(err, "note: " + std::string(message));
}

// The starting datagrams: each replaces the settings of the register it
// selects, later ones those of earlier ones.
class StartingWords {
  public:
    StartingWords(RegisterValues& values, std::ostream& err) : values_(values), err_(err) {}

    // The number-th --from; a word that is no datagram is a mistake on the
    // command line.
    void loadOperand(std::string_view text, std::size_t number) {
        const InputPlace place{InputPlace::Kind::Argument, number, {}};
        const LineReading reading = readDatagramArgument(text);
        if (const auto* malformed = std::get_if<MalformedLine>(&reading))
            throw UsageError("--from takes a datagram: " + malformed->message);
        const auto& datagram = std::get<LineDatagram>(reading);
        noteReading(err_, place, datagram);
        if (!load(place, datagram.datagram.word))
            throw UsageError(placeText(place) + ": " + hexText(datagram.datagram.word) +
                             " selects no register");
    }

    // The datagram lines of a file, "-" for standard input, read as decode
    // reads its input; a register file's RSENSE is kept for a register file
    // written from them. Each bad line is reported; false when there was one.
    bool loadFile(std::string_view path, std::istream& in) {
        if (path == StandardInputOperand)
            return loadLines(*in.rdbuf(), StandardInputName);
        FdReadBuffer file{std::string(path)};
        return loadLines(file, fileSourceName(path));
    }

    // The last RSENSE that a file gave.
    std::optional<double> senseResistance() const { return senseResistance_; }

  private:
    // Loads the word as the window's page would, with a note when the page
    // holds another word; false for a word that selects no register.
    bool load(const InputPlace& place, std::uint32_t word) {
        const DecodeResult result = decodeWord(word);
        const auto* datagram = std::get_if<DecodedRegister>(&result);
        if (!datagram)
            return false;
        values_.load(*datagram);
        if (const std::optional<std::string> note = pageWordNote(*datagram))
            noteAt(err_, place, *note);
        return true;
    }

    bool loadLines(std::streambuf& source, std::string_view name) {
        DatagramReader reader(InputForm::DatagramLines);
        bool allLoaded = true;
        bool refusedClassless = false;
        const auto refuse = [&](const InputPlace& place, std::string_view message) {
            reportAt(err_, place, message);
            allLoaded = false;
        };
        const auto take = [&](const InputPlace& place, const PairedReading& paired) {
            if (const auto* transfer = std::get_if<CaptureTransfer>(&paired)) {
                // Said once; every such line leaves the word unwritten.
                if (transfer->classlessWrite) {
                    if (!refusedClassless)
                        refuse(place, ClasslessTransferRefusal);
                    refusedClassless = true;
                    allLoaded = false;
                    return;
                }
                // A capture's replies are the chip's, not words to compose from.
                if (transfer->write && !load(place, *transfer->write))
                    refuse(place, hexText(*transfer->write) + " selects no register");
                return;
            }
            const LineReading& reading = std::get<LineReading>(paired);
            if (const auto* malformed = std::get_if<MalformedLine>(&reading)) {
                refuse(place, malformed->message);
            } else if (const auto* resistance = std::get_if<SenseResistanceReading>(&reading)) {
                senseResistance_ = resistance->ohms;
            } else if (const auto* datagram = std::get_if<LineDatagram>(&reading)) {
                noteReading(err_, place, *datagram);
                if (!load(place, datagram->datagram.word))
                    refuse(place, hexText(datagram->datagram.word) + " selects no register");
            }
        };
        readTransfers(source, name, reader, take);
        return allLoaded;
    }

    RegisterValues& values_;
    std::ostream& err_;
    std::optional<double> senseResistance_;
};

void noteUnusedSettings(const RegisterValues& values, std::span<const SettingAssignment> given,
                        std::ostream& err) {
    for (const SettingAssignment& assignment : given) {
        const std::span<const FieldLayout> layout = registerLayout(assignment.id);
        ChopperMode mode = ChopperMode::Standard;
        for (std::size_t i = 0; i < layout.size(); ++i) {
            if (&layout[i] == &chopperModeLayout())
                mode = selectedChopperMode(values.value(assignment.id, i));
        }
        if (!reachesWord(layout[assignment.index], mode))
            note(err, std::string(layout[assignment.index].setting.field) + " does not reach the " +
                          std::string(registerInfo(assignment.id).name) +
                          " word in the chopper mode selected");
    }
}

// TOFF 0 switches the driver's bridges off: a word that looks finished but
// leaves the motor without current.
void noteDisabledDriver(const RegisterValues& values, std::ostream& err) {
    const FieldLayout* offTime = findLayout("EditChopConfTOff");
    const std::span<const FieldLayout> layout = registerLayout(RegisterId::ChopConf);
    const auto index = static_cast<std::size_t>(offTime - layout.data());
    if (values.value(RegisterId::ChopConf, index) == 0)
        note(err, "the CHOPCONF word has TOFF 0, which disables the driver");
}

// The value of --rsense, by the register file's rule for RSENSE and within
// the range the window's RSense field holds.
double senseResistanceOption(std::string_view text) {
    const std::optional<double> ohms = parseSenseResistance(trimmed(text));
    if (!ohms)
        throw UsageError("--rsense takes ohms, at least 0, with \".\" as decimal separator, such "
                         "as 0.33, not " +
                         quoted(text));
    if (const std::optional<std::string> outside = senseResistanceOutsideRange(*ohms))
        throw UsageError("--rsense: " + *outside);
    return *ohms;
}

// The registers' words as a register file, with the settings of each in a
// comment: all five, or the one register asked for.
std::string registerFileOf(const RegisterValues& values, std::optional<RegisterId> only,
                           std::optional<double> senseResistance) {
    RegisterFile file;
    for (RegisterId id : AllRegisters)
        if (!only || *only == id)
            file.word(id) = values.word(id);
    file.senseResistance = senseResistance;
    const EntryCaptions captions = formEntryCaptions();
    return registerFileText(file, &captions);
}

} // namespace

ExitStatus runEncode(std::span<const std::string_view> args, std::istream& in, std::ostream& out,
                     std::ostream& err) {
    const CommandLine commandLine(args, commandNamed("encode").options);
    const bool registerFile = commandLine.has("--register-file");
    std::optional<double> senseResistance;
    if (const std::optional<std::string_view> rsense = commandLine.value("--rsense")) {
        if (!registerFile)
            throw UsageError("--rsense goes into a register file only; give --register-file too");
        senseResistance = senseResistanceOption(*rsense);
    }
    const std::vector<std::string_view>& operands = commandLine.operands();
    std::optional<RegisterId> only;
    std::size_t firstSetting = 0;
    if (!operands.empty() && operands.front().find('=') == std::string_view::npos) {
        only = registerNamed(operands.front());
        if (!only)
            throw UsageError("unknown register " + quoted(operands.front()) +
                             "; registers: " + registerNameList());
        firstSetting = 1;
    }
    if (only == RegisterId::DrvCtrl)
        if (const std::optional<RegisterWord> word =
                coilCurrentWord(std::span(operands).subspan(firstSetting))) {
            if (registerFile || !commandLine.repeated().empty())
                throw UsageError("DRVCTRL's coil-current form is composed from its four settings "
                                 "alone, without --register-file, --from or --from-file");
            out << displayLine(*word) << '\n';
            return ExitStatus::Success;
        }
    std::vector<SettingAssignment> given;
    for (std::size_t i = firstSetting; i < operands.size(); ++i)
        given.push_back(only ? parseAssignment(*only, operands[i]) : parseAssignment(operands[i]));
    if (std::count_if(commandLine.repeated().begin(), commandLine.repeated().end(),
                      [](const OptionValue& o) {
                          return o.option == "--from-file" && o.value == StandardInputOperand;
                      }) > 1)
        throw UsageError("standard input (-) can be read only once");

    RegisterValues values;
    StartingWords starting(values, err);
    bool allLoaded = true;
    std::size_t fromNumber = 0;
    for (const OptionValue& option : commandLine.repeated()) {
        if (option.option == "--from")
            starting.loadOperand(option.value, ++fromNumber);
        else
            allLoaded &= starting.loadFile(option.value, in);
    }
    if (!allLoaded)
        return ExitStatus::Failure;

    for (const SettingAssignment& assignment : given)
        values.set(assignment.id, assignment.index, assignment.value);
    noteUnusedSettings(values, given, err);
    if (!only || *only == RegisterId::ChopConf)
        noteDisabledDriver(values, err);

    if (registerFile) {
        out << registerFileOf(values, only,
                              senseResistance ? senseResistance : starting.senseResistance());
        return ExitStatus::Success;
    }
    if (only) {
        out << displayLine(values.word(*only)) << '\n';
        return ExitStatus::Success;
    }
    for (RegisterId id : AllRegisters) {
        std::string name(registerInfo(id).name);
        name.resize(std::max(name.size() + 1, NameColumn), ' ');
        out << name << displayLine(values.word(id)) << '\n';
    }
    return ExitStatus::Success;
}

} // namespace travix::cli
