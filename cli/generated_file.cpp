/*
 * Reads a template file, passes its text to the caller's make function and writes the result to a
 * ".partial" file that is renamed onto the output only once it is complete. filledTemplate puts
 * each given part in for its placeholder, then the model's facts, and refuses any "@Name@" still
 * left. generatorMain turns a wrong argument count into exit status 2 and any std::exception from
 * reading, making or writing into status 1.
 */
#include "cli/generated_file.h"

#include "cli/help.h"

#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <regex>
#include <sstream>
#include <stdexcept>

namespace travix::cli {
namespace {

std::string readWhole(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    // A file that could not be opened leaves the stream failed, so it is reported here instead of
    // yielding an empty template.
    if (!in)
        throw std::runtime_error("cannot read " + path);
    return text.str();
}

void writeWhole(const std::string& path, const std::string& text) {
    const std::string partial = path + ".partial";
    {
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        out << text;
        out.close();
        // Checking after close() also catches a failed flush; the partial file is removed so that
        // nothing half written stays behind.
        if (!out) {
            std::remove(partial.c_str());
            throw std::runtime_error("cannot write " + partial);
        }
    }
    // Up to here only the partial file exists, so a failure before this point leaves no output
    // under its real name; a rename error is thrown and reported by generatorMain.
    std::filesystem::rename(partial, path);
}

} // namespace

std::string filledTemplate(std::string text, const TemplateParts& parts) {
    for (const auto& [placeholder, part] : parts) {
        std::size_t at = text.find(placeholder);
        if (at == std::string::npos)
            throw std::runtime_error("the template has no " + std::string(placeholder));
        // The search resumes after the inserted part, so a part that itself holds the placeholder
        // is not replaced again.
        for (; at != std::string::npos; at = text.find(placeholder, at + part.size()))
            text.replace(at, placeholder.size(), part);
    }
    text = withModelFacts(std::move(text));
    std::smatch left;
    // Any "@Letters@" left after both passes means a placeholder nothing supplied.
    if (std::regex_search(text, left, std::regex("@[A-Za-z]+@")))
        throw std::runtime_error("nothing fills " + left.str() + " of the template");
    return text;
}

int generatorMain(int argc, char** argv, std::string (*make)(std::string templateText)) {
    if (argc != 3) {
        std::cerr << "usage: " << argv[0] << " TEMPLATE OUTPUT\n";
        return 2;
    }
    try {
        writeWhole(argv[2], make(readWhole(argv[1])));
    } catch (const std::exception& error) {
        std::cerr << argv[0] << ": " << argv[1] << ": " << error.what() << "\n";
        return 1;
    }
    return 0;
}

} // namespace travix::cli
