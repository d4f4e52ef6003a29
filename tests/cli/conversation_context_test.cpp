// Words the tool must never read as other words: replies wider than their
// frame, the writes and replies of a capture whose context (word size, class,
// SDOFF) only the stream or an option tells, and the values decode prints
// read back by encode. Each table holds the cases of one behaviour.
#include "model/capture_line.h"
#include "tool_run.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

namespace {

// What one run must print: its status, and texts its output and its
// messages hold ("" for none asked; `noErrors`: standard error stays empty).
struct ContextCase {
    // Label that PrintTo shows for a failing case and that the instantiations' name generators use
    // as the test's name, so it may hold only letters, digits and underscores.
    const char* name;
    // Command-line arguments handed to runTool, subcommand first, options and words after it.
    std::vector<std::string> args;
    // Text fed to the tool's standard input; empty in the cases whose words come as arguments
    // instead.
    std::string input;
    // Exit status expected: the cases here use 0 where all was read, 1 where some input was
    // refused, and 2 for an option refused before any input is read.
    int status;
    // Each text must appear somewhere in standard output, in any order and possibly overlapping;
    // an empty list asks nothing of the output.
    std::vector<std::string> outHolds;
    // Empty means standard error must be exactly empty; otherwise this text must occur within it.
    std::string errHolds;
};

// Lets gtest name a failing case by its label rather than print the struct's bytes.
void PrintTo(const ContextCase& c, std::ostream* os) {
    *os << c.name;
}

// Runs the tool once and checks all three expectations of a case; every check is an EXPECT, so one
// case reports each of its mismatches, not just the first.
void expectRun(const ContextCase& c) {
    const ToolRun run = runTool(c.args, c.input);
    // Standard error is streamed on a wrong status because the refusal text there shows why.
    EXPECT_EQ(run.status, c.status) << run.err;
    // find gives npos only when the text is absent; the whole output is printed with the missing
    // text so the mismatch can be read.
    for (const std::string& text : c.outHolds)
        EXPECT_NE(run.out.find(text), std::string::npos) << text << " not in\n" << run.out;
    // An empty errHolds cannot go through find, since find("") returns 0 and would pass on any
    // output; emptiness is checked by equality instead.
    if (c.errHolds.empty())
        EXPECT_EQ(run.err, "");
    else
        EXPECT_NE(run.err.find(c.errHolds), std::string::npos) << run.err;
}

// Cases of decode --reply: a reply has 20 bits, so a wider word is read only where --wordsize says
// it came in a 24-bit frame.
class ReplyWidth : public testing::TestWithParam<ContextCase> {};

TEST_P(ReplyWidth, IsReadOnlyWhereTheFrameTellsWhichBitsAreTheReply) {
    expectRun(GetParam());
}

INSTANTIATE_TEST_SUITE_P(
    DecodeReply, ReplyWidth,
    testing::Values(
        ContextCase{"A_24_bit_word_without_word_size_is_refused",
                    {"decode", "--reply", "--rdsel", "0", "C3A510"},
                    "",
                    1,
                    {},
                    "argument 1: C3A510 holds 24 bits, more than a reply's 20; for the word of a "
                    "24-bit frame, whose first 20 bits are the reply, give --wordsize 24"},
        ContextCase{"A_32_bit_word_is_refused_at_word_size_24",
                    {"decode", "--reply", "--wordsize", "24", "FFFFFFFF"},
                    "",
                    1,
                    {},
                    "FFFFFFFF holds 32 bits, more than the word size given, 24"},
        ContextCase{"A_24_bit_word_is_refused_at_word_size_20",
                    {"decode", "--reply", "--wordsize", "20", "C3A510"},
                    "",
                    1,
                    {},
                    "C3A510 holds 24 bits, more than the word size given, 20"},
        ContextCase{"Word_size_24_reads_the_first_20_bits",
                    {"decode", "--reply", "--rdsel", "0", "--wordsize", "24", "C3A510"},
                    "",
                    0,
                    {"0C3A51: reply, RDSEL 0", "MSTEP    782", "    SG ", "    S2GB ", "    OLB "},
                    ""},
        ContextCase{"Word_size_24_reads_a_short_word_as_24_bits",
                    {"decode", "--reply", "--json", "--wordsize", "24", "3A510"},
                    "",
                    0,
                    {"\"reply\":{\"datagram\":\"003A51\""},
                    ""},
        ContextCase{"A_20_bit_word_without_word_size",
                    {"decode", "--reply", "0C3A51"},
                    "",
                    0,
                    {"0C3A51: reply, RDSEL not known"},
                    ""},
        ContextCase{"Standard_input_is_one_reply_a_line",
                    {"decode", "--reply", "--rdsel", "0", "--json"},
                    "0C3A51\n# a comment\n\nC3A510\n",
                    1,
                    {"{\"line\":1,\"reply\":{\"datagram\":\"0C3A51\"",
                     "{\"line\":4,\"error\":\"C3A510 holds 24 bits"},
                    "standard input line 4: C3A510 holds 24 bits"},
        ContextCase{"Input_file_dash_is_standard_input",
                    {"decode", "--reply", "--wordsize", "24", "--input", "-"},
                    "C3A510\n",
                    0,
                    {"0C3A51: reply"},
                    ""},
        ContextCase{"A_capture_line_is_no_reply_of_its_own",
                    {"decode", "--reply"},
                    "10-62 spi-1: miso-transfer: \"00 31 10\"\n",
                    1,
                    {},
                    "a capture line is decoded without --reply"},
        ContextCase{"A_register_line_is_a_write",
                    {"decode", "--reply"},
                    "CHOPCONF 080180\n",
                    1,
                    {},
                    "a register line holds a write, not a reply"}),
    [](const testing::TestParamInfo<ContextCase>& info) { return info.param.name; });

// TOFF 0 (080180) refused by --strict in a capture whose chip answered with
// an overtemperature and a stall flag: the reply 0C3A53, the first 20 bits.
const std::string RefusedWriteCapture = "1-72 spi-1: miso-transfer: \"C3 A5 30\"\n"
                                        "1-72 spi-1: mosi-transfer: \"08 01 80\"\n";

// One capture read three ways: --strict refuses the write 080180 (TOFF 0), yet each output form
// must still show the reply read from miso, and the run exits 1 with the refusal on standard
// error.
class StrictCapture : public testing::TestWithParam<ContextCase> {};

TEST_P(StrictCapture, KeepsTheReplyOfARefusedWrite) {
    expectRun(GetParam());
}

INSTANTIATE_TEST_SUITE_P(
    DecodeStrict, StrictCapture,
    testing::Values(
        ContextCase{"Text",
                    {"decode", "--strict"},
                    RefusedWriteCapture,
                    1,
                    {"spi-1 samples 1-72: write refused\n  reply 0C3A53, RDSEL not known",
                     "    SG ", "    OT "},
                    "line 2: 080180: TOFF 0"},
        ContextCase{"Json",
                    {"decode", "--strict", "--json"},
                    RefusedWriteCapture,
                    1,
                    {"{\"line\":2,\"instance\":\"spi-1\",\"samples\":[1,72],\"error\":\"080180: "
                     "TOFF 0",
                     "\"reply\":{\"datagram\":\"0C3A53\""},
                    "line 2: 080180: TOFF 0"},
        ContextCase{"Changes",
                    {"decode", "--strict", "--changes"},
                    RefusedWriteCapture,
                    1,
                    {"write refused\n  reply 0C3A53: SG rose"},
                    "line 2: 080180: TOFF 0"}),
    [](const testing::TestParamInfo<ContextCase>& info) { return info.param.name; });

// Five words of one chip, one of each register.
const std::vector<std::uint32_t> FiveWords{0x00204, 0x94557, 0xA8202, 0xC7F1F, 0xEF040};

// sigrok-cli -l 4 ... -A spi=mosi-transfer:miso-transfer at word size 20:
// each word unpadded, so a small one shows two digits.
std::string wordTransfers(const std::vector<std::uint32_t>& writes, std::uint32_t reply) {
    // Builds capture text with class for each write, sharing one reply for every word.
    std::string lines;
    // Samples start at 1; each word spans 61 samples and the next begins 80 later, giving ranges
    // 1-61, 81-141, 161-221 and so on.
    std::uint64_t sample = 1;
    for (const std::uint32_t write : writes) {
        const std::string range = std::to_string(sample) + "-" + std::to_string(sample + 60);
        // Sixteen bytes hold the at most eight hex digits of a 32-bit value plus the terminator.
        char miso[16];
        char mosi[16];
        // %02X pads only to two digits, so 0x00004 prints 04 and 0x94557 prints 94557; this
        // unpadded form is what leaves a small word's width in doubt.
        std::snprintf(miso, sizeof miso, "%02X", reply);
        std::snprintf(mosi, sizeof mosi, "%02X", write);
        // Each word is a miso line then a mosi line with the same sample range.
        lines += range + " spi-1: miso-transfer: \"" + miso + "\"\n";
        lines += range + " spi-1: mosi-transfer: \"" + mosi + "\"\n";
        // Steps past this word's 61 samples plus a gap, keeping ranges apart.
        sample += 80;
    }
    // Five words give ten lines: two per word.
    return lines;
}

// DRVCTRL 000004 first, printed "04", with a reply of two digits too.
const std::string SmallFirstWords = wordTransfers({0x00004, 0x94557, 0xA8202, 0xC7F1F, 0xEF040}, 0);

// --wordsize settles whether a two-digit word is a byte or a small word; header, encode and
// current read writes from a capture and skip replies whose width they cannot tell, so they need
// it only for a small write.
class WordSize : public testing::TestWithParam<ContextCase> {};

TEST_P(WordSize, SettlesTwoDigitWordsAndIsNotNeededForWritesAlone) {
    expectRun(GetParam());
}

INSTANTIATE_TEST_SUITE_P(
    Captures, WordSize,
    testing::Values(
        ContextCase{"Decode_refuses_a_two_digit_word_without_it",
                    {"decode"},
                    SmallFirstWords,
                    1,
                    {"094557: CHOPCONF"},
                    "line 1: a word of two digits may be a single byte (the spi decoder's word "
                    "size 8) or a small word, and nothing before it in the capture tells which: "
                    "give --wordsize 20 or 24, the spi decoder's word size"},
        ContextCase{"Decode_reads_a_two_digit_word_with_it",
                    {"decode", "--wordsize", "20", "--sdoff", "0"},
                    SmallFirstWords,
                    0,
                    {"spi-1 samples 1-61: 000004: DRVCTRL\n", "  reply 000000, RDSEL not known"},
                    ""},
        ContextCase{"Header_skips_replies_of_unknown_width",
                    {"header"},
                    wordTransfers(FiveWords, 0x31100),
                    0,
                    {"0x00204"},
                    ""},
        ContextCase{"Header_reads_a_two_digit_write_with_it",
                    {"header", "--wordsize", "20"},
                    SmallFirstWords,
                    0,
                    {"0x00004"},
                    ""},
        ContextCase{"Encode_from_a_file_skips_replies_of_unknown_width",
                    {"encode", "--from-file", "-", "CHOPCONF"},
                    wordTransfers(FiveWords, 0x31100),
                    0,
                    {"094557"},
                    ""},
        ContextCase{"Encode_from_a_file_reads_a_two_digit_write_with_it",
                    {"encode", "--from-file", "-", "--wordsize", "20", "DRVCTRL"},
                    SmallFirstWords,
                    0,
                    {"000004"},
                    ""},
        ContextCase{"Current_from_a_file_skips_replies_of_unknown_width",
                    {"current", "--rsense", "0.33", "--rms", "0.5", "--from-file", "-"},
                    wordTransfers(FiveWords, 0x31100),
                    0,
                    {"SGCSCONF"},
                    ""},
        ContextCase{"Encode_refuses_it_without_a_file",
                    {"encode", "--wordsize", "20", "CHOPCONF"},
                    "",
                    2,
                    {},
                    "--wordsize is the word size of a --from-file capture"}),
    [](const testing::TestParamInfo<ContextCase>& info) { return info.param.name; });

// sigrok-cli -l 4 ... -A spi: every class of the spi decoder, each line
// naming its class, the words at word size 8 before each transfer, and a
// warning; each word's bits are two lines here rather than eight.
std::string everyClass(const std::vector<std::uint32_t>& writes, std::uint32_t reply) {
    // Unlike wordTransfers, each transfer is printed as three space-separated bytes, with every
    // other class of line the spi decoder writes around it.
    std::string lines;
    std::uint64_t sample = 1;
    // Splits a word into three bytes, high first: 0x94557 gives "09 45 57"; word >> 16 is not
    // masked, so bits above 24 would widen the first byte.
    const auto bytesOf = [](std::uint32_t word) {
        char text[16];
        std::snprintf(text, sizeof text, "%02X %02X %02X", word >> 16, word >> 8 & 0xFF,
                      word & 0xFF);
        return std::string(text);
    };
    for (const std::uint32_t write : writes) {
        const std::string range = std::to_string(sample) + "-" + std::to_string(sample + 60);
        // byte runs 2, 1, 0 so a word's bytes appear high byte first, each over its own 9-sample
        // range, 10 samples apart.
        for (int byte = 2; byte >= 0; --byte) {
            const std::string at = std::to_string(sample) + "-" + std::to_string(sample + 8);
            char miso[8];
            char mosi[8];
            // Masking after the shift picks one byte; for the reply 0x31100 the three bytes are
            // 03, 11 and 00.
            std::snprintf(miso, sizeof miso, "%02X", reply >> (8 * byte) & 0xFF);
            std::snprintf(mosi, sizeof mosi, "%02X", write >> (8 * byte) & 0xFF);
            // Bits lines carry fixed values that no test checks; only their class matters here.
            lines += at + " spi-1: miso-bits: \"0\" \"0\"\n";
            lines += at + " spi-1: mosi-bits: \"1\" \"1\"\n";
            lines += at + " spi-1: miso-data: \"" + miso + "\"\n";
            lines += at + " spi-1: mosi-data: \"" + mosi + "\"\n";
            // Moves to the next byte's range within the same word.
            sample += 10;
        }
        // The warning and both transfer lines share the word's whole range and follow its byte
        // lines.
        lines += range + " spi-1: warnings: \"CS# was deasserted during this data word!\"\n";
        lines += range + " spi-1: miso-transfer: \"" + bytesOf(reply) + "\"\n";
        lines += range + " spi-1: mosi-transfer: \"" + bytesOf(write) + "\"\n";
        // Three bytes advanced 30 samples, so 50 more puts the next word 80 on, as in
        // wordTransfers.
        sample += 50;
    }
    // Each word yields twelve byte lines and three whole-word lines.
    return lines;
}

const std::string OtherClassesNote =
    "travix-datagram: standard input line 1: note: the spi decoder's lines of bits, words and "
    "warnings are skipped (each names its class): its mosi-transfer and miso-transfer lines hold "
    "every datagram and reply\n";

// Outputs alternate write then reply, and the reply 0x31100, 031100 as 24 bits, keeps its first 20
// bits 03110, printed 003110.
TEST(EveryClass, DecodeReadsTheTransfersWithOneNote) {
    const ToolRun run = runTool({"decode", "--json"}, everyClass(FiveWords, 0x31100));
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, OtherClassesNote);
    std::vector<std::string> datagrams;
    // "datagram":" is 12 characters, so at + 12 starts the value and at += 12 moves the search
    // past this key.
    for (std::size_t at = 0; (at = run.out.find("\"datagram\":\"", at)) != std::string::npos;
         at += 12)
        datagrams.push_back(run.out.substr(at + 12, 6));
    // Each reply the first 20 bits of its 24-bit transfer.
    EXPECT_EQ(datagrams,
              (std::vector<std::string>{"000204", "003110", "094557", "003110", "0A8202", "003110",
                                        "0C7F1F", "003110", "0EF040", "003110"}));
}

