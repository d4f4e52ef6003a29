/*
 * Builds the memo's tables and fills them lazily. There is one table per register layout plus one
 * for the coil-current form, each setting's texts get one slot per code on first use, readout
 * texts grow per field as values come, and the flag texts are allocated at the first reply. An
 * empty slot marks a text not yet made.
 */
#include "cli/decode_memo.h"

#include "model/register_words.h"
#include "model/setting_codes.h"

#include <algorithm>
#include <stdexcept>

namespace travix::cli {

DecodeMemo::DecodeMemo(SettingText setting, ReadoutText readout, FlagsText flags)
    : makeSetting_(setting), makeReadout_(readout), makeFlags_(flags) {
    for (std::size_t i = 0; i < AllRegisters.size(); ++i)
        tables_[i].layout = registerLayout(AllRegisters[i]);
    // The extra last table holds the coil-current form's layout.
    tables_.back().layout = coilCurrentLayout();
}

DecodeMemo::SettingTexts& DecodeMemo::firstTextsOf(const FieldLayout& layout) {
    // Every table is searched only when the last one used doesn't hold the layout. A layout in
    // none of them is a logic error.
    if (!holds(tables_[lastTable_], layout)) {
        const auto found = std::find_if(tables_.begin(), tables_.end(),
                                        [&](const Table& table) { return holds(table, layout); });
        if (found == tables_.end())
            throw std::logic_error("a decoded setting of no register layout: " +
                                   std::string(layout.setting.field));
        lastTable_ = static_cast<std::size_t>(found - tables_.begin());
    }
    Table& table = tables_[lastTable_];
    if (table.settings.empty())
        table.settings.resize(table.layout.size());
    // The setting's position is its pointer's offset into the table's layout.
    SettingTexts& texts = table.settings[static_cast<std::size_t>(&layout - table.layout.data())];
    if (texts.byValue.empty()) {
        // A 2-bit code gives four codes. If their values run from 1 to 4, least is 1 and value 3
        // goes to slot 2.
        const std::uint32_t codes = std::uint32_t{1} << settingCodeWidth(layout);
        texts.least = settingValueOfCode(layout, 0);
        for (std::uint32_t code = 1; code < codes; ++code)
            texts.least = std::min(texts.least, settingValueOfCode(layout, code));
        texts.byValue.resize(codes);
    }
    return texts;
}

const std::string& DecodeMemo::readout(const ReadoutAssignment& value) {
    auto field = std::find_if(readouts_.begin(), readouts_.end(),
                              [&](const auto& texts) { return texts.first == value.field; });
    if (field == readouts_.end())
        field = readouts_.insert(field, {value.field, {}});
    std::vector<std::string>& texts = field->second;
    // A field's value is its bits from its value lsb up, never negative.
    const auto index = static_cast<std::size_t>(value.value);
    // The vector grows to the highest value seen plus one.
    if (texts.size() <= index)
        texts.resize(index + 1);
    if (texts[index].empty())
        texts[index] = makeReadout_(*value.field, value.value);
    return texts[index];
}

const std::string& DecodeMemo::flags(std::uint32_t flags) {
    if (flags_.empty())
        flags_.resize(FlagSets);
    // at throws for any flags value of 256 or more.
    std::string& text = flags_.at(flags);
    if (text.empty())
        text = makeFlags_(flags);
    return text;
}

} // namespace travix::cli
