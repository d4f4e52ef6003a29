/*
 * Runs sigrok-cli through the shell on a capture written into a scratch folder and turns what it
 * prints into values the tests check. decode writes the VCD, builds the -P stack from the
 * capture's signals and both option strings, sends standard output and error to files in the
 * folder and reads them back. annotationsOf then parses the annotation lines, and decoderRaised
 * scans standard error. The folder's name holds the process id and the test's name.
 */
#include "sigrok_decoder_run.h"

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <regex>
#include <sstream>

namespace fs = std::filesystem;

namespace travix::test {
namespace {

// Quotes for a POSIX shell: an embedded quote closes the string, adds an escaped quote and reopens
// it, so it's becomes 'it'\''s'.
std::string quoted(const std::string& text) {
    std::string quoted = "'";
    for (const char c : text) {
        if (c == '\'')
            quoted += "'\\''";
        else
            quoted += c;
    }
    return quoted + '\'';
}

// Each channel is mapped to the VCD signal of the same name, joined by colons, so names a and b
// give a=a:b=b.
std::string channelsOf(const std::vector<VcdCapture::Signal>& signals) {
    std::string channels;
    for (const std::string& name : VcdCapture::namesOf(signals)) {
        if (!channels.empty())
            channels += ':';
        channels += name + '=' + name;
    }
    return channels;
}

// "12-72 travix-1: reply: ..." as sigrok-test prints it: "12-72 travix: reply: ...".
std::string withoutInstance(const std::string& lines) {
    // With multiline, ^ matches at each line start, so every annotation line loses its instance
    // number, not only the first.
    static const std::regex instance("^([0-9]+-[0-9]+ travix)-[0-9]+: ", std::regex::multiline);
    return std::regex_replace(lines, instance, "$1: ");
}

} // namespace

std::string sigrokMissing() {
    if (std::system("command -v sigrok-cli >/dev/null 2>&1") != 0)
        return "sigrok-cli is not installed (Debian package sigrok-cli): the decoder is not "
               "tested";
    return {};
}

std::vector<Annotation> annotationsOf(const std::string& lines) {
    // Rows that do not match, such as other decoders' lines, are skipped; the class is lowercase
    // letters or hyphens.
    static const std::regex line("^([0-9]+)-([0-9]+) travix: ([a-z-]+):(.*)$");
    static const std::regex text(" \"([^\"]*)\"");
    std::vector<Annotation> annotations;
    std::istringstream in(lines);
    for (std::string row; std::getline(in, row);) {
        std::smatch match;
        if (!std::regex_match(row, match, line))
            continue;
        Annotation annotation{std::stol(match[1]), std::stol(match[2]), match[3], {}};
        const std::string texts = match[4];
        for (auto it = std::sregex_iterator(texts.begin(), texts.end(), text);
             it != std::sregex_iterator(); ++it)
            annotation.texts.push_back((*it)[1]);
        annotations.push_back(std::move(annotation));
    }
    return annotations;
}

bool decoderRaised(const std::string& errors) {
    return errors.find("Traceback") != std::string::npos ||
           errors.find("decode() failed") != std::string::npos;
}

SigrokFolder::SigrokFolder(const std::string& name)
    : folder_(fs::temp_directory_path() /
              ("travix-decoder-" + std::to_string(::getpid()) + "-" + name)) {
    // Emptied first, so files left by an earlier run with the same process id and name cannot be
    // read back.
    fs::remove_all(folder_);
    fs::create_directories(folder_);
}

SigrokFolder::~SigrokFolder() {
    std::error_code ignored;
    // The error_code overload keeps the destructor from throwing.
    fs::remove_all(folder_, ignored);
}

SigrokRun SigrokFolder::decode(const std::string& vcd,
                               const std::vector<VcdCapture::Signal>& signals,
                               const std::string& spiOptions, const std::string& travixOptions) {
    const fs::path capture = folder_ / "capture.vcd";
    const fs::path out = folder_ / "annotations.txt";
    const fs::path err = folder_ / "errors.txt";
    std::ofstream(capture, std::ios::binary) << vcd;
    // -l 4 puts the debug log into standard error, and -A travix limits standard output to this
    // decoder's annotations.
    const std::string command =
        "SIGROKDECODE_DIR=" + quoted(TRAVIX_SIGROK_DECODERS) + " sigrok-cli -l 4 -i " +
        quoted(capture.string()) + " -I vcd -P " +
        quoted("spi:" + channelsOf(signals) + spiOptions + ",travix" + travixOptions) +
        " -A travix >" + quoted(out.string()) + " 2>" + quoted(err.string());
    const int status = std::system(command.c_str());
    return {status, withoutInstance(contentOf(out)), contentOf(err)};
}

} // namespace travix::test
