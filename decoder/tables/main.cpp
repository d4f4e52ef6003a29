/*
 * Checks for exactly two arguments, builds the module text with list captions taken from the
 * command-line tool's form facts, writes it to OUTPUT with ".partial" appended and then renames
 * that file over OUTPUT. Any exception on the way removes the partial file and exits with 1 and
 * the message; a wrong argument count exits with 2.
 */
#include "cli/form_facts.h"
#include "decoder/tables/table_module.h"

#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <system_error>

// travix_decoder_tables VERSION OUTPUT.py: writes the protocol decoder's table
// module, whole or not at all. The captions are those of the window's form,
// as the command-line tool holds them.
namespace {

int fail(const std::string& message) {
    std::fprintf(stderr, "travix_decoder_tables: %s\n", message.c_str());
    return 1;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: travix_decoder_tables VERSION OUTPUT.py\n");
        return 2;
    }
    const std::filesystem::path output = argv[2];
    std::filesystem::path partial = output;
    partial += ".partial";
    try {
        const std::string source = travix::decoder_tables::tableModule(
            argv[1], [](const travix::Setting& setting, int index) -> std::optional<std::string> {
                if (const auto entry = travix::cli::entryCaption(setting, index))
                    return std::string(*entry);
                return std::nullopt;
            });
        {
            std::ofstream out(partial, std::ios::binary | std::ios::trunc);
            out << source;
            // Closing before the check makes a failed final flush count as a write error, not only
            // a failed open or write.
            out.close();
            if (!out)
                throw std::runtime_error("cannot write " + partial.string());
        }
        // The rename comes only after the whole file is written, so OUTPUT is either left as it
        // was or replaced by the complete module.
        std::filesystem::rename(partial, output);
    } catch (const std::exception& error) {
        std::error_code ignored;
        // The error_code overload keeps a failing removal from throwing inside the handler.
        std::filesystem::remove(partial, ignored);
        return fail(output.string() + ": " + error.what());
    }
    return 0;
}
