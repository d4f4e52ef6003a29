#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

// What the build's generators of the man page and the bash completion share:
// a template with "@Name@" placeholders filled in, and the file written whole
// or not at all, so that a failed run leaves no half file the build would
// take for done.
namespace travix::cli {

using TemplateParts = std::vector<std::pair<std::string_view, std::string>>;

// The template with each part put in for its placeholder, which it must
// hold, and the model's facts filled in. std::runtime_error when a
// placeholder is missing or one is left that nothing fills.
std::string filledTemplate(std::string text, const TemplateParts& parts);

// "GENERATOR TEMPLATE OUTPUT": the template read, made into the output by
// `make` and written. Returns the exit status, after a message on standard
// error for a failure.
int generatorMain(int argc, char** argv, std::string (*make)(std::string templateText));

} // namespace travix::cli
