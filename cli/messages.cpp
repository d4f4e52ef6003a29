/*
 * Builds each error or note line from a place or a label and passes the finished line to
 * reportError, so every command's messages keep one layout. placeText turns the place into its
 * text, and each warning in a list becomes a line of its own.
 */
#include "cli/messages.h"

#include "cli/tool.h"

#include <ostream>
#include <string>

namespace travix::cli {

void reportAt(std::ostream& err, const InputPlace& place, std::string_view message) {
    reportError(err, placeText(place) + ": " + std::string(message));
}

void noteAt(std::ostream& err, const InputPlace& place, std::string_view message) {
    reportError(err, placeText(place) + ": note: " + std::string(message));
}

void reportWordWarnings(std::ostream& err, std::string_view where, std::string_view subject,
                        const std::vector<WordWarning>& warnings, bool strict) {
    // One string, appended to: a capture may name such a word every other line.
    std::string message;
    for (const WordWarning& warning : warnings) {
        message.clear();
        if (!where.empty())
            message.append(where).append(": ");
        if (!strict)
            message += "note: ";
        message.append(subject).append(": ").append(warning.message);
        if (strict)
            message += " (an error with --strict)";
        reportError(err, message);
    }
}

void noteReading(std::ostream& err, const InputPlace& place, const LineDatagram& datagram) {
    // A reading whose note is ReadingNote::None adds nothing, so this may be called for every
    // datagram.
    if (datagram.datagram.note != ReadingNote::None)
        noteAt(err, place, noteOf(datagram));
}

} // namespace travix::cli
