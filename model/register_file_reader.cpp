/*
 * Turns a path, or a text already in memory, into either a parsed register file or a one-sentence
 * refusal that names it. readRegisterFile checks the file's status and size before opening it,
 * then reads it in chunks bounded by RegisterFileSizeLimit and hands the text to
 * registerFileFromText, which checks the size again and runs parseRegisterFile. Refusals are
 * written as "name: why", except parse errors tied to a line, which are joined with ", ".
 */
#include "model/register_file_reader.h"

#include <cerrno>
#include <fstream>
#include <system_error>

namespace travix {
namespace {

namespace fs = std::filesystem;

// Bytes read at a time; the text grows by at most this much beyond the limit.
constexpr std::size_t ReadChunk = 64 * 1024;

RegisterFileRefusal refusal(std::string_view name, const std::string& why) {
    return {std::string(name) + ": " + why};
}

// A size of 0 means the reading itself passed the limit and the true size is unknown, so "larger"
// is written instead; 2000000 gives "is 2000000 bytes; a register file is at most 1048576 bytes (1
// MiB)".
std::string sizeRefusal(std::uintmax_t size) {
    return "is " + (size > 0 ? std::to_string(size) + " bytes" : std::string("larger")) +
           "; a register file is at most " + std::to_string(RegisterFileSizeLimit) +
           " bytes (1 MiB)";
}

} // namespace

RegisterFileRead readRegisterFile(const fs::path& path) {
    std::error_code error;
    const fs::file_status status = fs::status(path, error);
    // A missing file is tested before the error code, so it gets its own message rather than the
    // general "cannot be read".
    if (status.type() == fs::file_type::not_found)
        return refusal(path.string(), "no such file");
    if (error)
        return refusal(path.string(), "cannot be read: " + error.message());
    if (fs::is_directory(status))
        return refusal(path.string(), "is a folder, not a register file");
    if (!fs::is_regular_file(status))
        return refusal(path.string(), "is not a regular file");
    const std::uintmax_t size = fs::file_size(path, error);
    if (error)
        return refusal(path.string(), "cannot be read: " + error.message());
    if (size > RegisterFileSizeLimit)
        return refusal(path.string(), sizeRefusal(size));

    // errno is cleared so that only a value the failed open leaves behind is reported; otherwise a
    // generic sentence stands in.
    errno = 0;
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return refusal(path.string(),
                       "cannot be read: " + (errno != 0 ? std::generic_category().message(errno)
                                                        : std::string("it does not open")));
    // The size said before may be stale, or zero for files the system makes up
    // as they are read: the limit bounds the reading itself.
    std::string text;
    // A file of exactly 1 MiB fills 16 chunks without reaching eof, so one more read returns
    // nothing, sets eof and leaves the size at the limit, which is accepted.
    while (text.size() <= RegisterFileSizeLimit) {
        const std::size_t had = text.size();
        text.resize(had + ReadChunk);
        in.read(text.data() + had, static_cast<std::streamsize>(ReadChunk));
        // The text is trimmed back to what was read, so a short last chunk leaves no zero bytes
        // behind.
        text.resize(had + static_cast<std::size_t>(in.gcount()));
        // bad is tested before eof, so a failed disk read is never taken for the end of the file.
        if (in.bad())
            return refusal(path.string(), "cannot be read: a read from the disk failed");
        if (in.eof())
            break;
    }
    // Only reached after the loop read past the limit, when the file's real size is unknown.
    if (text.size() > RegisterFileSizeLimit)
        return refusal(path.string(), sizeRefusal(0));
    return registerFileFromText(path.string(), text);
}

RegisterFileRead registerFileFromText(std::string_view name, std::string_view text) {
    if (text.size() > RegisterFileSizeLimit)
        return refusal(name, sizeRefusal(text.size()));
    RegisterFileParse parsed = parseRegisterFile(text);
    if (const auto* wrong = std::get_if<RegisterFileError>(&parsed)) {
        if (wrong->line == 0)
            return refusal(name, wrong->message);
        return RegisterFileRefusal{std::string(name) + ", " + describe(*wrong)};
    }
    return std::get<RegisterFile>(std::move(parsed));
}

} // namespace travix
