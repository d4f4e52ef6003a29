// Feeds arbitrary bytes to the register-file reader as the text of a file and
// checks that nothing is lost: every text it accepts, written again and read
// again, gives the same words and sense resistance.
#include "model/register_file.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

namespace {

void require(bool condition, const char* what) {
    if (!condition) {
        std::fprintf(stderr, "property violated: %s\n", what);
        std::abort();
    }
}

// Captions with the characters a comment must survive.
std::optional<std::string> awkwardCaption(const travix::Setting& setting, int index) {
    if (index % 3 == 2)
        return std::nullopt;
    return std::string(setting.field) + " #" + std::to_string(index) + " \"x\"\n\r";
}

bool sameBits(double a, double b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

void requireSameFile(const travix::RegisterFile& read, const travix::RegisterFile& again) {
    require(read.words == again.words, "re-read words equal the words read");
    require(read.senseResistance.has_value() == again.senseResistance.has_value(),
            "RSENSE present after re-reading exactly when it was read");
    if (read.senseResistance)
        require(sameBits(*read.senseResistance, *again.senseResistance),
                "re-read RSENSE is the same double");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    const travix::RegisterFileParse parsed = travix::parseRegisterFile(text);
    const auto* file = std::get_if<travix::RegisterFile>(&parsed);
    if (file == nullptr) {
        const auto& error = std::get<travix::RegisterFileError>(parsed);
        require(!error.message.empty(), "a refusal says why");
        // Quoted tokens are cut after about 40 characters.
        require(error.message.size() < 200, "a refusal is a short message");
        return 0;
    }
    require(*file != travix::RegisterFile{}, "an accepted file holds something");
    if (file->senseResistance)
        require(std::isfinite(*file->senseResistance) && *file->senseResistance >= 0,
                "RSENSE read is finite and at least 0");

    const travix::EntryCaptions captions = awkwardCaption;
    for (const travix::EntryCaptions* comments :
         {static_cast<const travix::EntryCaptions*>(nullptr), &captions}) {
        const std::string written = travix::registerFileText(*file, comments);
        const travix::RegisterFileParse again = travix::parseRegisterFile(written);
        require(std::holds_alternative<travix::RegisterFile>(again), "a written file reads back");
        requireSameFile(*file, std::get<travix::RegisterFile>(again));
    }
    return 0;
}
