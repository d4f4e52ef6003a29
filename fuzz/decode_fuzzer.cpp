// Feeds arbitrary bytes to the decoder as the text of its input field and
// checks what decoding promises on every input.
#include "model/datagram_decoding.h"
#include "model/field_codes.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <vector>

namespace {

void require(bool condition, const char* what) {
    if (!condition) {
        std::fprintf(stderr, "property violated: %s\n", what);
        std::abort();
    }
}

bool isHexDigit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

// The texts that must parse: one or more hex digits, at most eight of them
// after the leading zeros.
bool shouldParse(std::string_view text) {
    // An empty text has no digits, so decoding must refuse it.
    if (text.empty())
        return false;
    for (char c : text) {
        if (!isHexDigit(c))
            return false;
    }
    // Leading zeros do not count toward the eight digits: "000000000A" has its first non-zero at
    // index 9, which leaves one digit, so it parses. An all-zero text gives npos and parses as
    // zero.
    const std::size_t first = text.find_first_not_of('0');
    return first == std::string_view::npos || text.size() - first <= 8;
}

travix::RegisterId expectedRegister(std::uint32_t word) {
    // The register follows bits 19..17: 0x90000 >> 17 is 4, so CHOPCONF. Selectors 2 and 3 also
    // land in default, but the caller rules them out first, so default stands for 7 where it is
    // used.
    switch ((word >> 17) & 7) {
    case 0:
    case 1:
        return travix::RegisterId::DrvCtrl;
    case 4:
        return travix::RegisterId::ChopConf;
    case 5:
        return travix::RegisterId::SmartEn;
    case 6:
        return travix::RegisterId::SgcsConf;
    default:
        return travix::RegisterId::DrvConf;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const travix::DecodeResult result = travix::decodeDatagram(text);

    const bool parses = shouldParse(text);
    require(std::holds_alternative<travix::ParseFailure>(result) == !parses,
            "parse failure exactly for texts that are not 1..n hex digits up to 0xFFFFFFFF");
    if (!parses)
        return 0;

    // The text is known to parse here, so dereferencing the parse is sound.
    const std::uint32_t selector = *travix::parseHexDatagram(text) >> 17 & 7;
    if (const auto* none = std::get_if<travix::NoRegister>(&result)) {
        require(selector == 2 || selector == 3, "no register only for selectors 010 and 011");
        (void)none;
        return 0;
    }
    const auto& decoded = std::get<travix::DecodedRegister>(result);
    require(selector != 2 && selector != 3, "selectors 010 and 011 name no register");
    require(decoded.id == expectedRegister(decoded.word), "register follows bits 19..17");

    const auto layout = travix::registerLayout(decoded.id);
    // Each field starts at its minimum, so fields the decoding did not assign still give
    // composeWord a value.
    std::vector<int> values;
    for (const travix::FieldLayout& field : layout)
        values.push_back(field.setting.minimum);
    // held gathers the bits the page accounts for: the register's base, plus each assigned field's
    // positions, found by placing an all-ones code.
    std::uint32_t held = travix::registerInfo(decoded.id).base;
    for (const travix::Assignment& a : decoded.assignments) {
        const travix::Setting& s = a.layout->setting;
        // A resolution code above full step names no list entry (-1..-7).
        const int lowest = s.control == "CbDrvCtrlMRes" ? -7 : s.minimum;
        require(a.value >= lowest && a.value <= s.maximum, "decoded value within its control");
        // The pointer difference is the field's index in layout.
        values[static_cast<std::size_t>(a.layout - layout.data())] = a.value;
        held |= travix::detail::placeCode(*a.layout, ~0u);
    }
    // Word bits that no decoded field covers are dropped before comparing.
    const std::uint32_t expected = (decoded.word & held) | travix::registerInfo(decoded.id).base;
    require(travix::composeWord(decoded.id, values) == expected,
            "composing the decoded page gives back the bits the page holds");
    // 0x3FCF0 masks bits 17..10 (0x3FC00) and 7..4 (0xF0).
    require(decoded.maybeCoilCurrent ==
                (decoded.id == travix::RegisterId::DrvCtrl && (decoded.word & 0x3FCF0) != 0),
            "coil-current flag only for DRVCTRL with bits 17..10 or 7..4");
    return 0;
}
