#pragma once

#include "model/register_file.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <variant>

// Reads a register file from disk, refusing whatever is not one before it
// reaches the parser.
namespace travix {

// A register file is a few hundred bytes, a few kilobytes with long comments.
// One mebibyte leaves ample room for a hand-written one and is read in well
// under a millisecond, while a file picked by mistake (a disk image, a log of
// gigabytes) is refused by its size before a byte of it is read.
inline constexpr std::uintmax_t RegisterFileSizeLimit = 1024 * 1024;

// Why a file was refused, in a sentence that names it:
//   "/home/me/motor.travix, line 3: 080180 selects CHOPCONF, not DRVCONF".
struct RegisterFileRefusal {
    std::string message;
};
using RegisterFileRead = std::variant<RegisterFile, RegisterFileRefusal>;

// Refuses a path that does not exist, a folder or anything else that is not a
// regular file (a named pipe would never end), a file above the size limit, one
// that cannot be opened or read, and text that parseRegisterFile refuses. The
// file is read with the limit as bound, so that one growing meanwhile is
// refused too and never read whole.
RegisterFileRead readRegisterFile(const std::filesystem::path& path);

// The same for a file's whole text already read, named `name` in messages:
// the size limit and parseRegisterFile's refusals (a page's picked file).
RegisterFileRead registerFileFromText(std::string_view name, std::string_view text);

} // namespace travix
