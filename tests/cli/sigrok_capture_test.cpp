// The capture pipeline with the real logic-analyser tool: a VCD capture of
// SPI transfers of known datagrams, decoded by sigrok-cli's SPI decoder, its
// lines piped into travix-datagram decode --json, every setting compared with
// the register model's reading of the datagram sent.
#include "model/capture_line.h"
#include "model/conversation.h"
#include "model/datagram_decoding.h"
#include "model/register_words.h"
#include "model/word_warnings.h"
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
using travix::test::spiCapture;
using travix::test::SpiFrame;
using travix::test::SpiMode;
using travix::test::VcdCapture;

namespace {

// Every register, both chopper modes, a negative SGT, a DRVCTRL word with
// the coil-current bits, and words with the top bits of 24 set.
const std::vector<std::uint32_t> Datagrams{0x00204, 0x3FFFF, 0x80180, 0x94557, 0xA8202,
                                           0xC7F1F, 0xD0A1F, 0xEF040, 0xFFFFF, 0x00008};

// The transfers' capture on CS, CLK and MOSI, CS# held two units.
std::string vcdOf(const std::vector<std::uint32_t>& words, int bits, SpiMode mode) {
    std::vector<SpiFrame> frames;
    for (const std::uint32_t word : words)
        frames.push_back({word, 0, bits});
    return spiCapture(frames, mode, travix::test::HoldOfTwo,
                      {VcdCapture::Cs, VcdCapture::Clk, VcdCapture::Mosi});
}

struct CaptureCase {
    const char* name;
    int bits; // per transfer
    SpiMode mode;
    std::string decoderOptions; // after spi:clk=clk:mosi=mosi:cs=cs
    std::string annotation;
    bool viaSession; // the capture saved as a PulseView session (.sr) first
};

// Test listings name the case rather than dump its fields.
void PrintTo(const CaptureCase& c, std::ostream* os) {
    *os << c.name;
}

class SigrokCapture : public testing::TestWithParam<CaptureCase> {
  protected:
    void SetUp() override {
        if (std::system("command -v sigrok-cli >/dev/null 2>&1") != 0)
            GTEST_SKIP() << "sigrok-cli is not installed (Debian package sigrok-cli): the "
                            "capture pipeline is not tested";
        folder = fs::temp_directory_path() /
                 ("travix-sigrok-" + std::to_string(::getpid()) + "-" + GetParam().name);
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    void TearDown() override {
        std::error_code ignored;
        if (!folder.empty())
            fs::remove_all(folder, ignored);
    }

    // Runs a shell command line made of our own paths; its status.
    static int run(const std::string& command) {
        return std::system(("bash -c " + shellWord(command)).c_str());
    }

    fs::path folder;
};

TEST_P(SigrokCapture, DecodesEveryDatagramSentWithEverySetting) {
    const CaptureCase& c = GetParam();
    std::ofstream(folder / "capture.vcd") << vcdOf(Datagrams, c.bits, c.mode);
    std::string input = "-i " + shellWord(folder / "capture.vcd") + " -I vcd";
    if (c.viaSession) {
        ASSERT_EQ(run("sigrok-cli " + input + " -o " + shellWord(folder / "capture.sr") + " 2>" +
                      shellWord(folder / "session.err")),
                  0)
            << contentOf(folder / "session.err");
        input = "-i " + shellWord(folder / "capture.sr");
    }
    const std::string pipeline =
        "set -o pipefail; sigrok-cli " + input + " -P spi:clk=clk:mosi=mosi:cs=cs" +
        c.decoderOptions + " -A spi=" + c.annotation + " 2>" + shellWord(folder / "sigrok.err") +
        " | tee " + shellWord(folder / "lines.txt") + " | " + shellWord(TRAVIX_DATAGRAM) +
        " decode --json >" + shellWord(folder / "decoded.json") + " 2>" +
        shellWord(folder / "tool.err");
    ASSERT_EQ(run(pipeline), 0) << "sigrok-cli: " << contentOf(folder / "sigrok.err")
                                << "\nits lines:\n"
                                << contentOf(folder / "lines.txt")
                                << "\ntravix-datagram: " << contentOf(folder / "tool.err");
    // Transfers split into bytes come without class: decode takes them as
    // MOSI and says so once. Then only the notes on the bits that no setting
    // holds, which the all-ones words carry.
    const bool classlessBytes =
        c.annotation == "mosi-transfer" && c.decoderOptions.find("wordsize") == std::string::npos;
    std::string notes = classlessBytes ? "travix-datagram: standard input line 1: note: " +
                                             std::string(travix::ClasslessTransferNote) + "\n"
                                       : "";
    for (std::size_t i = 0; i < Datagrams.size(); ++i)
        for (const travix::WordWarning& warning : travix::wordWarnings(Datagrams[i], std::nullopt))
            if (warning.kind == travix::WordWarningKind::BitsOfNoSetting)
                notes += "travix-datagram: standard input line " + std::to_string(i + 1) +
                         ": note: " + travix::hexText(Datagrams[i]) + ": " + warning.message + "\n";
    EXPECT_EQ(contentOf(folder / "tool.err"), notes);

    std::vector<nlohmann::json> objects;
    std::istringstream lines(contentOf(folder / "decoded.json"));
    for (std::string line; std::getline(lines, line);)
        objects.push_back(nlohmann::json::parse(line));
    ASSERT_EQ(objects.size(), Datagrams.size()) << contentOf(folder / "lines.txt");
    // The datagrams in the form in effect: after the DRVCONF FFFFF (SDOFF
    // set) the last DRVCTRL is in its coil-current form; before the first
    // DRVCONF, a DRVCTRL of unknown form shows its step/direction reading.
    travix::Conversation conversation;
    for (std::size_t i = 0; i < Datagrams.size(); ++i) {
        const nlohmann::json& object = objects[i];
        SCOPED_TRACE("datagram " + travix::hexText(Datagrams[i]));
        EXPECT_EQ(object["line"], i + 1);
        EXPECT_EQ(object["word"], Datagrams[i]);
        const travix::DecodedWrite write = *conversation.next(Datagrams[i], std::nullopt).write;
        const travix::Assignments* assignments = nullptr;
        std::optional<travix::DecodedRegister> unknownForm;
        if (const auto* coil = std::get_if<travix::CoilCurrentDatagram>(&write)) {
            assignments = &coil->assignments;
        } else if (std::holds_alternative<travix::DrvCtrlOfUnknownForm>(write)) {
            unknownForm.emplace(travix::RegisterId::DrvCtrl, Datagrams[i]);
            assignments = &unknownForm->assignments;
        } else {
            const auto& datagram = std::get<travix::DecodedRegister>(write);
            EXPECT_EQ(object["register"], travix::registerInfo(datagram.id).name);
            assignments = &datagram.assignments;
        }
        ASSERT_EQ(object["settings"].size(), assignments->size());
        for (const travix::Assignment& assignment : *assignments) {
            const std::string field(assignment.layout->setting.field);
            EXPECT_EQ(object["settings"][field]["value"], assignment.value) << field;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Pipelines, SigrokCapture,
    testing::Values(
        CaptureCase{"Transfers_of_24_bits_as_bytes", 24, Mode0, "", "mosi-transfer", false},
        CaptureCase{"Words_of_24_bits", 24, Mode0, ":wordsize=24", "mosi-data", false},
        CaptureCase{"Words_of_20_bits", 20, Mode0, ":wordsize=20", "mosi-data", false},
        CaptureCase{"Transfers_of_20_bits_as_one_word", 20, Mode0, ":wordsize=20", "mosi-transfer",
                    false},
        CaptureCase{"Transfers_of_24_bits_in_SPI_mode_3", 24, Mode3, ":cpol=1:cpha=1",
                    "mosi-transfer", false},
        CaptureCase{"Session_file_of_24_bit_transfers", 24, Mode0, "", "mosi-transfer", true},
        CaptureCase{"Session_file_of_20_bit_words", 20, Mode3, ":cpol=1:cpha=1:wordsize=20",
                    "mosi-data", true}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
