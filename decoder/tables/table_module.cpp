/*
 * Assembles the decoder's Python table module from the register model. tableModule builds the
 * registers first, which fills a FieldTable with one module variable per distinct
 * register-and-field name as the forms name them, and then joins the header, the selector table,
 * those field variables, the registers, the conversation settings, the reply layout and the frame
 * notes in that order. Every value is written through pyString, pyTuple or number, so the module
 * holds only assignments of literals. The EntryCaption callback supplies the captions of list
 * settings; a value without one is shown as NoEntryText.
 */
#include "decoder/tables/table_module.h"

#include "decoder/tables/python_source.h"
#include "model/capture_line.h"
#include "model/coil_current.h"
#include "model/datagram_decoding.h"
#include "model/reply_layout.h"
#include "model/setting_codes.h"
#include "model/settings_description.h"

#include <algorithm>
#include <stdexcept>
#include <vector>

namespace travix::decoder_tables {
namespace {

std::string number(int value) {
    return std::to_string(value);
}

// Each piece becomes (word lsb, width, code lsb), and the pieces form a tuple of their own; a
// single piece still gives a one-item tuple such as ((4, 2, 0),).
std::string piecesOf(const FieldLayout& layout) {
    std::vector<std::string> pieces;
    for (std::uint8_t i = 0; i < layout.pieceCount; ++i) {
        const BitPiece& piece = layout.pieces[i];
        const std::string items[] = {number(piece.wordLsb), number(piece.width),
                                     number(piece.codeLsb)};
        pieces.push_back(pyTuple(items));
    }
    return pyTuple(pieces);
}

// The setting as the window shows it, for every code its bits can hold:
// a list's entry by its caption, a check box or spin box by its value.
std::string textsOf(const FieldLayout& layout, const EntryCaption& caption) {
    const Setting& setting = layout.setting;
    std::vector<std::string> texts;
    // One text for every code the setting's bits can hold, in code order, so that texts[code] is
    // the text of that code: 3 bits give 8 texts for codes 0 to 7.
    const std::uint32_t codes = std::uint32_t{1} << settingCodeWidth(layout);
    for (std::uint32_t code = 0; code < codes; ++code) {
        const int value = settingValueOfCode(layout, code);
        std::string text = std::string(setting.field) + '=';
        // Check boxes and spin boxes show the numeric value, so a value 5 reads "field=5"; only a
        // List setting asks the callback, and it passes the value, not the code.
        if (setting.kind != SettingKind::List)
            text += number(value);
        else if (const std::optional<std::string> entry = caption(setting, value))
            text += *entry;
        else
            text += NoEntryText;
        texts.push_back(pyString(text));
    }
    return pyTuple(texts);
}

// Values by code, for the settings whose value the conversation reads.
std::string valuesOf(const FieldLayout& layout) {
    std::vector<std::string> values;
    // The same code space as textsOf, so values[code] is the value of that code.
    const std::uint32_t codes = std::uint32_t{1} << settingCodeWidth(layout);
    for (std::uint32_t code = 0; code < codes; ++code)
        values.push_back(number(settingValueOfCode(layout, code)));
    return pyTuple(values);
}

// Every field is written once, as a module variable the forms then name.
class FieldTable {
  public:
    // Holds the callback by reference, so the EntryCaption passed in must outlive the table.
    explicit FieldTable(const EntryCaption& caption) : caption_(caption) {}

    // Returns the module variable's name for the field, writing its definition only the first time
    // that name is asked for.
    std::string nameOf(std::string_view registerName, const FieldLayout& layout) {
        const std::string name =
            std::string(registerName) + '_' + std::string(layout.setting.field);
        // A field can appear in several forms or chopper-mode lists; the linear search keeps the
        // first definition of each name and writes definitions in the order the fields are first
        // met.
        if (std::find(names_.begin(), names_.end(), name) == names_.end()) {
            names_.push_back(name);
            // The definition reads name = ('field', pieces, texts), with the texts on a second
            // line indented by four spaces.
            source_ += name + " = (" + pyString(layout.setting.field) + ", " + piecesOf(layout) +
                       ",\n    " + textsOf(layout, caption_) + ")\n";
        }
        return name;
    }

    const std::string& source() const { return source_; }

