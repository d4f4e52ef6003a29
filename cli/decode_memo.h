#pragma once

#include "model/field_layout.h"
#include "model/reply_decoding.h"
#include "model/reply_layout.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <utility>
#include <vector>

// The texts a decode writer makes once and copies after that, in its own
// format: a stream prints a few hundred texts a million times, a one-shot run
// a handful once, so each is made the first time it is asked for. Both
// writers keep one memo, each with its own makers.
namespace travix::cli {

// The number of sets a reply's eight flags (bits 7..0) can raise.
inline constexpr std::size_t FlagSets = 256;

class DecodeMemo {
  public:
    // A setting's text for one of its values, a readout field's text for one
    // of its values, the text of a set of flags raised. A made text is never
    // empty.
    using SettingText = std::string (*)(const FieldLayout& layout, int value);
    using ReadoutText = std::string (*)(const ReadoutField& field, int value);
    using FlagsText = std::string (*)(std::uint32_t flags);

    DecodeMemo(SettingText setting, ReadoutText readout, FlagsText flags);

    // The text of a setting of a register's layout or of DRVCTRL's
    // coil-current form, for the value the assignment gives; the values of
    // a setting's codes are a run of integers under every code rule, so the
    // value finds the text without the code's computation.
    const std::string& setting(const Assignment& assignment) {
        SettingTexts& texts = textsOf(*assignment.layout);
        std::string& text = texts.byValue[static_cast<std::size_t>(assignment.value - texts.least)];
        if (text.empty())
            text = makeSetting_(*assignment.layout, assignment.value);
        return text;
    }
    const std::string& readout(const ReadoutAssignment& value);
    // `flags`: the reply's bits 7..0.
    const std::string& flags(std::uint32_t flags);

  private:
    // A setting's texts, by value from its least; sized at its first text.
    struct SettingTexts {
        int least = 0;
        std::vector<std::string> byValue;
    };
    // One layout table: a register's or the coil-current form's.
    struct Table {
        std::span<const FieldLayout> layout;
        std::vector<SettingTexts> settings; // by position in the table
    };

    // Inline for the table of the last setting: every datagram asks for a
    // few, all of one table.
    SettingTexts& textsOf(const FieldLayout& layout) {
        Table& table = tables_[lastTable_];
        if (holds(table, layout) && !table.settings.empty()) {
            SettingTexts& texts =
                table.settings[static_cast<std::size_t>(&layout - table.layout.data())];
            if (!texts.byValue.empty())
                return texts;
        }
        return firstTextsOf(layout);
    }
    static bool holds(const Table& table, const FieldLayout& layout) {
        const std::less<const FieldLayout*> before;
        return !before(&layout, table.layout.data()) &&
               before(&layout, table.layout.data() + table.layout.size());
    }
    SettingTexts& firstTextsOf(const FieldLayout& layout);

    SettingText makeSetting_;
    ReadoutText makeReadout_;
    FlagsText makeFlags_;
    std::array<Table, AllRegisters.size() + 1> tables_;
    std::size_t lastTable_ = 0; // the table of the last setting asked for
    std::vector<std::pair<const ReadoutField*, std::vector<std::string>>> readouts_;
    // Sized at the first reply: 256 empty strings are pages that a decode
    // of writes alone would touch for nothing.
    std::vector<std::string> flags_;
};

} // namespace travix::cli