// The check looks for the write 0x94557 in the form header prints, with 0x and five digits.
TEST(EveryClass, HeaderReadsTheWritesWithOneNote) {
    const ToolRun run = runTool({"header"}, everyClass(FiveWords, 0x31100));
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, OtherClassesNote);
    EXPECT_NE(run.out.find("0x94557"), std::string::npos) << run.out;
}

// Bits and words with class but no transfer line (-A spi=mosi-bits:mosi-data):
// every line skipped would give nothing, and exit 0 would say all was read.
TEST(EveryClass, BitsAndWordsWithoutTransfersAreRefusedAfterTheInput) {
    // One bits line and one data line, both with class and no transfer line.
    const std::string lines = "10-13 spi-1: mosi-bits: \"1\"\n10-40 spi-1: mosi-data: \"08\"\n";
    const ToolRun decoded = runTool({"decode", "--json"}, lines);
    EXPECT_EQ(decoded.status, 1);
    EXPECT_EQ(decoded.out,
              "{\"line\":1,\"error\":\"" + std::string(travix::NoTransferLinesRefusal) + "\"}\n");
    // encode --from-file and header must print nothing and give the same refusal on standard
    // error, status 1.
    for (const std::vector<std::string> args :
         {std::vector<std::string>{"encode", "--from-file", "-"}, {"header"}}) {
        const ToolRun run = runTool(args, lines);
        // args.front() names the subcommand when the status check fails.
        EXPECT_EQ(run.status, 1) << args.front();
        EXPECT_EQ(run.out, "");
        EXPECT_NE(run.err.find(travix::NoTransferLinesRefusal), std::string::npos) << run.err;
    }
}

