#include "cli/tool.h"

#include <fstream>
#include <iostream>

// Writes the tool's bash completion, made from its command table, into the
// file the build names.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: travix_completion OUTPUT\n";
        return 2;
    }
    std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
    out << travix::cli::bashCompletion();
    out.close();
    if (!out) {
        std::cerr << "travix_completion: cannot write " << argv[1] << "\n";
        return 1;
    }
    return 0;
}
