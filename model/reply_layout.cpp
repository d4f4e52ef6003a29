/*
 * The flag and readout tables are fixed arrays checked at compile time. The two DRVCONF settings
 * are looked up by name in the register layouts on first use, and the coil-current form is built
 * from one-bit and 8-bit fields that carry no control.
 */
#include "model/reply_layout.h"

#include "model/field_codes.h"

#include <stdexcept>

// The reply's flags and readouts, and DRVCTRL's coil-current form: tables that
// decoding, composing and the generated decoder tables read.
namespace travix {
namespace {

constexpr ReplyFlag Flags[] = {
    {"SG", 0, "loadProbe stall detected"},
    {"OT", 1, "overtemperature shutdown"},
    {"OTPW", 2, "overtemperature pre-warning"},
    {"S2GA", 3, "short to ground, coil A"},
    {"S2GB", 4, "short to ground, coil B"},
    {"OLA", 5, "open load, coil A"},
    {"OLB", 6, "open load, coil B"},
    {"STST", 7, "standstill"},
};

// Each flag's index must equal its bit, so replyFlags lists the flags in bit order.
static_assert([] {
    for (std::size_t i = 0; i < std::size(Flags); ++i) {
        if (Flags[i].bit != i)
            return false;
    }
    return true;
}());

constexpr ReadoutField MicrostepFields[] = {
    {"MSTEP", 10, 10, 0, "microstep position of coil A in the sine table (bit 9: its polarity)"},
};

constexpr ReadoutField LoadProbeFields[] = {
    {"SG", 10, 10, 0, "loadProbe value"},
};

// The loadProbe value keeps its bits 9..5 in their places, so it compares
// with the 10-bit readout's.
constexpr ReadoutField LoadProbeAndAmpTrimFields[] = {
    {"SG", 15, 5, 5, "loadProbe value, bits 9..5"},
    {"SE", 10, 5, 0, "ampTrim current scale"},
};

// The captions are the RDSEL list's entries without their "N - " prefix.
constexpr Readout Readouts[ReadoutSelections] = {
    {0, "Microstep position", MicrostepFields},
    {1, "loadProbe level (10 bit)", LoadProbeFields},
    {2, "loadProbe and ampTrim level", LoadProbeAndAmpTrimFields},
    {3, "Reserved", {}},
};

// DecodedReply keeps readout values in an array of MaxReadoutFields slots, so a readout with more
// fields fails to compile.
static_assert([] {
    for (const Readout& readout : Readouts) {
        if (readout.fields.size() > MaxReadoutFields)
            return false;
    }
    return true;
}());

// A one-bit field whose code is its value, 0 or 1.
constexpr FieldLayout coilBit(std::string_view name, std::uint8_t bit) {
    return {{"", name, SettingKind::Check, 0, 1},
            CodeRule::Offset,
            0,
            {{{bit, 1, 0}}},
            1,
            ChopperMode::Any};
}

// An 8-bit field taking 0..255 whose code is its value; CA at bit 9 takes bits 16..9.
constexpr FieldLayout coilCurrent(std::string_view name, std::uint8_t wordLsb) {
    return {{"", name, SettingKind::Spin, 0, 255},
            CodeRule::Offset,
            0,
            {{{wordLsb, 8, 0}}},
            1,
            ChopperMode::Any};
}

// The fields cover bits 17..0 without overlap: PHA 17, CA 16..9, PHB 8, CB 7..0.
constexpr FieldLayout CoilCurrentLayout[] = {
    coilBit("PHA", 17),
    coilCurrent("CA", 9),
    coilBit("PHB", 8),
    coilCurrent("CB", 0),
};

const FieldLayout& drvConfField(std::string_view name) {
    for (const FieldLayout& layout : registerLayout(RegisterId::DrvConf)) {
        if (layout.setting.field == name)
            return layout;
    }
    throw std::logic_error("DRVCONF has no field the replies depend on");
}

} // namespace

std::span<const ReplyFlag> replyFlags() {
    return Flags;
}

const Readout& readoutOf(int rdsel) {
    if (rdsel < 0 || rdsel >= ReadoutSelections)
        throw std::out_of_range("RDSEL is 0..3");
    return Readouts[rdsel];
}

// At RDSEL 2, SG takes bits 19..15; bits 10110 give 22, shifted left by 5 to 704, so it compares
// with the 10-bit loadProbe value.
int readoutValue(const ReadoutField& field, ReplyWord reply) {
    return static_cast<int>(((reply >> field.wordLsb) & detail::lowBits(field.width))
                            << field.valueLsb);
}

const FieldLayout& readoutSelectLayout() {
    // Looked up once and cached; if the lookup throws, the static stays unset and the next call
    // tries again.
    static const FieldLayout& layout = drvConfField("RDSEL");
    return layout;
}

const FieldLayout& stepDirectionOffLayout() {
    static const FieldLayout& layout = drvConfField("SDOFF");
    return layout;
}

std::span<const FieldLayout> coilCurrentLayout() {
    return CoilCurrentLayout;
}

} // namespace travix
