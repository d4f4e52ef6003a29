// travix_spi_capture: writes a VCD capture of SPI transfers to standard
// output, for the decoder's screenshot and speed scripts.
//   travix_spi_capture [--mode 0|3] [--bits N] < TRANSFERS
//     one transfer a line: the datagram written and the chip's reply in hex,
//     and optionally the clocks after which CS# rose early (a cut frame)
//   travix_spi_capture [--mode 0|3] [--bits N] --random COUNT
//     COUNT transfers of random datagrams and replies from a fixed seed
#include "support/spi_capture.h"

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

int usage() {
    std::fprintf(stderr, "usage: travix_spi_capture [--mode 0|3] [--bits N] [--random COUNT]\n");
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    travix::test::SpiMode mode = travix::test::Mode0;
    int bits = 24;
    long random = -1;
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        if (i + 1 >= argc)
            return usage();
        const std::string value = argv[++i];
        if (option == "--mode" && (value == "0" || value == "3"))
            mode = value == "0" ? travix::test::Mode0 : travix::test::Mode3;
        else if (option == "--bits")
            bits = std::atoi(value.c_str());
        else if (option == "--random")
            random = std::atol(value.c_str());
        else
            return usage();
    }
    if (bits < 1 || bits > 32)
        return usage();

    std::vector<travix::test::SpiFrame> frames;
    if (random >= 0) {
        std::mt19937 dice(20);
        std::uniform_int_distribution<std::uint32_t> word(0, 0xFFFFF);
        for (long i = 0; i < random; ++i)
            frames.push_back(travix::test::chipFrame(word(dice), word(dice), bits));
    } else {
        for (std::string line; std::getline(std::cin, line);) {
            std::istringstream fields(line);
            std::uint32_t mosi = 0;
            std::uint32_t miso = 0;
            int clocks = bits;
            bool read = static_cast<bool>(fields >> std::hex >> mosi >> miso);
            if (read && !(fields >> std::ws).eof())
                read = (fields >> std::dec >> clocks) && (fields >> std::ws).eof();
            if (!read || clocks < 1 || clocks > bits) {
                std::fprintf(stderr,
                             "travix_spi_capture: not \"MOSI MISO [CLOCKS]\" (hex, hex, 1 to "
                             "the frame's bits): %s\n",
                             line.c_str());
                return 1;
            }
            travix::test::SpiFrame frame = travix::test::chipFrame(mosi, miso, bits);
            const int dropped = bits - clocks;
            frames.push_back({frame.mosi >> dropped, frame.miso >> dropped, clocks});
        }
    }
    std::cout << travix::test::spiCapture(frames, mode);
    return std::cout.flush() ? 0 : 1;
}
