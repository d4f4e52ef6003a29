// The reading of one line of sigrok-cli's spi decoder: what of the line's
// instance, samples, class and data it gives, and which lines it refuses or
// leaves to the other forms of an input.
#include "model/capture_line.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <variant>

namespace {

using travix::CaptureDirection;
using travix::CaptureUnit;
using travix::SampleRange;

// The expected reading of one line. tokens counts the value's separate parts. As the rows show,
// digits is 0 for a transfer of bytes and the number of hex digits for a single word.
struct ReadCase {
    const char* name;
    std::string line;
    std::string_view instance;
    std::optional<SampleRange> samples;
    CaptureDirection direction;
    CaptureUnit unit;
    std::uint32_t value;
    std::size_t tokens;
    std::size_t digits;
};

void PrintTo(const ReadCase& c, std::ostream* os) {
    *os << c.name;
}

class CaptureLineRead : public testing::TestWithParam<ReadCase> {};

TEST_P(CaptureLineRead, GivesTheLinesData) {
    const ReadCase& c = GetParam();
    // nullopt means the line is no capture line at all; otherwise the variant holds either the
    // read line or a CaptureError with its reason.
    const std::optional<travix::CaptureReading> reading = travix::readCaptureLine(c.line);
    ASSERT_TRUE(reading.has_value());
    const auto* line = std::get_if<travix::CaptureLine>(&*reading);
    // On failure, shows the reader's error message.
    ASSERT_NE(line, nullptr) << std::get<travix::CaptureError>(*reading).message;
    EXPECT_EQ(line->instance, c.instance);
    EXPECT_EQ(line->samples, c.samples);
    EXPECT_EQ(line->direction, c.direction);
    EXPECT_EQ(line->unit, c.unit);
    EXPECT_EQ(line->value, c.value);
    EXPECT_EQ(line->tokens, c.tokens);
    EXPECT_EQ(line->digits, c.digits);
}

// Short names for the rows below.
constexpr auto Unnamed = CaptureDirection::Unnamed;
constexpr auto Mosi = CaptureDirection::Mosi;
constexpr auto Miso = CaptureDirection::Miso;

// Bytes join most significant first: "08 01 80" gives 0x080180, and "0 1 80" gives 0x000180.
// Samples of nineteen digits are read, up to 9999999999999999999, which fits in 64 bits. Extra
// spaces, tabs and a second quoted text after the first leave the reading unchanged.
INSTANTIATE_TEST_SUITE_P(
    Lines, CaptureLineRead,
    testing::Values(
        ReadCase{"Mosi_transfer_of_three_bytes", "10-62 spi-1: mosi-transfer: \"08 01 80\"",
                 "spi-1", SampleRange{10, 62}, Mosi, CaptureUnit::Transfer, 0x080180, 3, 0},
        ReadCase{"Miso_transfer_of_four_bytes_in_lower_case",
                 "10-62 spi-12: miso-transfer: \"0c 3a 51 0a\"", "spi-12", SampleRange{10, 62},
                 Miso, CaptureUnit::Transfer, 0x0C3A510A, 4, 0},
        ReadCase{"Samples_of_nineteen_digits",
                 "1234567890123456789-9999999999999999999 spi-1: mosi-transfer: \"08 01 80\"",
                 "spi-1", SampleRange{1234567890123456789u, 9999999999999999999u}, Mosi,
                 CaptureUnit::Transfer, 0x080180, 3, 0},
        ReadCase{"Class_without_samples", "spi-1: mosi-transfer: \"08 01 80\"", "spi-1",
                 std::nullopt, Mosi, CaptureUnit::Transfer, 0x080180, 3, 0},
        ReadCase{"Transfer_without_class", "spi-1: 08 01 80", "spi-1", std::nullopt, Unnamed,
                 CaptureUnit::Unnamed, 0x080180, 3, 0},
        ReadCase{"Transfer_with_white_space_between_its_bytes", "10-62 spi-2: 0C\t3A  51 0A ",
                 "spi-2", SampleRange{10, 62}, Unnamed, CaptureUnit::Unnamed, 0x0C3A510A, 4, 0},
        ReadCase{"Transfer_of_one_digit_bytes", "spi-1: 0 1 80", "spi-1", std::nullopt, Unnamed,
                 CaptureUnit::Unnamed, 0x000180, 3, 0},
        ReadCase{"Word_without_class_keeps_its_digits", "spi-1: 80180", "spi-1", std::nullopt,
                 Unnamed, CaptureUnit::Unnamed, 0x80180, 1, 5},
        ReadCase{"Miso_word", "10-62 spi-1: miso-data: \"31100\"", "spi-1", SampleRange{10, 62},
                 Miso, CaptureUnit::Data, 0x31100, 1, 5},
        ReadCase{"Bit", "10-13 spi-1: mosi-bits: \"1\"", "spi-1", SampleRange{10, 13}, Mosi,
                 CaptureUnit::Bits, 1, 1, 1},
        ReadCase{"Two_spaces_before_the_class", "10-62 spi-1:  mosi-transfer: \"08 01 80\"",
                 "spi-1", SampleRange{10, 62}, Mosi, CaptureUnit::Transfer, 0x080180, 3, 0},
        ReadCase{"Only_the_first_text_of_the_annotation_is_read",
                 "10-62 spi-1: mosi-transfer: \"08 01 80\" \"more\"", "spi-1", SampleRange{10, 62},
                 Mosi, CaptureUnit::Transfer, 0x080180, 3, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// A line and the reason expected for refusing it.
struct RefusalCase {
    const char* name;
    std::string line;
    std::string message; // empty: the line is no capture line at all
};

void PrintTo(const RefusalCase& c, std::ostream* os) {
    *os << c.name;
}

class CaptureLineRefusal : public testing::TestWithParam<RefusalCase> {};

TEST_P(CaptureLineRefusal, SaysWhyOrLeavesTheLine) {
    const RefusalCase& c = GetParam();
    const std::optional<travix::CaptureReading> reading = travix::readCaptureLine(c.line);
    // An empty message means readCaptureLine must return nullopt, leaving the line to the other
    // forms of an input.
    if (c.message.empty()) {
        EXPECT_FALSE(reading.has_value());
        return;
    }
    ASSERT_TRUE(reading.has_value());
    const auto* error = std::get_if<travix::CaptureError>(&*reading);
    // A CaptureLine here means a line that should be refused was read.
    ASSERT_NE(error, nullptr) << "the line was read";
    EXPECT_EQ(error->message, c.message);
}

// Twenty-digit samples are refused by their count, though 12345678901234567890 would still fit in
// 64 bits. Two bytes give 16 bits, short of 20. Five bytes give 40, a daisy chain's two words,
// beyond the 32 bits a line holds. A data class with several tokens and an unknown class are
// errors rather than lines left to other readers.
INSTANTIATE_TEST_SUITE_P(
    Lines, CaptureLineRefusal,
    testing::Values(
        RefusalCase{"Samples_of_twenty_digits_are_no_sample_range",
                    "12345678901234567890-12345678901234567891 spi-1: mosi-transfer: \"08 01 80\"",
                    ""},
        RefusalCase{"Instance_without_number", "10-62 spi-: mosi-transfer: \"08 01 80\"", ""},
        RefusalCase{"Datagram_alone", "080180", ""},
        RefusalCase{"Class_and_no_closing_quote", "10-62 spi-1: mosi-transfer: \"08 01 80",
                    "the text of \"mosi-transfer\" after \"10-62 spi-1:\" is not in quotes"},
        RefusalCase{"Two_bytes", "10-62 spi-1: mosi-transfer: \"08 01\"",
                    "the transfer holds 16 bits, fewer than a datagram's 20; a 20-bit transfer "
                    "split into bytes loses its last bits: decode it with wordsize=20"},
        RefusalCase{"Five_bytes", "spi-1: 08 01 80 00 00",
                    "Frame of 40 bits: the last 20 bits are the datagram of the chip next to "
                    "MOSI, the 20 before them the far chip's (a daisy chain). A line holds one "
                    "chip's datagram of at most 32 bits: decode the chain with the protocol "
                    "decoder travix"},
        RefusalCase{"Bytes_run_together", "spi-1: 0801 80",
                    "\"0801\" is not a byte: a transfer of several words is read as bytes, two "
                    "hexadecimal digits each"},
        RefusalCase{"Word_of_several_tokens", "spi-1: mosi-data: \"08 01 80\"",
                    "a word of several tokens is not what the spi decoder prints"},
        RefusalCase{"Class_of_no_data", "spi-1: mxso-transfer: \"08 01 80\"",
                    "the spi decoder's class \"mxso-transfer\" holds no datagram; " +
                        std::string(travix::UnambiguousCaptureOptions)},
        RefusalCase{"No_data", "spi-1:", "the capture line holds no data after \"spi-1:\""}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