  private:
    const EntryCaption& caption_;
    std::vector<std::string> names_;
    std::string source_;
};

// A register depends on the chopper mode when any of its fields is limited to one mode.
bool dependsOnChopperMode(std::span<const FieldLayout> layout) {
    return std::any_of(layout.begin(), layout.end(),
                       [](const FieldLayout& field) { return field.mode != ChopperMode::Any; });
}

std::string fieldList(FieldTable& fields, std::string_view registerName,
                      std::span<const FieldLayout> layout, ChopperMode selected) {
    std::vector<std::string> names;
    for (const FieldLayout& field : layout) {
        // reachesWord decides, field by field, whether it belongs in the list for the selected
        // mode.
        if (reachesWord(field, selected))
            names.push_back(fields.nameOf(registerName, field));
    }
    return pyTuple(names);
}

// A form: (caption, chooser, field lists). With a chooser, the code of the
// chooser's bits indexes the lists (CHM picks the chopper mode's settings);
// without one there is one list.
std::string formOf(FieldTable& fields, std::string_view registerName, std::string_view caption,
                   std::span<const FieldLayout> layout) {
    // Without mode-limited fields the chooser is written as None and the single list goes into a
    // one-item tuple.
    if (!dependsOnChopperMode(layout)) {
        const std::string lists[] = {fieldList(fields, registerName, layout, ChopperMode::Any)};
        return "(" + pyString(caption) + ", None, " + pyTuple(lists) + ")";
    }
    const FieldLayout& chooser = chopperModeLayout();
    // The chooser is compared by address with this layout's own fields, since the lists are
    // indexed by a code read from this register's word.
    if (std::none_of(layout.begin(), layout.end(),
                     [&](const FieldLayout& field) { return &field == &chooser; }))
        throw std::logic_error("a register's settings depend on another register's CHM");
    std::vector<std::string> lists;
    // One list per code of the chooser's bits, in code order, so the decoder can index the lists
    // with the code it reads; each code goes to its value and from there to the chopper mode that
    // picks the fields.
    const std::uint32_t codes = std::uint32_t{1} << settingCodeWidth(chooser);
    for (std::uint32_t code = 0; code < codes; ++code)
        lists.push_back(fieldList(fields, registerName, layout,
                                  selectedChopperMode(settingValueOfCode(chooser, code))));
    // The chooser is written as its pieces, so the decoder extracts its code the same way as any
    // field's.
    return "(" + pyString(caption) + ", " + piecesOf(chooser) + ", " + pyTuple(lists) + ")";
}

std::string registersSource(FieldTable& fields) {
    std::string source = "REGISTERS = (\n";
    // One entry per register in AllRegisters order, each line of forms ending in a comma so that
    // every generated line looks alike.
    for (const RegisterId id : AllRegisters) {
        const std::string_view name = registerInfo(id).name;
        std::vector<std::string> forms;
        // DrvCtrl is the only register given two forms, and its second form takes its fields from
        // coilCurrentLayout rather than the register's own layout.
        if (id == RegisterId::DrvCtrl) {
            // In SDOFF order: the form's index is the SDOFF value in effect.
            forms.push_back(formOf(fields, name, drvCtrlFormName(DrvCtrlForm::StepDirection),
                                   registerLayout(id)));
            forms.push_back(formOf(fields, name, drvCtrlFormName(DrvCtrlForm::CoilCurrent),
                                   coilCurrentLayout()));
        } else {
            // Every other register has a single form with an empty caption.
            forms.push_back(formOf(fields, name, "", registerLayout(id)));
        }
        source += "    (" + pyString(name) + ", (\n";
        for (const std::string& form : forms)
            source += "        " + form + ",\n";
        source += "    )),\n";
    }
    return source + ")\n";
}

std::string registerBySelectorSource(int selectorLsb) {
    std::vector<std::string> registers;
    // Every value of the bits from the selector's lsb up to the datagram's top: with SelectorLsb
    // set to DatagramBits - 3 that is 2^3 = 8 selectors.
    for (std::uint32_t selector = 0; selector < (std::uint32_t{1} << (DatagramBits - selectorLsb));
         ++selector) {
        // Each selector is decoded as a word whose other bits are all zero; a result that is not a
        // DecodedRegister is written as None, and a register as its RegisterId's integer value.
        const DecodeResult decoded = decodeWord(selector << selectorLsb);
        const auto* found = std::get_if<DecodedRegister>(&decoded);
        registers.push_back(found ? number(static_cast<int>(found->id)) : "None");
    }
    return "REGISTER_BY_SELECTOR = " + pyTuple(registers) + "\n";
}

std::string replySource() {
    std::vector<std::string> flags;
    for (const ReplyFlag& flag : replyFlags()) {
        const std::string items[] = {pyString(flag.name), number(flag.bit),
                                     pyString(flag.description)};
        // The leading newline makes pyTuple put each flag on a line of its own, after a bare
        // comma.
        flags.push_back("\n    " + pyTuple(items));
    }
    std::vector<std::string> readouts;
    // One readout per RDSEL value from 0 to ReadoutSelections - 1, so READOUTS[rdsel] is that
    // selection's readout.
    for (int rdsel = 0; rdsel < ReadoutSelections; ++rdsel) {
        const Readout& readout = readoutOf(rdsel);
        std::vector<std::string> fields;
        for (const ReadoutField& field : readout.fields) {
            const std::string items[] = {pyString(field.name), number(field.wordLsb),
                                         number(field.width), number(field.valueLsb),
                                         pyString(field.description)};
            fields.push_back(pyTuple(items));
        }
        const std::string items[] = {pyString(readout.caption), pyTuple(fields)};
        readouts.push_back("\n    " + pyTuple(items));
    }
    return "# The reply's flags: (name, bit, description), from bit 0 up.\n"
           "FLAGS = " +
           pyTuple(flags) +
           "\n\n"
           "# The readout of bits 19..10 by RDSEL: (caption, fields); a field is\n"
           "# (name, reply lsb, width, value lsb, description): the reply's bits\n"
           "# [lsb, lsb + width) are the value's bits from its value lsb up.\n"
           "READOUTS = " +
           pyTuple(readouts) + "\n";
}

std::string conversationSource() {
    // RDSEL and SDOFF are each written as (pieces, values by code), so the decoder reads a code
    // from the conversation register's word and maps it to the value.
    const std::string rdsel[] = {piecesOf(readoutSelectLayout()), valuesOf(readoutSelectLayout())};
    const std::string sdoff[] = {piecesOf(stepDirectionOffLayout()),
                                 valuesOf(stepDirectionOffLayout())};
    return "# The register whose RDSEL and SDOFF decide how the transfers after it\n"
           "# read: (pieces, value by code) of each.\n"
           "CONVERSATION_REGISTER = " +
           number(static_cast<int>(RegisterId::DrvConf)) +
           "\n"
           "RDSEL = " +
           pyTuple(rdsel) +
           "\n"
           "SDOFF = " +
           pyTuple(sdoff) + "\n";
}

// The frames the chip is written in: by them the decoder tells whether the spi
// decoder may have dropped the last word of one.
std::string frameSource() {
    std::vector<std::string> frames;
    for (const int bits : FrameBits)
        frames.push_back(number(bits));
    // The notes are built with "%s" and "%d" in place of their arguments, so the module receives
    // them as Python % format strings.
    return "# The frames the chip is written in, in bits.\n"
           "FRAME_BITS = " +
           pyTuple(frames) +
           "\n"
           "\n"
           "# The notes on a frame the chip takes other than whole, as the tool says\n"
           "# them: '%' formats of the padding in hexadecimal and of the frame's bits.\n"
           "PADDING_NOTE = " +
           pyString(paddingNote("%s")) +
           "\n"
           "DAISY_CHAIN_NOTE = " +
           pyString(daisyChainNote("%d")) +
           "\n"
           "FRAME_LENGTH_NOTE = " +
           pyString(frameLengthNote("%d")) + "\n";
}

} // namespace

std::string tableModule(std::string_view version, const EntryCaption& caption) {
    // The selector takes the datagram's top three bits.
    constexpr int SelectorLsb = DatagramBits - 3;
    FieldTable fields(caption);
    // Built in a statement of its own before the return, so the field table is filled before
    // fields.source() is read, whatever order the operands of the return expression are evaluated
    // in.
    const std::string registers = registersSource(fields);
    return "# Generated by travix_decoder_tables from the register model and the\n"
           "# window's form; edit those instead.\n"
           "# SPDX-License-Identifier: MIT\n"
           "\n"
           "VERSION = " +
           pyString(version) +
           "\n"
           "DATAGRAM_BITS = " +
           number(DatagramBits) +
           "\n"
           "\n"
           "# The register a datagram writes, by its bits 19..17; None: none.\n"
           "SELECTOR_LSB = " +
           number(SelectorLsb) + "\n" + registerBySelectorSource(SelectorLsb) +
           "\n"
           "# A field: (name, pieces, texts). A piece (word lsb, width, code lsb) puts\n"
           "# the code's bits from code lsb up at the word's bits from word lsb up;\n"
           "# texts[code] is the field as the window shows it.\n" +
           fields.source() +
           "\n"
           "# A register: (name, forms). A form: (caption, chooser, field lists); the\n"
           "# code of the chooser's pieces indexes the lists, and without a chooser\n"
           "# there is one. A register of two forms takes forms[SDOFF in effect].\n" +
           registers + "\n" + conversationSource() + "\n" + replySource() + "\n" + frameSource();
}

} // namespace travix::decoder_tables
