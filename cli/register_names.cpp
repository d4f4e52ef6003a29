/*
 * Maps a typed register name to RegisterId by a case-insensitive walk of AllRegisters, with
 * SGSCONF as a second spelling of SgcsConf. It also lists the names in AllRegisters order for
 * messages.
 */
#include "cli/register_names.h"

#include "cli/text_matching.h"

namespace travix::cli {
namespace {

constexpr std::string_view SgcsConfDisplayName = "SGSCONF";

} // namespace

std::optional<RegisterId> parseRegisterName(std::string_view name) {
    for (RegisterId id : AllRegisters) {
        if (equalsIgnoringCase(name, registerInfo(id).name))
            return id;
    }
    // Tried after the real names, so it only adds a spelling.
    if (equalsIgnoringCase(name, SgcsConfDisplayName))
        return RegisterId::SgcsConf;
    return std::nullopt;
}

std::string registerNameList() {
    std::string list;
    for (RegisterId id : AllRegisters) {
        if (!list.empty())
            list += ", ";
        list += registerInfo(id).name;
        if (id == RegisterId::SgcsConf)
            list += " (or " + std::string(SgcsConfDisplayName) + ")";
    }
    return list;
}

} // namespace travix::cli
