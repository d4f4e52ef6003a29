// Feeds arbitrary bytes to the one reader of datagram input, as the lines of
// the tool's input and as CSV, and checks that every datagram it reads is
// read back from the texts the programs print for it, and that every refusal
// is a short message.
#include "model/datagram_reader.h"
#include "model/register_words.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

void require(bool condition, const char* what) {
    if (!condition) {
        std::fprintf(stderr, "property violated: %s\n", what);
        std::abort();
    }
}

std::optional<travix::RegisterWord> readBack(const std::string& text) {
    travix::DatagramReader reader(travix::InputForm::DatagramLines);
    const travix::LineReading reading = reader.read(text);
    if (const auto* datagram = std::get_if<travix::LineDatagram>(&reading))
        return datagram->datagram.word;
    return std::nullopt;
}

void check(const travix::InputPlace& place, const travix::LineReading& reading) {
    require(place.number >= 1, "lines are numbered from 1");
    if (const auto* malformed = std::get_if<travix::MalformedLine>(&reading)) {
        require(!malformed->message.empty(), "a refusal says why");
        require(malformed->message.size() < 300, "a refusal is a short message");
    } else if (const auto* datagram = std::get_if<travix::LineDatagram>(&reading)) {
        const travix::RegisterWord word = datagram->datagram.word;
        require(readBack(travix::hexText(word)) == word, "the word's hexadecimal reads back");
        require(readBack(travix::displayLine(word)) == word, "the display's line reads back");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    travix::DatagramReader lines(travix::InputForm::DatagramLines);
    travix::readLines(text, "standard input", lines, check);
    travix::DatagramReader csv(travix::CsvColumn{{}, 1});
    travix::readLines(text, "standard input", csv, check);
    return 0;
}
