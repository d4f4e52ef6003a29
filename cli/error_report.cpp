/*
 * Writes one standard-error line, prefixed with the tool's name.
 */
#include "cli/error_report.h"

#include <ostream>

namespace travix::cli {

void reportError(std::ostream& err, std::string_view message) {
    err << ProgramName << ": " << message << '\n';
}

} // namespace travix::cli
