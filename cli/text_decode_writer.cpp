/*
 * Writes decoded datagrams as text blocks: a heading with the datagram word in hex and its
 * register's name, or a note that it selects none, then one row per assignment and, when flagged,
 * the coil-current note. Both write overloads call startBlock first, which puts a blank line
 * between blocks but not before the first.
 */
#include "cli/text_decode_writer.h"

#include "cli/form_facts.h"

#include <iomanip>
#include <ostream>

namespace travix::cli {
namespace {

constexpr int FieldWidth = 7;
constexpr int ControlWidth = 27;
constexpr int ValueWidth = 4;

} // namespace

void TextDecodeWriter::startBlock() {
    if (!first_)
        out_ << '\n';
    first_ = false;
}

void TextDecodeWriter::write(const NoRegister& datagram) {
    startBlock();
    out_ << hexText(datagram.word) << ": selects no register\n";
}

void TextDecodeWriter::write(const DecodedRegister& datagram) {
    startBlock();
    out_ << hexText(datagram.word) << ": " << registerInfo(datagram.id).name << '\n';
    for (const Assignment& assignment : datagram.assignments) {
        const Setting& setting = assignment.layout->setting;
        // setw covers only the next insertion, so each column sets its own width; std::left holds
        // until std::right, which right-aligns the value.
        out_ << "  " << std::left << std::setw(FieldWidth) << setting.field << ' '
             << std::setw(ControlWidth) << setting.control << std::right << std::setw(ValueWidth)
             << assignment.value;
        if (setting.kind == SettingKind::List) {
            if (const auto caption = entryCaption(setting, assignment.value))
                out_ << "  \"" << *caption << '"';
            else
                out_ << "  (no entry)";
        }
        out_ << '\n';
    }
    if (datagram.maybeCoilCurrent)
        out_ << "  " << CoilCurrentNote << '\n';
}

} // namespace travix::cli
