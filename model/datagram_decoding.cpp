#include "model/datagram_decoding.h"

#include "model/field_codes.h"

#include <bit>
#include <cstring>

namespace travix {
namespace {

// Bits 19..17 select the register.
constexpr int SelectorShift = 17;
// Bits 17..10 and 7..4 carry nothing in the step/direction form of DRVCTRL.
constexpr std::uint32_t CoilCurrentBits = 0x3FCF0;

// Eight text bytes at a time, the first byte in the lowest place whatever the
// machine's byte order.
constexpr std::uint64_t EveryByte = 0x0101010101010101;
constexpr std::uint64_t HighBits = EveryByte * 0x80;
constexpr std::uint64_t ZeroDigits = EveryByte * '0';

template <typename Block> Block loadBytes(const char* p) {
    Block block;
    std::memcpy(&block, p, sizeof block);
    if constexpr (std::endian::native == std::endian::big) {
        if constexpr (sizeof block == 8)
            block = __builtin_bswap64(block);
        else if constexpr (sizeof block == 4)
            block = __builtin_bswap32(block);
        else if constexpr (sizeof block == 2)
            block = __builtin_bswap16(block);
    }
    return block;
}

constexpr std::uint64_t lowBytes(std::size_t count) {
    return (std::uint64_t{1} << (8 * count)) - 1;
}

// A text of 1..7 bytes, padded in front with '0' to eight digits, which keeps
// its value. Two overlapping loads that stay inside the text put its first and
// its last bytes straight into their places.
std::uint64_t paddedToEight(const char* p, std::size_t size) {
    const std::uint64_t padding = ZeroDigits >> (8 * size);
    const unsigned firstPlace = 8 * (8 - static_cast<unsigned>(size));
    if (size >= 4) {
        return padding | std::uint64_t{loadBytes<std::uint32_t>(p)} << firstPlace |
               std::uint64_t{loadBytes<std::uint32_t>(p + size - 4)} << 32;
    }
    if (size >= 2) {
        return padding | std::uint64_t{loadBytes<std::uint16_t>(p)} << firstPlace |
               std::uint64_t{loadBytes<std::uint16_t>(p + size - 2)} << 48;
    }
    return padding | std::uint64_t{static_cast<unsigned char>(*p)} << 56;
}

// Whether the `size` bytes at p are all '0'; at least eight bytes must be
// readable from p + size on, so the last block may reach beyond them.
bool onlyZeros(const char* p, std::size_t size) {
    std::size_t i = 0;
    for (; i + 8 <= size; i += 8) {
        if (loadBytes<std::uint64_t>(p + i) != ZeroDigits)
            return false;
    }
    return i == size || ((loadBytes<std::uint64_t>(p + i) ^ ZeroDigits) & lowBytes(size - i)) == 0;
}

// The high bit of every byte in lo..hi; the bytes must be below 0x80, so that
// no sum carries into the next byte.
constexpr std::uint64_t bytesWithin(std::uint64_t bytes, unsigned lo, unsigned hi) {
    return (bytes + EveryByte * (0x80 - lo)) & ~(bytes + EveryByte * (0x7F - hi)) & HighBits;
}

// The value of eight hexadecimal digits, the first the most significant;
// nullopt if any byte is not a digit.
std::optional<std::uint32_t> valueOfEightDigits(std::uint64_t bytes) {
    const std::uint64_t decimal = bytesWithin(bytes, '0', '9');
    const std::uint64_t letter = bytesWithin(bytes | EveryByte * 0x20, 'a', 'f');
    if (((decimal | letter) ^ HighBits) | (bytes & HighBits))
        return std::nullopt;
    // One nibble per byte: '0'..'9' and 'A'..'F' or 'a'..'f' keep 0..9 and
    // 1..6 in their low four bits; letters, the digits with bit 6 set, add 9.
    std::uint64_t v = (bytes & EveryByte * 0x0F) + ((bytes >> 6) & EveryByte) * 9;
    // Pairs of nibbles, pairs of bytes, pairs of halves, each time the earlier
    // (lower) one becoming the more significant.
    v = ((v << 4) | (v >> 8)) & 0x00FF00FF00FF00FF;
    v = ((v << 8) | (v >> 16)) & 0x0000FFFF0000FFFF;
    return static_cast<std::uint32_t>((v << 16) | (v >> 32));
}

// The register each value of bits 19..17 selects: DRVCTRL's bit 17 belongs to
// its data, and 010 and 011 select none.
constexpr std::optional<RegisterId> SelectedRegisters[8] = {
    RegisterId::DrvCtrl,  RegisterId::DrvCtrl, std::nullopt,         std::nullopt,
    RegisterId::ChopConf, RegisterId::SmartEn, RegisterId::SgcsConf, RegisterId::DrvConf,
};

} // namespace

// A value of at most 0xFFFFFFFF has at most eight digits after its leading
// zeros, so only the last eight bytes can carry it and every byte before them
// must be '0'.
std::optional<std::uint32_t> parseHexDatagram(std::string_view text) {
    const std::size_t size = text.size();
    if (size == 0)
        return std::nullopt;
    // A datagram's 20 bits take five or six digits.
    if (size < 8) [[likely]]
        return valueOfEightDigits(paddedToEight(text.data(), size));
    if (!onlyZeros(text.data(), size - 8))
        return std::nullopt;
    return valueOfEightDigits(loadBytes<std::uint64_t>(text.data() + size - 8));
}

DecodedRegister::DecodedRegister(RegisterId id, std::uint32_t word)
    : id(id), word(word), assignments(detail::pageCodec(id).assign(word)),
      maybeCoilCurrent(id == RegisterId::DrvCtrl && (word & CoilCurrentBits) != 0) {}

std::optional<RegisterId> selectedRegister(std::uint32_t word) {
    return SelectedRegisters[(word >> SelectorShift) & 7];
}

DecodeResult decodeWord(std::uint32_t word) {
    const std::optional<RegisterId> id = selectedRegister(word);
    if (!id)
        return NoRegister{word};
    // Built in the caller's place: decoding is cheap enough that a copy of
    // the result would show.
    return DecodeResult(std::in_place_type<DecodedRegister>, *id, word);
}

DecodeResult decodeDatagram(std::string_view text) {
    const std::optional<std::uint32_t> word = parseHexDatagram(text);
    if (!word) [[unlikely]]
        return ParseFailure{};
    return decodeWord(*word);
}

} // namespace travix