// A warnings line alone is refused by the name of its class rather than skipped in silence, so
// decode exits 1.
TEST(EveryClass, AWarningAloneIsStillNoDatagram) {
    const ToolRun run =
        runTool({"decode"}, "1-9 spi-1: warnings: \"CS# was deasserted during this data word!\"\n");
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("the spi decoder's class \"warnings\" holds no datagram"),
              std::string::npos)
        << run.err;
}

// Lines of the spi decoder at the word size the protocol decoder wants: the
// message names the word size the line shows and the one to give.
class DecoderWordSize : public testing::TestWithParam<ContextCase> {};

// Each case's words have too few digits for this tool's frame, and the message names how many
// words and which word size to use.
TEST_P(DecoderWordSize, IsNamedWithTheSizeToGive) {
    expectRun(GetParam());
}

// Message pieces joined around the counts: "the transfer's 5" + SizeToGive + "4" + ForThisTool,
// where 5 is the words on the line and 4 the word size they show.
const std::string SizeToGive = " words have one digit each: the spi decoder's word size ";
const std::string ForThisTool =
    ", which serves the protocol decoder; for this tool give the spi decoder the frame's size, "
    "wordsize=20 for 20-bit frames and 24 (or the default 8) for 24-bit ones";

INSTANTIATE_TEST_SUITE_P(
    Captures, DecoderWordSize,
    testing::Values(ContextCase{"Twenty_bits_in_words_of_4",
                                {"decode"},
                                "spi-1: 0 0 0 0 4\n",
                                1,
                                {},
                                "line 1: the transfer's 5" + SizeToGive + "4" + ForThisTool + "\n"},
                    ContextCase{"Twenty_four_bits_in_words_of_4_with_class",
                                {"decode"},
                                "1-50 spi-1: mosi-transfer: \"0 0 8 0 1 8\"\n",
                                1,
                                {},
                                "the transfer's 6" + SizeToGive + "4" + ForThisTool},
                    ContextCase{
                        "Twenty_bits_in_words_of_1",
                        {"header"},
                        "1-50 spi-1: mosi-transfer: \"0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 1 0 0\"\n",
                        1,
                        {},
                        "the transfer's 20" + SizeToGive + "1" + ForThisTool}),
    [](const testing::TestParamInfo<ContextCase>& info) { return info.param.name; });

