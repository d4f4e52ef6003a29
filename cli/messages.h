#pragma once

#include "model/datagram_reader.h"
#include "model/word_warnings.h"

#include <iosfwd>
#include <string_view>
#include <vector>

// The messages and notes that name the place of what they are about, the
// same for every command, each one whole line on standard error.
namespace travix::cli {

// "travix-datagram: standard input line 4: message".
void reportAt(std::ostream& err, const InputPlace& place, std::string_view message);
// "travix-datagram: argument 2: note: message".
void noteAt(std::ostream& err, const InputPlace& place, std::string_view message);
// The model's warnings on a word that a command prints or reads, each on
// standard error: a note, or with `strict` an error that says --strict made
// it one. `where` is the place's text ("standard input line 5") or empty;
// `subject` names the word ("FFFFFFFF", "DRVCONF 0E0001").
void reportWordWarnings(std::ostream& err, std::string_view where, std::string_view subject,
                        const std::vector<WordWarning>& warnings, bool strict);

// The note a datagram's reading carries, if any.
void noteReading(std::ostream& err, const InputPlace& place, const LineDatagram& datagram);

} // namespace travix::cli
