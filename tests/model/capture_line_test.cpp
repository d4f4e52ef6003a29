// The one-pass reading of sigrok-cli's transfer lines against the
// general reading of capture lines: whatever line the one-pass reading takes,
// it reads as the general one does.
#include "model/capture_line.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <variant>

namespace {

struct TransferLineCase {
    const char* name;
    std::string line;
    bool taken; // by the one-pass reading; the others are the general reading's alone
};

void PrintTo(const TransferLineCase& c, std::ostream* os) {
    *os << c.name;
}

class TransferLine : public testing::TestWithParam<TransferLineCase> {};

TEST_P(TransferLine, IsReadAsTheGeneralReadingReadsIt) {
    const TransferLineCase& c = GetParam();
    const std::optional<travix::CaptureLine> fast = travix::readTransferLine(c.line);
    ASSERT_EQ(fast.has_value(), c.taken);
    if (!fast)
        return;
    const std::optional<travix::CaptureReading> general = travix::readCaptureLine(c.line);
    ASSERT_TRUE(general.has_value());
    const auto* line = std::get_if<travix::CaptureLine>(&*general);
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(fast->instance, line->instance);
    EXPECT_EQ(fast->samples, line->samples);
    EXPECT_EQ(fast->direction, line->direction);
    EXPECT_EQ(fast->unit, line->unit);
    EXPECT_EQ(fast->value, line->value);
    EXPECT_EQ(fast->tokens, line->tokens);
    EXPECT_EQ(fast->digits, line->digits);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, TransferLine,
    testing::Values(
        TransferLineCase{"Mosi_of_three_bytes", "10-62 spi-1: mosi-transfer: \"08 01 80\"", true},
        TransferLineCase{"Miso_of_four_bytes_in_lower_case",
                         "10-62 spi-12: miso-transfer: \"0c 3a 51 0a\"", true},
        TransferLineCase{"Samples_of_nineteen_digits",
                         "1234567890123456789-9999999999999999999 spi-1: mosi-transfer: \"08 01 "
                         "80\"",
                         true},
        TransferLineCase{"Samples_of_twenty_digits",
                         "12345678901234567890-12345678901234567891 spi-1: mosi-transfer: \"08 "
                         "01 80\"",
                         false},
        TransferLineCase{"Class_without_samples", "spi-1: mosi-transfer: \"08 01 80\"", true},
        TransferLineCase{"Without_class", "spi-1: 08 01 80", true},
        TransferLineCase{"Without_class_with_samples", "10-62 spi-2: 0C 3A 51 0A", true},
        TransferLineCase{"Without_class_a_space_after", "spi-1: 08 01 80 ", false},
        TransferLineCase{"Without_class_a_word", "spi-1: 80180", false},
        TransferLineCase{"Class_and_no_text", "10-62 spi-1: mosi-transfer: \"", false},
        TransferLineCase{"Two_bytes", "10-62 spi-1: mosi-transfer: \"08 01\"", false},
        TransferLineCase{"Five_bytes", "10-62 spi-1: mosi-transfer: \"08 01 80 00 00\"", false},
        TransferLineCase{"A_word", "10-62 spi-1: mosi-data: \"80180\"", false},
        TransferLineCase{"No_byte_after_all", "10-62 spi-1: mosi-transfer: \"08 01 8G\"", false},
        TransferLineCase{"Bytes_run_together", "10-62 spi-1: mosi-transfer: \"0801 80 \"", false},
        TransferLineCase{"Text_after_the_quote",
                         "10-62 spi-1: mosi-transfer: \"08 01 80\" \"more\"", false},
        TransferLineCase{"Two_spaces_before_the_class", "10-62 spi-1:  mosi-transfer: \"08 01 80\"",
                         false},
        TransferLineCase{"Class_of_bits", "10-62 spi-1: mosi-bits: \"1\"", false},
        TransferLineCase{"Class_without_direction", "10-62 spi-1: mxso-transfer: \"08 01 80\"",
                         false},
        TransferLineCase{"Instance_without_number", "10-62 spi-: mosi-transfer: \"08 01 80\"",
                         false}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
