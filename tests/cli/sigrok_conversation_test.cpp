// The whole SPI conversation through the real sigrok-cli: VCD captures of
// full-duplex transfers (CS, CLK, MOSI, MISO) written by the test, decoded by
// sigrok-cli's SPI decoder at log level 4, piped into travix-datagram. Each
// test holds one fact of the chip, or one stream the tool must refuse.
#include "model/capture_line.h"
#include "model/register_words.h"
#include "model/reply_decoding.h"
#include "support/file_text.h"
#include "support/spi_capture.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using travix::test::contentOf;
using travix::test::Mode0;
using travix::test::Mode3;
using travix::test::shellWord;
using travix::test::SpiFrame;
using travix::test::SpiMode;
using travix::test::VcdCapture;

namespace {

constexpr std::string_view BothDirections = "-A spi=mosi-transfer:miso-transfer";

struct PipelineRun {
    int status;
    std::string out;
    std::string err;
    std::string lines; // what sigrok-cli printed
    std::vector<nlohmann::json> objects() const {
        std::vector<nlohmann::json> objects;
        std::istringstream in(out);
        for (std::string line; std::getline(in, line);)
            objects.push_back(nlohmann::json::parse(line));
        return objects;
    }
};

// A frame of `bits` carrying a 20-bit datagram and reply: the datagram the
// last 20 bits in (4 leading bits of 0), the reply the first 20 bits out,
// followed in a 24-bit frame by bits the chip shifts on, 1010 here, that are
// no part of it.
SpiFrame frame(std::uint32_t datagram, std::uint32_t reply, int bits,
               VcdCapture::Signal chipSelect = VcdCapture::Cs) {
    if (bits == 20)
        return {datagram, reply, bits, chipSelect};
    return {datagram, reply << 4 | 0xA, bits, chipSelect};
}

// The frames' capture, CS# held two units.
std::string vcdOf(const std::vector<SpiFrame>& frames, SpiMode mode = Mode0,
                  std::vector<VcdCapture::Signal> signals = {VcdCapture::Cs, VcdCapture::Clk,
                                                             VcdCapture::Mosi, VcdCapture::Miso}) {
    return travix::test::spiCapture(frames, mode, travix::test::HoldOfTwo, std::move(signals));
}

class SigrokConversation : public testing::Test {
  protected:
    void SetUp() override {
        if (std::system("command -v sigrok-cli >/dev/null 2>&1") != 0)
            GTEST_SKIP() << "sigrok-cli is not installed (Debian package sigrok-cli): the "
                            "capture pipeline is not tested";
        const auto* test = testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(test->test_suite_name()) + "-" + test->name();
        for (char& c : name)
            if (c == '/')
                c = '-';
        folder = fs::temp_directory_path() /
                 ("travix-conversation-" + std::to_string(::getpid()) + "-" + name);
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    void TearDown() override {
        std::error_code ignored;
        if (!folder.empty())
            fs::remove_all(folder, ignored);
    }

    // sigrok-cli on the capture with `decoders` (the -P options after the
    // channels) and `sigrokOptions`, its lines piped into the tool's
    // `toolArgs`.
    PipelineRun pipe(const std::string& vcd, const std::string& decoders,
                     std::string_view sigrokOptions, const std::string& toolArgs) const {
        std::ofstream(folder / "capture.vcd") << vcd;
        const std::string command =
            "sigrok-cli -i " + shellWord(folder / "capture.vcd") + " -I vcd " + decoders + " " +
            std::string(sigrokOptions) + " 2>/dev/null | tee " + shellWord(folder / "lines.txt") +
            " | " + shellWord(TRAVIX_DATAGRAM) + " " + toolArgs + " >" +
            shellWord(folder / "out.txt") + " 2>" + shellWord(folder / "err.txt");
        const int status = std::system(("bash -c " + shellWord(command)).c_str());
        return {WEXITSTATUS(status), contentOf(folder / "out.txt"), contentOf(folder / "err.txt"),
                contentOf(folder / "lines.txt")};
    }

    // One chip on "cs", decoded with -l 4 in both directions.
    PipelineRun decode(const std::vector<SpiFrame>& transfers,
                       const std::string& options = {}) const {
        return pipe(vcdOf(transfers), "-P spi:clk=clk:mosi=mosi:miso=miso:cs=cs",
                    "-l 4 " + std::string(BothDirections), "decode --json " + options);
    }

    fs::path folder;
};

std::vector<nlohmann::json> decodedObjects(const PipelineRun& run) {
    EXPECT_EQ(run.status, 0) << run.err << "\nsigrok-cli's lines:\n" << run.lines;
    // Notes (a step/direction DRVCTRL with bits of the coil-current form) may
    // come; no line may be refused.
    std::istringstream err(run.err);
    for (std::string line; std::getline(err, line);)
        EXPECT_NE(line.find(": note: "), std::string::npos) << line;
    return run.objects();
}

// The readout the model reads from a reply at an RDSEL, as JSON.
nlohmann::json readoutAt(std::uint32_t reply, int rdsel) {
    nlohmann::json readout = nlohmann::json::object();
    // The reply outlives the loop: its readout is a view into it.
    const travix::DecodedReply decoded(reply, rdsel);
    for (const travix::ReadoutAssignment& value : decoded.readout())
        readout[std::string(value.field->name)] = value.value;
    return readout;
}

struct FrameCase {
    const char* name;
    int bits;
    SpiMode mode;
    std::string decoderOptions; // after the channels
    std::string annotation;
    std::string toolOptions;
};

void PrintTo(const FrameCase& c, std::ostream* os) {
    *os << c.name;
}

class SigrokFrames : public SigrokConversation, public testing::WithParamInterface<FrameCase> {};

TEST_P(SigrokFrames, TheDatagramIsTheLastTwentyBitsInAndTheReplyTheFirstTwentyOut) {
    const FrameCase& c = GetParam();
    // Every flag in turn raised, and a readout with its top bit set.
    const std::vector<std::uint32_t> datagrams{0xEF040, 0x80184, 0x0A8202, 0x00204};
    const std::vector<std::uint32_t> replies{0xFFC01, 0x80302, 0x3FF84, 0x00050};
    std::vector<SpiFrame> transfers;
    for (std::size_t i = 0; i < datagrams.size(); ++i)
        transfers.push_back(frame(datagrams[i], replies[i], c.bits));
    const PipelineRun run = pipe(vcdOf(transfers, c.mode),
                                 "-P spi:clk=clk:mosi=mosi:miso=miso:cs=cs" + c.decoderOptions,
                                 "-l 4 " + c.annotation, "decode --json " + c.toolOptions);
    const std::vector<nlohmann::json> objects = decodedObjects(run);
    ASSERT_EQ(objects.size(), datagrams.size()) << run.lines;
    for (std::size_t i = 0; i < datagrams.size(); ++i) {
        SCOPED_TRACE("transfer " + std::to_string(i + 1));
        EXPECT_EQ(objects[i]["instance"], "spi-1");
        EXPECT_EQ(objects[i]["samples"].size(), 2u);
        EXPECT_EQ(objects[i]["word"], datagrams[i]);
        const nlohmann::json& reply = objects[i]["reply"];
        EXPECT_EQ(reply["word"], replies[i]);
        EXPECT_EQ(reply["datagram"], travix::hexText(replies[i]));
        for (const travix::ReplyFlag& flag : travix::replyFlags())
            EXPECT_EQ(reply["flags"][std::string(flag.name)], replies[i] >> flag.bit & 1)
                << flag.name;
    }
    // After the DRVCONF of RDSEL 0, the microstep position.
    EXPECT_EQ(objects[1]["reply"]["readout"], readoutAt(replies[1], 0));
}

INSTANTIATE_TEST_SUITE_P(
    Pipelines, SigrokFrames,
    testing::Values(
        FrameCase{"Frames_of_24_bits_as_bytes", 24, Mode0, "", std::string(BothDirections), ""},
        FrameCase{"Frames_of_24_bits_in_SPI_mode_3", 24, Mode3, ":cpol=1:cpha=1",
                  std::string(BothDirections), ""},
        FrameCase{"Frames_of_20_bits_as_one_word", 20, Mode0, ":wordsize=20",
                  std::string(BothDirections), "--wordsize 20"},
        FrameCase{"Frames_of_20_bits_in_SPI_mode_3", 20, Mode3, ":cpol=1:cpha=1:wordsize=20",
                  std::string(BothDirections), "--wordsize 20"},
        FrameCase{"Words_of_24_bits", 24, Mode0, ":wordsize=24", "-A spi=mosi-data:miso-data",
                  "--wordsize 24"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SigrokConversation, EachReplyIsReadWithTheRdselOfTheLastDrvconfBeforeItsTransfer) {
    // DRVCONF words of RDSEL 1, 2, 3 and 0; each reply after one is read with
    // the RDSEL it set, the DRVCONF's own reply with the one before.
    const std::uint32_t reply = 0xB5A87;
    const std::vector<SpiFrame> transfers{frame(0xE0010, reply, 24), frame(0x80184, reply, 24),
                                          frame(0xE0020, reply, 24), frame(0x80184, reply, 24),
                                          frame(0xE0030, reply, 24), frame(0x80184, reply, 24),
                                          frame(0xE0000, reply, 24), frame(0x80184, reply, 24)};
    const std::vector<nlohmann::json> objects = decodedObjects(decode(transfers));
    ASSERT_EQ(objects.size(), transfers.size());
    const std::vector<nlohmann::json> rdsels{nullptr, 1, 1, 2, 2, 3, 3, 0};
    for (std::size_t i = 0; i < objects.size(); ++i) {
        SCOPED_TRACE("transfer " + std::to_string(i + 1));
        const nlohmann::json& read = objects[i]["reply"];
        EXPECT_EQ(read["rdsel"], rdsels[i]);
        EXPECT_EQ(read["readout"], rdsels[i].is_null() ? nlohmann::json::object()
                                                       : readoutAt(reply, rdsels[i].get<int>()));
    }
    // The readouts as the chip gives them: SG at RDSEL 2 keeps its bits 9..5 in place.
    EXPECT_EQ(objects[1]["reply"]["readout"], (nlohmann::json{{"SG", reply >> 10}}));
    EXPECT_EQ(objects[3]["reply"]["readout"],
              (nlohmann::json{{"SG", (reply >> 15) << 5}, {"SE", reply >> 10 & 0x1F}}));
    EXPECT_EQ(objects[5]["reply"]["readout"], nlohmann::json::object());
    EXPECT_EQ(objects[7]["reply"]["readout"], (nlohmann::json{{"MSTEP", reply >> 10}}));
}

TEST_F(SigrokConversation, ADrvctrlWrittenAfterADrvconfWithSdoffCarriesCoilCurrents) {
    // DRVCTRL 3F101 before and after a DRVCONF with SDOFF set, then after one with it clear.
    const std::vector<SpiFrame> transfers{frame(0xE0000, 0, 24), frame(0x3F101, 0, 24),
                                          frame(0xE0080, 0, 24), frame(0x3F101, 0, 24),
                                          frame(0xE0000, 0, 24), frame(0x3F101, 0, 24)};
    const std::vector<nlohmann::json> objects = decodedObjects(decode(transfers));
    ASSERT_EQ(objects.size(), transfers.size());
    EXPECT_EQ(objects[1]["form"], "step/direction");
    EXPECT_EQ(objects[1]["settings"]["MRES"]["code"], 1);
    EXPECT_EQ(objects[3]["register"], "DRVCTRL");
    EXPECT_EQ(objects[3]["form"], "coil current");
    EXPECT_EQ(objects[3]["settings"], (nlohmann::json{{"PHA", {{"value", 1}, {"code", 1}}},
                                                      {"CA", {{"value", 248}, {"code", 248}}},
                                                      {"PHB", {{"value", 1}, {"code", 1}}},
                                                      {"CB", {{"value", 1}, {"code", 1}}}}));
    EXPECT_EQ(objects[5]["form"], "step/direction");
}

TEST_F(SigrokConversation, BeforeTheFirstDrvconfRdselAndSdoffAreUnknownUnlessOptionsGiveThem) {
    const std::uint32_t reply = 0x4D2C1;
    const std::vector<SpiFrame> transfers{frame(0x3F101, reply, 24), frame(0x80184, reply, 24)};
    const std::vector<nlohmann::json> unknown = decodedObjects(decode(transfers));
    ASSERT_EQ(unknown.size(), 2u);
    EXPECT_EQ(unknown[0]["form"], nullptr);
    EXPECT_EQ(unknown[0]["coilCurrent"], true); // its step/direction reading, with the note
    for (const nlohmann::json& object : unknown) {
        EXPECT_EQ(object["reply"]["rdsel"], nullptr);
        EXPECT_EQ(object["reply"]["readout"], nlohmann::json::object());
        EXPECT_EQ(object["reply"]["flags"]["SG"], 1);
    }
    const std::vector<nlohmann::json> known =
        decodedObjects(decode(transfers, "--rdsel 2 --sdoff 1"));
    ASSERT_EQ(known.size(), 2u);
    EXPECT_EQ(known[0]["form"], "coil current");
    EXPECT_EQ(known[0]["reply"]["rdsel"], 2);
    EXPECT_EQ(known[1]["reply"]["readout"], readoutAt(reply, 2));
}

TEST_F(SigrokConversation, TwoChipSelectsAreTwoChipsEachWithItsOwnDrvconf) {
    // Chip 1 selects RDSEL 1 and SDOFF; chip 2 RDSEL 0; their DRVCTRL words
    // and replies are read apart.
    const std::uint32_t reply = 0x7F0C0;
    constexpr VcdCapture::Signal One = VcdCapture::Cs;
    constexpr VcdCapture::Signal Two = VcdCapture::Cs2;
    const std::vector<SpiFrame> transfers{
        frame(0xE0090, reply, 24, One), frame(0xE0000, reply, 24, Two),
        frame(0x3F101, reply, 24, One), frame(0x3F101, reply, 24, Two),
        frame(0x80184, reply, 24, One), frame(0x80185, reply, 24, Two),
        frame(0xA8202, reply, 24, One), frame(0xC0005, reply, 24, One),
        frame(0xA8202, reply, 24, Two), frame(0xC0006, reply, 24, Two)};
    // Chip selects "cs1" and "cs2".
    const std::string vcd = vcdOf(
        transfers, Mode0,
        {VcdCapture::Cs, VcdCapture::Cs2, VcdCapture::Clk, VcdCapture::Mosi, VcdCapture::Miso});
    const std::string decoders = "-P spi:clk=clk:mosi=mosi:miso=miso:cs=cs1 "
                                 "-P spi:clk=clk:mosi=mosi:miso=miso:cs=cs2";
    const std::string options = "-l 4 " + std::string(BothDirections);
    const std::vector<nlohmann::json> objects =
        decodedObjects(pipe(vcd, decoders, options, "decode --json"));
    ASSERT_EQ(objects.size(), transfers.size());
    for (const nlohmann::json& object : objects) {
        SCOPED_TRACE(object.dump());
        const bool first = object["instance"] == "spi-1";
        EXPECT_TRUE(first || object["instance"] == "spi-2");
        if (object["register"] == "DRVCTRL") {
            EXPECT_EQ(object["form"], first ? "coil current" : "step/direction");
        }
        if (object["register"] != "DRVCONF") {
            EXPECT_EQ(object["reply"]["rdsel"], first ? 1 : 0);
        }
    }

    const PipelineRun changes = pipe(vcd, decoders, options, "decode --json --changes");
    std::size_t chopconfs = 0;
    for (const nlohmann::json& object : changes.objects())
        if (object["register"] == "CHOPCONF") {
            EXPECT_EQ(object["settings"].size(), 7u) << "each chip's first CHOPCONF";
            ++chopconfs;
        }
    EXPECT_EQ(chopconfs, 2u);

    const PipelineRun refused = pipe(vcd, decoders, options, "header");
    EXPECT_EQ(refused.status, 1);
    EXPECT_EQ(refused.out, "");
    EXPECT_NE(refused.err.find("spi-1, spi-2"), std::string::npos) << refused.err;
    const PipelineRun second = pipe(vcd, decoders, options, "header --instance spi-2");
    EXPECT_EQ(second.status, 0) << second.err;
    EXPECT_NE(second.out.find("#define TRAVIX_CHOPCONF UINT32_C(0x80185)"), std::string::npos)
        << second.out;
    EXPECT_NE(second.out.find("#define TRAVIX_SGCSCONF UINT32_C(0xC0006)"), std::string::npos);

    // A configuration started from the capture is one chip's too.
    const PipelineRun mixed = pipe(vcd, decoders, options, "encode --from-file - SGCSCONF");
    EXPECT_EQ(mixed.status, 1);
    EXPECT_EQ(mixed.out, "");
    EXPECT_NE(mixed.err.find("spi-1, spi-2"), std::string::npos) << mixed.err;
    const PipelineRun first =
        pipe(vcd, decoders, options, "encode --from-file - --instance spi-1 SGCSCONF");
    EXPECT_EQ(first.status, 0) << first.err;
    EXPECT_EQ(first.out, "0C0005 11000000000000000101\n");
}

struct RefusedCase {
    const char* name;
    int bits;
    std::string decoderOptions;
    std::string sigrokOptions;
    std::string message; // part of the message of the first refused line
};

void PrintTo(const RefusedCase& c, std::ostream* os) {
    *os << c.name;
}

class SigrokRefusedStreams : public SigrokConversation,
                             public testing::WithParamInterface<RefusedCase> {};

TEST_P(SigrokRefusedStreams, NeverDecodeAReplyAsAWriteAndLeaveNothingInAHeader) {
    const RefusedCase& c = GetParam();
    // All five registers, so that a header would be written if the lines passed.
    std::vector<SpiFrame> transfers;
    for (const std::uint32_t datagram : {0x00204u, 0x80184u, 0xA8202u, 0xC000Fu, 0xEF040u})
        transfers.push_back(frame(datagram, 0x0C3A5, c.bits));
    const std::string vcd = vcdOf(transfers);
    const std::string decoders = "-P spi:clk=clk:mosi=mosi:miso=miso:cs=cs" + c.decoderOptions;

    const PipelineRun decoded = pipe(vcd, decoders, c.sigrokOptions, "decode --json");
    EXPECT_EQ(decoded.status, 1) << decoded.lines;
    EXPECT_NE(decoded.err.find(c.message), std::string::npos) << decoded.err;
    for (const nlohmann::json& object : decoded.objects())
        EXPECT_TRUE(object.contains("error")) << object.dump();

    const PipelineRun header = pipe(vcd, decoders, c.sigrokOptions, "header");
    EXPECT_EQ(header.status, 1);
    EXPECT_EQ(header.out, "");
    const PipelineRun encoded = pipe(vcd, decoders, c.sigrokOptions, "encode --from-file -");
    EXPECT_EQ(encoded.status, 1);
    EXPECT_EQ(encoded.out, "");
}

// sigrok-cli without -l 4 prints a transfer's MISO line as it prints its MOSI
// line, "spi-1: 0C 3A 51", MISO first. decode keeps reading such lines as
// writes (pipelines of -A spi=mosi-transfer rely on it) and says so once; a
// header or an encoding never takes them.
class SigrokClasslessTransfers : public SigrokConversation,
                                 public testing::WithParamInterface<std::string> {};

TEST_P(SigrokClasslessTransfers, AreTakenAsWritesByDecodeAloneAndSaidSoOnce) {
    std::vector<SpiFrame> transfers;
    for (const std::uint32_t datagram : {0x00204u, 0x80184u, 0xA8202u, 0xC000Fu, 0xEF040u})
        transfers.push_back(frame(datagram, 0x0C3A5, 24));
    const std::string vcd = vcdOf(transfers);
    const std::string decoders = "-P spi:clk=clk:mosi=mosi:miso=miso:cs=cs";
    const std::string note = "travix-datagram: standard input line 1: note: " +
                             std::string(travix::ClasslessTransferNote) + "\n";

    const PipelineRun decoded = pipe(vcd, decoders, GetParam(), "decode --json");
    EXPECT_EQ(decoded.status, 0) << decoded.err;
    // The note first and once; the replies read as writes may carry notes of
    // their own (bits no setting holds), which is what the note warns of.
    EXPECT_EQ(decoded.err.substr(0, note.size()), note);
    EXPECT_EQ(decoded.err.find(travix::ClasslessTransferNote, note.size()), std::string::npos);
    EXPECT_FALSE(decoded.objects().empty()) << decoded.lines;
    for (const nlohmann::json& object : decoded.objects())
        EXPECT_TRUE(object.contains("datagram")) << object.dump();

    const std::string refusal =
        "travix-datagram: standard input line 1: " + std::string(travix::ClasslessTransferRefusal) +
        "\n";
    const PipelineRun header = pipe(vcd, decoders, GetParam(), "header");
    EXPECT_EQ(header.status, 1);
    EXPECT_EQ(header.out, "");
    EXPECT_EQ(header.err, refusal);
    const PipelineRun encoded = pipe(vcd, decoders, GetParam(), "encode --from-file -");
    EXPECT_EQ(encoded.status, 1);
    EXPECT_EQ(encoded.out, "");
    EXPECT_EQ(encoded.err, refusal);
}

INSTANTIATE_TEST_SUITE_P(Streams, SigrokClasslessTransfers,
                         testing::Values(std::string(BothDirections), "-A spi=mosi-transfer"),
                         [](const auto& info) {
                             return info.index == 0 ? std::string("Both_directions")
                                                    : std::string("Mosi_only");
                         });

const std::string Options(travix::UnambiguousCaptureOptions);

INSTANTIATE_TEST_SUITE_P(
    Streams, SigrokRefusedStreams,
    testing::Values(RefusedCase{"Lines_without_class_sharing_a_transfers_samples", 24, "",
                                "--protocol-decoder-samplenum " + std::string(BothDirections),
                                "nothing tells the MOSI line from the MISO line; " + Options},
                    RefusedCase{"Every_level_without_A", 24, "", "", Options},
                    RefusedCase{"Single_bits", 24, "", "-l 4 -A spi=mosi-bits:miso-bits",
                                std::string(travix::NoTransferLinesRefusal)},
                    RefusedCase{"Single_bytes_at_word_size_8", 24, "", "-A spi=mosi-data",
                                "may be a single byte (the spi decoder's word size 8)"},
                    RefusedCase{"Two_byte_transfers_of_20_bit_frames", 20, "",
                                "-l 4 " + std::string(BothDirections),
                                "decode it with wordsize=20"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