// A 24-bit frame whose 4 bits of padding are not 0: the chip keeps the last
// 20 bits, so the datagram is those, with the note the protocol decoder shows.
class Padding : public testing::TestWithParam<ContextCase> {};

// Padding that is not 0 does not stop the run: status 0, the datagram the chip keeps, and only the
// note on standard error.
TEST_P(Padding, GivesTheDatagramTheChipKeepsWithANote) {
    expectRun(GetParam());
}

const std::string PaddingNote = "line 2: note: Padding A, not 0: the chip keeps the last 20 "
                                "bits, shown as the datagram.\n";
// mosi A0 02 04 is A00204: padding A in the top four bits, and the last 20 bits 00204, printed as
// the datagram 000204, DRVCTRL.
const std::string PaddedCapture = "1-72 spi-1: miso-transfer: \"C3 A5 10\"\n"
                                  "1-72 spi-1: mosi-transfer: \"A0 02 04\"\n";

// A 24-bit data word gets the same datagram and note with or without --wordsize 24, and encode
// takes 000204 too; a bare A00204 line has no frame, so it keeps all its bits, shows A00000 as
// ignoredBits, and gives no note.
INSTANTIATE_TEST_SUITE_P(
    Frames, Padding,
    testing::Values(ContextCase{"Transfer_of_three_bytes",
                                {"decode", "--sdoff", "0"},
                                PaddedCapture,
                                0,
                                {"spi-1 samples 1-72: 000204: DRVCTRL\n"},
                                PaddingNote},
                    ContextCase{"Word_at_word_size_24",
                                {"decode", "--json", "--wordsize", "24"},
                                "1-72 spi-1: miso-data: \"C3A510\"\n"
                                "1-72 spi-1: mosi-data: \"A00204\"\n",
                                0,
                                {"\"datagram\":\"000204\""},
                                PaddingNote},
                    ContextCase{"Header_takes_the_datagram_the_chip_keeps",
                                {"encode", "--from-file", "-", "DRVCTRL"},
                                PaddedCapture,
                                0,
                                {"000204 "},
                                PaddingNote},
                    ContextCase{"A_word_wider_than_a_datagram_shows_the_frame_of_24",
                                {"decode", "--json"},
                                "1-72 spi-1: miso-data: \"C3A510\"\n"
                                "1-72 spi-1: mosi-data: \"A00204\"\n",
                                0,
                                {"\"datagram\":\"000204\""},
                                PaddingNote},
                    ContextCase{"A_word_without_frame_keeps_its_bits",
                                {"decode", "--json"},
                                "A00204\n",
                                0,
                                {"\"datagram\":\"A00204\"", "\"ignoredBits\":\"A00000\""},
                                ""}),
    [](const testing::TestParamInfo<ContextCase>& info) { return info.param.name; });

