#pragma once

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

// What the tests read back of the files they make, and how they name those
// files to the shell.
namespace travix::test {

// The file's bytes, whole; empty when it cannot be read.
inline std::string contentOf(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

// The text as one shell word, whatever characters it holds (a path, or a
// whole command for bash -c).
inline std::string shellWord(const std::string& text) {
    std::string word = "'";
    for (const char c : text)
        word += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return word + "'";
}

inline std::string shellWord(const char* text) {
    return shellWord(std::string(text));
}

inline std::string shellWord(const std::filesystem::path& path) {
    return shellWord(path.string());
}

} // namespace travix::test
