// Random conversations rendered in every form a user feeds the tool and the
// decoder: sigrok-cli's spi lines with and without -l 4, each annotation
// class, word sizes 1 to 24, 20- and 24-bit frames, modes 0 and 3, two chips,
// padding, cut frames, glitches, and an analyser's CSV export. Each rendering
// goes through decode --json, header, encode --from-file and the protocol
// decoder; every write and reply must come out as the chip holds it, or be
// refused with a message. A fixed seed in the test command; a longer run with
// TRAVIX_PROPERTY_SEED and TRAVIX_PROPERTY_COUNT (conversations).
#include "conversation_capture.h"
#include "decoder_judgement.h"
#include "expected_chip.h"
#include "scratch_runs.h"
#include "tool_judgement.h"

#include "model/register_words.h"
#include "support/file_text.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <future>
#include <map>
#include <mutex>
#include <sstream>

using namespace travix::test;

namespace {

enum class Form {
    Transfers,     // -A spi=mosi-transfer:miso-transfer
    MosiTransfers, // -A spi=mosi-transfer
    Data,          // -A spi=mosi-data:miso-data
    MosiData,      // -A spi=mosi-data
    EveryClass,    // -A spi
    CsvDatagrams,  // an analyser's export, a transfer a row
    CsvBytes,      // the same, a byte a row
    Decoder,       // the protocol decoder stacked on spi
};

// One row of Renderings. Its name starts every outcome key and, with the seed, names the scratch
// folder. logLevel4 both adds -l 4 to sigrok-cli and tells judgeDecode that sample numbers are
// present. wordSize becomes spi's wordsize option. decodeOptions is appended to the decode command
// only.
struct Rendering {
    const char* name;
    CaptureShape shape;
    Form form;
    bool logLevel4 = true;
    int wordSize = 8;
    const char* decodeOptions = "";
    // The README names this form as one the tool reads: refusing a whole
    // conversation of it is a fault too.
    bool sure = false;
};

// Fields left out keep CaptureShape's defaults: Mode0, no padding, one chip, no cuts or glitches.
// Designated initialisers must follow the order in which the fields are declared.
constexpr CaptureShape Frames20{.bits = 20};
constexpr CaptureShape Frames20Mode3{.bits = 20, .mode = Mode3};
constexpr CaptureShape Frames24{.bits = 24};
constexpr CaptureShape Frames24Mode3{.bits = 24, .mode = Mode3};
constexpr CaptureShape Padded{.bits = 24, .padding = true};
// Frames fall on cs1 or cs2 at random. spiDecoders then sets up one spi instance per chip select,
// and render judges header and encode on the second one only.
constexpr CaptureShape TwoChips{.bits = 24, .mode = Mode3, .twoChips = true};
constexpr CaptureShape Cut24{.bits = 24, .cut = true};
constexpr CaptureShape Cut20{.bits = 20, .cut = true};
constexpr CaptureShape Glitched24{.bits = 24, .mode = Mode3, .glitch = true};
constexpr CaptureShape Glitched20{.bits = 20, .glitch = true};

// Fields are positional: name, shape, form, logLevel4, wordSize, decodeOptions, sure. A row that
// stops early keeps "" and false. The Csv rows never run sigrok-cli, so their wordSize 0 reaches
// no command that is run.
const Rendering Renderings[] = {
    // The tool's forms.
    {"transfers_24_bits_bytes", Frames24, Form::Transfers, true, 8, "", true},
    {"transfers_24_bits_bytes_mode_3", Frames24Mode3, Form::Transfers, true, 8, "", true},
    {"transfers_20_bits_words_of_20", Frames20, Form::Transfers, true, 20, "--wordsize 20", true},
    {"transfers_20_bits_words_of_20_mode_3", Frames20Mode3, Form::Transfers, true, 20,
     "--wordsize 20", true},
    {"transfers_24_bits_words_of_24", Frames24, Form::Transfers, true, 24, "--wordsize 24", true},
    {"transfers_24_bits_words_of_1", Frames24, Form::Transfers, true, 1},
    {"transfers_20_bits_words_of_1", Frames20, Form::Transfers, true, 1},
    {"transfers_24_bits_words_of_4", Frames24, Form::Transfers, true, 4},
    {"transfers_20_bits_words_of_4", Frames20, Form::Transfers, true, 4},
    {"transfers_20_bits_bytes", Frames20, Form::Transfers, true, 8},
    {"transfers_24_bits_words_of_20", Frames24, Form::Transfers, true, 20},
    {"transfers_24_bits_words_of_20_said_24", Frames24, Form::Transfers, true, 20, "--wordsize 24"},
    {"transfers_20_bits_words_of_24", Frames20, Form::Transfers, true, 24},
    {"transfers_without_class_24_bits", Frames24, Form::Transfers, false, 8},
    {"writes_without_class_24_bits", Frames24, Form::MosiTransfers, false, 8},
    {"writes_without_class_20_bits_words_of_20", Frames20, Form::MosiTransfers, false, 20},
    {"data_24_bits_words_of_24", Frames24, Form::Data, true, 24, "--wordsize 24", true},
    {"data_20_bits_words_of_20", Frames20Mode3, Form::Data, true, 20, "--wordsize 20", true},
    {"writes_data_without_class_24_bits", Frames24, Form::MosiData, false, 24},
    {"writes_data_without_class_20_bits", Frames20, Form::MosiData, false, 20},
    {"every_class_24_bits", Frames24, Form::EveryClass, true, 8},
    {"transfers_padded_bytes", Padded, Form::Transfers, true, 8},
    {"transfers_padded_words_of_24", Padded, Form::Transfers, true, 24, "--wordsize 24"},
    {"transfers_two_chips", TwoChips, Form::Transfers, true, 8, "", true},
    {"transfers_cut_24_bits_bytes", Cut24, Form::Transfers, true, 8},
    {"transfers_cut_24_bits_words_of_4", Cut24, Form::Transfers, true, 4},
    {"transfers_cut_20_bits_words_of_20", Cut20, Form::Transfers, true, 20, "--wordsize 20"},
    {"transfers_glitched_24_bits_bytes", Glitched24, Form::Transfers, true, 8},
    {"transfers_glitched_20_bits_words_of_20", Glitched20, Form::Transfers, true, 20,
     "--wordsize 20"},
    {"csv_datagrams", Frames24, Form::CsvDatagrams, false, 0, "", true},
    {"csv_bytes", Frames24, Form::CsvBytes, false, 0},
    // The protocol decoder at the word sizes a user may leave set.
    {"decoder_20_bits_words_of_1", Frames20, Form::Decoder, true, 1},
    {"decoder_20_bits_words_of_4", Frames20Mode3, Form::Decoder, true, 4},
    {"decoder_20_bits_bytes", Frames20, Form::Decoder, true, 8},
    {"decoder_20_bits_words_of_20", Frames20Mode3, Form::Decoder, true, 20},
    {"decoder_20_bits_words_of_24", Frames20, Form::Decoder, true, 24},
    {"decoder_24_bits_words_of_1", Frames24Mode3, Form::Decoder, true, 1},
    {"decoder_24_bits_words_of_4", Frames24, Form::Decoder, true, 4},
    {"decoder_24_bits_bytes", Frames24Mode3, Form::Decoder, true, 8},
    {"decoder_24_bits_words_of_20", Frames24, Form::Decoder, true, 20},
    {"decoder_24_bits_words_of_24", Frames24Mode3, Form::Decoder, true, 24},
    {"decoder_padded_words_of_1", Padded, Form::Decoder, true, 1},
    {"decoder_padded_words_of_24", Padded, Form::Decoder, true, 24},
    {"decoder_two_chips_words_of_1", TwoChips, Form::Decoder, true, 1},
    {"decoder_two_chips_bytes", TwoChips, Form::Decoder, true, 8},
    {"decoder_cut_24_bits_words_of_1", Cut24, Form::Decoder, true, 1},
    {"decoder_cut_24_bits_words_of_4", Cut24, Form::Decoder, true, 4},
    {"decoder_cut_24_bits_bytes", Cut24, Form::Decoder, true, 8},
    {"decoder_cut_24_bits_words_of_24", Cut24, Form::Decoder, true, 24},
    {"decoder_cut_20_bits_words_of_4", Cut20, Form::Decoder, true, 4},
    {"decoder_cut_20_bits_words_of_20", Cut20, Form::Decoder, true, 20},
    {"decoder_glitched_24_bits_words_of_1", Glitched24, Form::Decoder, true, 1},
    {"decoder_glitched_24_bits_bytes", Glitched24, Form::Decoder, true, 8},
    {"decoder_glitched_20_bits_words_of_20", Glitched20, Form::Decoder, true, 20},
};

// What the tool cannot get right yet: "rendering/consumer" and why. Each is
// reported as expected; one that passes at the fixed seed fails the test, so
// that the list is emptied as the faults are mended.
const std::map<std::string, std::string> KnownFaults = {
    {"transfers_glitched_24_bits_bytes/decode",
     "a refused transfer (16 bits in bytes) may have been a DRVCONF, yet the next reply is read "
     "with the RDSEL from before it"},
};

// Renderings whose lines no longer hold the conversation, so no reader of
// the lines can tell: reported, never failing.
const std::map<std::string, std::string> LostInTheLines = {
    {"transfers_24_bits_words_of_20/decode",
     "at word size 20 the spi decoder drops a 24-bit frame's last 4 bits and prints 0E55EA as "
     "\"E55E\", the line of the 20-bit datagram 00E55E"},
    {"transfers_24_bits_words_of_20_said_24/decode", "as transfers_24_bits_words_of_20/decode, "
                                                     "and --wordsize 24 misreads the replies"},
    {"transfers_24_bits_words_of_20/encode", "as transfers_24_bits_words_of_20/decode"},
    {"transfers_24_bits_words_of_20_said_24/encode", "as transfers_24_bits_words_of_20/decode"},
};

// Every rendering of one seed draws from the same 40 transfers. With the same shape it also gets
// the same capture, since both generators are seeded only from the seed.
constexpr int TransfersPerConversation = 40;

// An empty faults list means the consumer passed. The key must match the spellings in KnownFaults
// and LostInTheLines exactly, or those lists never apply to it.
struct Outcome {
    std::string key; // rendering/consumer
    std::vector<std::string> faults;
};

// For TwoChips at word size 8 this gives "-P
// spi:clk=clk:mosi=mosi:miso=miso:cs=cs1:cpol=1:cpha=1:wordsize=8 -P
// spi:...:cs=cs2:...:wordsize=8", with ",travix" after each for Decoder. Mode 0 adds no cpol or
// cpha option.
std::string spiDecoders(const Rendering& r) {
    const std::string options = std::string(r.shape.mode.clockIdlesHigh ? ":cpol=1:cpha=1" : "") +
                                ":wordsize=" + std::to_string(r.wordSize);
    const std::string stack = r.form == Form::Decoder ? ",travix" : "";
    if (!r.shape.twoChips)
        return "-P spi:clk=clk:mosi=mosi:miso=miso:cs=cs" + options + stack;
    return "-P spi:clk=clk:mosi=mosi:miso=miso:cs=cs1" + options + stack +
           " -P spi:clk=clk:mosi=mosi:miso=miso:cs=cs2" + options + stack;
}

// The default case covers Decoder and both Csv forms, but only Decoder ever runs a command built
// with -A travix.
std::string annotationsOf(Form form) {
    switch (form) {
    case Form::Transfers:
        return "-A spi=mosi-transfer:miso-transfer";
    case Form::MosiTransfers:
        return "-A spi=mosi-transfer";
    case Form::Data:
        return "-A spi=mosi-data:miso-data";
    case Form::MosiData:
        return "-A spi=mosi-data";
    case Form::EveryClass:
        return "-A spi";
    default:
        return "-A travix";
    }
}

// An analyser's export: time, packet, MOSI and MISO, a transfer (or a byte) a row.
std::string csvOf(const DrawnCapture& capture, bool bytes) {
    std::ostringstream csv;
    csv << "Time [s],Packet ID,MOSI,MISO\n";
    // packet counts frames, not rows, so every byte row of one frame carries the same Packet ID.
    int packet = 0;
    for (const DrawnFrame& frame : capture.frames) {
        char row[96];
        if (!bytes) {
            // frame.start is scaled by 1e-6 and printed as seconds, so start 1200 prints 0.001200.
            // Words are zero-padded to six hex digits, so a 20-bit frame shows a leading 0.
            std::snprintf(row, sizeof row, "%.6f,%d,0x%06X,0x%06X\n", frame.start * 1e-6, packet,
                          frame.mosi, frame.miso);
            csv << row;
        } else {
            // Shifts run from clocks-8 down in steps of 8. A 24-clock frame gives shifts 16, 8 and
            // 0: three rows, with the first-clocked byte first.
            for (int shift = frame.clocks - 8; shift >= 0; shift -= 8) {
                std::snprintf(row, sizeof row, "%.6f,%d,0x%02X,0x%02X\n", frame.start * 1e-6,
                              packet, frame.mosi >> shift & 0xFF, frame.miso >> shift & 0xFF);
                csv << row;
            }
        }
        ++packet;
    }
    return csv.str();
}

// The command prefix that every run of the tool starts with.
const std::string Tool = shellWord(TRAVIX_DATAGRAM);

// Returns one Outcome per consumer that ran: one for Decoder, two for the Csv forms (no encode),
// three otherwise. All three tool consumers read the same lines or CSV file.
std::vector<Outcome> render(const Rendering& r, std::uint32_t seed,
                            const std::array<std::uint32_t, 5>& initial) {
    // Words that select no register appear only when the seed is divisible by 3. With the default
    // seeds 20261218 to 20261221, that is 20261220 alone.
    const std::vector<Transfer> transfers =
        randomConversation(seed, TransfersPerConversation, seed % 3 == 0);
    const DrawnCapture capture = drawConversation(transfers, r.shape, seed);
    ScratchFolder folder(std::string(r.name) + "-" + std::to_string(seed));
    const std::string vcd = shellWord(folder.write("capture.vcd", capture.vcd));
    const std::string sigrok = "sigrok-cli " + std::string(r.logLevel4 ? "-l 4 " : "") + "-i " +
                               vcd + " -I vcd " + spiDecoders(r) + " " + annotationsOf(r.form);
    const std::string name = r.name;
    // SIGROKDECODE_DIR applies to this one command, so sigrok-cli can find the travix decoder. The
    // tool itself is not run for this form.
    if (r.form == Form::Decoder) {
        const CommandRun run =
            folder.run("SIGROKDECODE_DIR=" + shellWord(TRAVIX_SIGROK_DECODERS) + " " + sigrok);
        return {{name + "/decoder", judgeDecoder(run, capture)}};
    }

    const bool csv = r.form == Form::CsvDatagrams || r.form == Form::CsvBytes;
    std::string lines;
    if (csv) {
        lines = shellWord(folder.write("export.csv", csvOf(capture, r.form == Form::CsvBytes)));
    } else {
        lines = shellWord((folder.path() / "lines.txt").string());
        // stderr is discarded and the run's result is not kept. The three consumers read only
        // lines.txt.
        folder.run(sigrok + " 2>/dev/null >" + lines);
    }
    const std::string csvOption = csv ? " --csv MOSI" : "";
    // With two chips, header and encode are judged against cs2's words (chip 1), and --instance
    // spi-2 selects that instance's lines. decode is judged against the whole capture.
    const int chip = r.shape.twoChips ? 1 : 0;
    const std::string instance = r.shape.twoChips ? " --instance spi-2" : "";
    const ExpectedWords words = expectedWords(capture, chip);
    // replies is true only for forms whose annotations include miso lines. samples follows
    // logLevel4, which is false for the Csv rows.
    const DecodeForm form{.replies = r.form == Form::Transfers || r.form == Form::Data ||
                                     r.form == Form::EveryClass,
                          .samples = r.logLevel4};

    std::vector<Outcome> outcomes;
    // decode takes the lines on stdin, and decodeOptions come after any --csv option.
    outcomes.push_back(
        {name + "/decode", judgeDecode(folder.run(Tool + " decode --json" + csvOption + " " +
                                                  r.decodeOptions + " <" + lines),
                                       capture, form)});
    outcomes.push_back({name + "/header", judgeHeader(folder.run(Tool + " header" + csvOption +
                                                                 instance + " " + lines),
                                                      words, r.sure)});
    // encode runs only on sigrok-cli lines, never on a CSV export.
    if (!csv)
        outcomes.push_back({name + "/encode",
                            judgeEncode(folder.run(Tool + " encode --register-file --from-file " +
                                                   lines + instance),
                                        words, initial, r.sure)});
    return outcomes;
}

// An unset or empty variable gives nullopt. Otherwise std::stol reads a leading number ("12abc"
// gives 12) and throws when the text has none.
std::optional<long> fromEnvironment(const char* name) {
    const char* text = std::getenv(name);
    if (text == nullptr || *text == '\0')
        return std::nullopt;
    return std::stol(text);
}

TEST(ConversationProperty, EveryRenderingComesOutRightOrRefused) {
    // `command -v` exits non-zero when sigrok-cli is not on PATH, and the whole test is then
    // skipped rather than failed.
    if (std::system("command -v sigrok-cli >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "sigrok-cli is not installed (Debian package sigrok-cli): the "
                        "renderings of a conversation are not tested";
    const std::optional<long> seedGiven = fromEnvironment("TRAVIX_PROPERTY_SEED");
    // A given seed is cast to 32 bits, so -1 becomes 4294967295.
    const std::uint32_t seed = static_cast<std::uint32_t>(seedGiven.value_or(20261218));
    const long count = fromEnvironment("TRAVIX_PROPERTY_COUNT").value_or(4);
    ASSERT_GE(count, 1) << "TRAVIX_PROPERTY_COUNT must be 1 or more";

    ScratchFolder folder("initial");
    // encode --register-file with no input gives the five starting words, which are handed to
    // every encode judgement. If it fails, no job runs.
    const CommandRun initialRun = folder.run(Tool + " encode --register-file");
    ASSERT_EQ(initialRun.status, 0) << initialRun.err;
    const std::array<std::uint32_t, 5> initial = registerFileWords(initialRun.out);

    // sigrok-cli runs are slow to start; a few at a time.
    std::vector<std::pair<std::uint32_t, const Rendering*>> jobs;
    // Each of count consecutive seeds runs every rendering. Seeds wrap modulo 2^32 past the top.
    for (long c = 0; c < count; ++c)
        for (const Rendering& r : Renderings)
            jobs.emplace_back(seed + static_cast<std::uint32_t>(c), &r);
    // Each fault line is prefixed with its seed, so one failing line can be replayed alone.
    std::map<std::string, std::vector<std::string>> faults; // by key, seed in each line
    // Every key produced is recorded, even those without faults. The final checks need this to
    // tell a known fault that now passes from a key no rendering has.
    std::map<std::string, bool> seen;
    std::mutex lock;
    // Index of the next job. It is read and advanced only under lock, so each job is taken exactly
    // once.
    std::size_t taken = 0;
    const auto worker = [&] {
        for (;;) {
            std::pair<std::uint32_t, const Rendering*> job;
            {
                std::lock_guard guard(lock);
                if (taken == jobs.size())
                    return;
                job = jobs[taken++];
            }
            // The lock is not held while rendering, so the three workers' sigrok-cli runs overlap.
            // Only the merge of results locks again.
            const std::vector<Outcome> outcomes = render(*job.second, job.first, initial);
            std::lock_guard guard(lock);
            for (const Outcome& outcome : outcomes) {
                seen[outcome.key] = true;
                for (const std::string& fault : outcome.faults)
                    faults[outcome.key].push_back("seed " + std::to_string(job.first) + ": " +
                                                  fault);
            }
        }
    };
    std::vector<std::future<void>> workers;
    // Three workers share the job list. get() waits for each one and rethrows anything it threw.
    for (int i = 0; i < 3; ++i)
        workers.push_back(std::async(std::launch::async, worker));
    for (auto& w : workers)
        w.get();

    // Replaying with these two values reruns every seed of this run.
    const std::string replay = "TRAVIX_PROPERTY_SEED=" + std::to_string(seed) +
                               " TRAVIX_PROPERTY_COUNT=" + std::to_string(count);
    // seen is a std::map, so keys come in sorted order and the report is stable from run to run.
    for (const auto& [key, ignored] : seen) {
        const auto found = faults.find(key);
        // LostInTheLines is checked first: its keys are only printed when they fault and never
        // fail, even if they also appear in KnownFaults.
        if (const auto lost = LostInTheLines.find(key); lost != LostInTheLines.end()) {
            if (found != faults.end())
                std::cout << "[ LOST     ] " << key << ": " << lost->second << "\n";
            continue;
        }
        const auto known = KnownFaults.find(key);
        if (known != KnownFaults.end()) {
            // A known fault that shows no fault fails only at the default seed. With a seed given,
            // a range that misses the fault stays silent.
            if (found == faults.end() && !seedGiven)
                ADD_FAILURE() << key << " passes now: remove it from KnownFaults";
            else if (found != faults.end())
                std::cout << "[ KNOWN    ] " << key << ": " << known->second << "\n  "
                          << found->second.front() << "\n";
            continue;
        }
        if (found == faults.end())
            continue;
        std::string shown;
        // At most five fault lines are shown, while the count covers them all.
        for (std::size_t i = 0; i < found->second.size() && i < 5; ++i)
            shown += "\n  " + found->second[i];
        ADD_FAILURE() << key << ": " << found->second.size() << " faults (" << replay << ")"
                      << shown;
    }
    // Both lists must name keys that some rendering produced, so renaming a rendering or consumer
    // cannot silently drop an entry.
    for (const auto& [key, reason] : KnownFaults)
        EXPECT_TRUE(seen.count(key)) << "KnownFaults names " << key << ", which no rendering has";
    for (const auto& [key, reason] : LostInTheLines)
        EXPECT_TRUE(seen.count(key))
            << "LostInTheLines names " << key << ", which no rendering has";
}

} // namespace