// A CSV export of one byte per row holds no datagram; a column of words
// whose first is small reads as it always did.
class CsvOfBytes : public testing::TestWithParam<ContextCase> {};

// A column of values that all have two digits or fewer reads as bytes and is refused, row by row,
// unless --wordsize or a longer value later in the column says they are words.
TEST_P(CsvOfBytes, IsRefusedUnlessALongerValueOrTheWordSizeSaysWords) {
    expectRun(GetParam());
}

const std::string BytesPerRow = "Time [s],MOSI\n0.1,0x08\n0.2,0x01\n0.3,0x80\n";

INSTANTIATE_TEST_SUITE_P(
    Csv, CsvOfBytes,
    testing::Values(
        ContextCase{"Bytes_are_refused_each",
                    {"decode", "--json", "--csv", "MOSI"},
                    BytesPerRow,
                    1,
                    {"{\"line\":2,\"error\":\"every value of the column has two digits or fewer",
                     "{\"line\":4,\"error\":"},
                    "standard input line 4: every value of the column has two digits or fewer, "
                    "as an export of one byte per row writes them, and a byte is no datagram"},
        ContextCase{"Header_of_bytes_is_refused",
                    {"header", "--csv", "MOSI"},
                    BytesPerRow,
                    1,
                    {},
                    "line 2: every value of the column has two digits or fewer"},
        ContextCase{"Word_size_says_they_are_words",
                    {"decode", "--csv", "MOSI", "--wordsize", "20"},
                    BytesPerRow,
                    0,
                    {"000008: DRVCTRL", "000001: DRVCTRL", "000080: DRVCTRL"},
                    ""},
        ContextCase{"A_longer_value_says_the_small_one_is_a_word",
                    {"decode", "--json", "--csv", "MOSI"},
                    "MOSI\n0x08\n,\n0x080180\n",
                    1,
                    {"{\"line\":2,\"datagram\":\"000008\"",
                     "{\"line\":3,\"error\":\"the column \\\"MOSI\\\" (column 1) is empty\"}\n"
                     "{\"line\":4,\"datagram\":\"080180\""},
                    "standard input line 3: the column"}),
    [](const testing::TestParamInfo<ContextCase>& info) { return info.param.name; });

