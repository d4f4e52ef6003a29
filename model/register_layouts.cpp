#include "model/register_words.h"

#include "model/field_codes.h"

#include <array>
#include <cstddef>
#include <iterator>
#include <utility>

// The field layout of every register, in page order. Each row says which
// control holds the setting, the values it can take, how a value becomes its
// code, and where the code's bits go in the word. Each register's decoding and
// composing are derived from its table at compile time (PageCodecs).
namespace travix {
namespace {

using enum SettingKind;
using enum CodeRule;
using enum ChopperMode;

constexpr FieldLayout field(std::string_view control, std::string_view name, SettingKind kind,
                            int minimum, int maximum, CodeRule rule, int k, std::uint8_t wordLsb,
                            std::uint8_t width, ChopperMode mode = Any) {
    return {{control, name, kind, minimum, maximum}, rule, k, {{{wordLsb, width, 0}}}, 1, mode};
}

constexpr FieldLayout check(std::string_view control, std::string_view name, std::uint8_t bit,
                            ChopperMode mode = Any) {
    return field(control, name, Check, 0, 1, Offset, 0, bit, 1, mode);
}

constexpr FieldLayout list(std::string_view control, std::string_view name, int entries,
                           std::uint8_t wordLsb, std::uint8_t width, ChopperMode mode = Any) {
    return field(control, name, List, 0, entries - 1, Offset, 0, wordLsb, width, mode);
}

constexpr FieldLayout spin(std::string_view control, std::string_view name, int minimum,
                           int maximum, std::uint8_t wordLsb, std::uint8_t width,
                           ChopperMode mode = Any) {
    return field(control, name, Spin, minimum, maximum, Offset, -minimum, wordLsb, width, mode);
}

constexpr FieldLayout DrvCtrlLayout[] = {
    check("CheckDrvCtrlIntpol", "INTPOL", 9),
    check("CheckDrvCtrlDEdge", "DEDGE", 8),
    // Entry 0 is full step (code 8), entry 8 is 256 micro steps (code 0).
    field("CbDrvCtrlMRes", "MRES", List, 0, 8, SubtractedFrom, 8, 0, 4),
};

constexpr FieldLayout ChopConfLayout[] = {
    list("CbChopConfTbl", "TBL", 4, 15, 2),
    list("CbChopConfChm", "CHM", 2, 14, 1),
    check("CheckChopConfRndTf", "RNDTF", 13),
    spin("EditChopConfTOff", "TOFF", 0, 15, 0, 4),
    list("CbChopConfHDec", "HDEC", 4, 11, 2, Standard),
    spin("EditChopConfHEnd", "HEND", -3, 12, 7, 4, Standard),
    spin("EditChopConfHStart", "HSTR", 1, 8, 4, 3, Standard),
    check("CheckChopConfFDMode", "FDMODE", 12, ConstantOffTime),
    spin("EditChopConfSineWaveOffset", "OFFSET", -3, 12, 7, 4, ConstantOffTime),
    // The fast decay time's bit 3 sits apart from its bits 2..0.
    {{"CbChopConfFastDecayTime", "TFD", List, 0, 15},
     Offset,
     0,
     {{{4, 3, 0}, {11, 1, 3}}},
     2,
     ConstantOffTime},
};

constexpr FieldLayout SmartEnLayout[] = {
    list("CbSmartEnSEIMin", "SEIMIN", 2, 15, 1),    list("CbSmartEnSEDN", "SEDN", 4, 13, 2),
    spin("EditSmartEnSEMax", "SEMAX", 0, 15, 8, 4), list("CbSmartEnSEUP", "SEUP", 4, 5, 2),
    spin("EditSmartEnSEMin", "SEMIN", 0, 15, 0, 4),
};

constexpr FieldLayout SgcsConfLayout[] = {
    check("CheckSGSConfSFilt", "SFILT", 16),
    field("EditSGSConfSGT", "SGT", Spin, -64, 63, TwosComplement, 0, 8, 7),
    spin("EditSGSConfCurrentScale", "CS", 0, 31, 0, 5),
};

constexpr FieldLayout DrvConfLayout[] = {
    check("CheckDrvConfTestMode", "TST", 16),   list("CbDrvConfSLPH", "SLPH", 4, 14, 2),
    list("CbDrvConfSLPL", "SLPL", 4, 12, 2),    check("CheckDrvConfDisS2G", "DISS2G", 10),
    list("CbDrvConfTS2G", "TS2G", 4, 8, 2),     check("CheckDrvConfSDOff", "SDOFF", 7),
    list("CbDrvConfVSense", "VSENSE", 2, 6, 1), list("CbDrvConfRdSel", "RDSEL", 4, 4, 2),
};

// CHM precedes the settings that depend on it, so a single pass in layout
// order knows the mode when it needs it.
constexpr const FieldLayout& ChopperModeLayout = ChopConfLayout[1];
static_assert(ChopperModeLayout.setting.field == "CHM");
static_assert([] {
    for (const FieldLayout& field : ChopConfLayout) {
        if (&field == &ChopperModeLayout)
            return true;
        if (field.mode != Any)
            return false;
    }
    return false;
}());

constexpr const FieldLayout& CurrentScaleLayout = SgcsConfLayout[2];
static_assert(CurrentScaleLayout.setting.field == "CS");

constexpr RegisterInfo Registers[] = {
    {RegisterId::DrvCtrl, "DRVCTRL", 0x00000}, {RegisterId::ChopConf, "CHOPCONF", 0x80000},
    {RegisterId::SmartEn, "SMARTEN", 0xA0000}, {RegisterId::SgcsConf, "SGCSCONF", 0xC0000},
    {RegisterId::DrvConf, "DRVCONF", 0xE0000},
};

// A page's decode steps in one chopper mode: those of the settings that reach
// the word with it selected, in layout order.
template <const auto& Layout, ChopperMode Selected>
constexpr std::size_t ActiveCount = [] {
    std::size_t count = 0;
    for (const FieldLayout& field : Layout)
        count += detail::settingReachesWord(field.mode, Selected) ? 1 : 0;
    return count;
}();

template <const auto& Layout, ChopperMode Selected>
constexpr std::array<detail::DecodeStep, ActiveCount<Layout, Selected>> ActiveSteps = [] {
    std::array<detail::DecodeStep, ActiveCount<Layout, Selected>> steps{};
    std::size_t count = 0;
    for (const FieldLayout& field : Layout) {
        if (detail::settingReachesWord(field.mode, Selected))
            steps[count++] = detail::decodeStep(field);
    }
    return steps;
}();

// Unrolled at compile time, so that every step's masks, shifts and layout are
// constants of the code rather than loads from a table; returned by value, so
// built in the caller's place with every assignment's slot known.
template <const auto& Steps, std::size_t... I>
Assignments assignSteps(std::uint32_t word, std::index_sequence<I...>) {
    static_assert(Steps.size() <= Assignments::Capacity,
                  "a decoded page holds its assignments in a fixed array");
    Assignments out;
    (out.push(Steps[I].layout, Steps[I].decode(word)), ...);
    return out;
}

template <const auto& Steps> Assignments assignSteps(std::uint32_t word) {
    return assignSteps<Steps>(word, std::make_index_sequence<Steps.size()>{});
}

constexpr bool dependsOnChopperMode(std::span<const FieldLayout> layout) {
    for (const FieldLayout& field : layout) {
        if (field.mode != Any)
            return true;
    }
    return false;
}

// CHM's value picks which of CHOPCONF's mode settings are read; the other
// pages read all of theirs.
template <const auto& Layout> Assignments assignPage(std::uint32_t word) {
    if constexpr (dependsOnChopperMode(Layout)) {
        constexpr detail::DecodeStep modeSelector = detail::decodeStep(ChopperModeLayout);
        if (detail::modeOfChm(modeSelector.decode(word)) == ConstantOffTime)
            return assignSteps<ActiveSteps<Layout, ConstantOffTime>>(word);
    }
    return assignSteps<ActiveSteps<Layout, Standard>>(word);
}

// One pass in layout order, unrolled like decoding: CHM sets the mode before
// the settings that depend on it are reached.
template <RegisterId Id, const auto& Layout, std::size_t... I>
RegisterWord composePage(const int* values, std::index_sequence<I...>) {
    RegisterWord word = Registers[static_cast<int>(Id)].base;
    ChopperMode selected = Standard;
    const auto place = [&](const FieldLayout& field, int value) {
        if (!detail::settingReachesWord(field.mode, selected))
            return;
        if (&field == &ChopperModeLayout)
            selected = detail::modeOfChm(value);
        word |= detail::placeCode(field, detail::codeOf(field, value));
    };
    (place(Layout[I], values[I]), ...);
    return word;
}

template <RegisterId Id, const auto& Layout> RegisterWord composePage(const int* values) {
    return composePage<Id, Layout>(values, std::make_index_sequence<std::size(Layout)>{});
}

// In RegisterId order.
constexpr std::span<const FieldLayout> Layouts[] = {
    DrvCtrlLayout, ChopConfLayout, SmartEnLayout, SgcsConfLayout, DrvConfLayout,
};

template <RegisterId Id, const auto& Layout> constexpr detail::PageCodec codecOf() {
    static_assert(Registers[static_cast<int>(Id)].id == Id &&
                  Layouts[static_cast<int>(Id)].data() == Layout);
    return {&assignPage<Layout>, &composePage<Id, Layout>};
}

} // namespace

constexpr std::array<detail::PageCodec, AllRegisters.size()> detail::PageCodecs{
    codecOf<RegisterId::DrvCtrl, DrvCtrlLayout>(), codecOf<RegisterId::ChopConf, ChopConfLayout>(),
    codecOf<RegisterId::SmartEn, SmartEnLayout>(), codecOf<RegisterId::SgcsConf, SgcsConfLayout>(),
    codecOf<RegisterId::DrvConf, DrvConfLayout>(),
};

const FieldLayout& chopperModeLayout() {
    return ChopperModeLayout;
}

ChopperMode selectedChopperMode(int chmValue) {
    return detail::modeOfChm(chmValue);
}

bool reachesWord(const FieldLayout& layout, ChopperMode selected) {
    return detail::settingReachesWord(layout.mode, selected);
}

int largestCurrentScale() {
    return CurrentScaleLayout.setting.maximum;
}

const RegisterInfo& registerInfo(RegisterId id) {
    return Registers[static_cast<int>(id)];
}

std::span<const FieldLayout> registerLayout(RegisterId id) {
    return Layouts[static_cast<int>(id)];
}

const FieldLayout* findLayout(std::string_view control, RegisterId* owner) {
    for (RegisterId id : AllRegisters) {
        for (const FieldLayout& layout : registerLayout(id)) {
            if (layout.setting.control == control) {
                if (owner)
                    *owner = id;
                return &layout;
            }
        }
    }
    return nullptr;
}

} // namespace travix