// A configuration whose DRVCONF sets SDOFF: DRVCTRL's bits are coil
// currents, which --strict does not take for bits that no setting holds.
TEST(CoilCurrentConfiguration, HeaderStrictWritesItInTheCoilCurrentForm) {
    const ToolRun run = runTool({"header", "--strict"}, "03E1F0\n080181\n0A0000\n0C0005\n0E0080\n");
    // Any refusal by --strict would show here as status 1, so standard error is printed with it.
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_NE(run.out.find("/* DRVCTRL (coil current): PHA=1 CA=240 PHB=1 CB=240 */"),
              std::string::npos)
        << run.out;
    // In the output list the DRVCONF is placed ahead of the DRVCTRL, though the input gave them in
    // the other order.
    EXPECT_NE(run.out.find("    TRAVIX_DRVCONF,\n    TRAVIX_DRVCTRL,"), std::string::npos);
}

// One rule for every stream of writes: a DRVCONF sets the form of the
// DRVCTRL words after it, in datagram lines as in a capture; before one (and
// without --sdoff) a capture shows both readings, each labelled, and JSON
// says what it knows in "form".
class DrvCtrlForm : public testing::TestWithParam<ContextCase> {};

// A DRVCONF before a DRVCTRL word, or --sdoff, decides its form; with neither, the output shows
// both readings or a hint of the other.
TEST_P(DrvCtrlForm, IsTheOneTheLastDrvConfSets) {
    expectRun(GetParam());
}

// The four coil-current rows of 03E1F0, spaced as the text output prints them, reused by every
// case that expects that reading.
const std::string CoilRows = "  PHA        1\n  CA       240\n  PHB        1\n  CB       240\n";
// A capture whose only write is the DRVCTRL 03E1F0, with nothing before it to set SDOFF.
const std::string UnknownCapture = "1-72 spi-1: miso-transfer: \"00 00 00\"\n"
                                   "1-72 spi-1: mosi-transfer: \"03 E1 F0\"\n";

// After 0E0080 DRVCTRL reads as coil current; after 0E0000 as step/direction, with a note on bits
// 17..13 and 7..4 that no setting holds; --sdoff 1 decides it for lines and captures alike. A lone
// datagram line keeps the step/direction reading with a hint, a capture prints both labelled
// readings, and JSON gives form null with both under readings.
INSTANTIATE_TEST_SUITE_P(
    Streams, DrvCtrlForm,
    testing::Values(
        ContextCase{"Lines_after_sdoff_set",
                    {"decode"},
                    "0E0080\n03E1F0\n",
                    0,
                    {"03E1F0: DRVCTRL coil current\n" + CoilRows},
                    ""},
        ContextCase{"Lines_after_sdoff_set_json",
                    {"decode", "--json"},
                    "0E0080\n03E1F0\n",
                    0,
                    {"\"register\":\"DRVCTRL\",\"form\":\"coil current\",\"settings\":{\"PHA\":{"
                     "\"value\":1,\"code\":1},\"CA\":{\"value\":240,\"code\":240}"},
                    ""},
        ContextCase{"Lines_after_sdoff_clear",
                    {"decode"},
                    "0E0000\n03E1F0\n",
                    0,
                    {"03E1F0: DRVCTRL\n  INTPOL", "Step/direction form: the last DRVCONF"},
                    "line 2: note: 03E1F0: bits 17..13, 7..4 hold no setting of the "
                    "step/direction form"},
        ContextCase{"Lines_with_sdoff_given",
                    {"decode", "--sdoff", "1"},
                    "03E1F0\n",
                    0,
                    {"03E1F0: DRVCTRL coil current\n"},
                    ""},
        ContextCase{"A_line_alone_as_before",
                    {"decode"},
                    "03E1F0\n",
                    0,
                    {"03E1F0: DRVCTRL\n  INTPOL", "This can also be coil current data.\n"},
                    ""},
        ContextCase{"A_line_alone_json_has_both_readings",
                    {"decode", "--json", "03E1F0"},
                    "",
                    0,
                    {"\"coilCurrent\":true",
                     "\"form\":null,\"readings\":{\"step/direction\":{"
                     "\"INTPOL\"",
                     "\"coil current\":{\"PHA\":{\"value\":1,\"code\":1}"},
                    ""},
        ContextCase{"Capture_before_a_drvconf_shows_both_readings",
                    {"decode"},
                    UnknownCapture,
                    0,
                    {"spi-1 samples 1-72: 03E1F0: DRVCTRL, form not known (no DRVCONF or --sdoff "
                     "yet): both readings\n  Read as step/direction:\n  INTPOL",
                     "  Read as coil current:\n" + CoilRows + "  reply 000000"},
                    ""},
        ContextCase{
            "Capture_before_a_drvconf_json",
            {"decode", "--json"},
            UnknownCapture,
            0,
            {"\"form\":null,\"readings\":{\"step/direction\":{", "\"coil current\":{\"PHA\""},
            ""},
        ContextCase{"Capture_with_sdoff_given",
                    {"decode", "--sdoff", "1"},
                    UnknownCapture,
                    0,
                    {"03E1F0: DRVCTRL coil current\n" + CoilRows},
                    ""}),
    [](const testing::TestParamInfo<ContextCase>& info) { return info.param.name; });

} // namespace
