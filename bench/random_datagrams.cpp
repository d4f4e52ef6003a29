// Prints N random 20-bit datagrams, one per line as six hexadecimal digits,
// from a fixed seed: the same input on every machine and every run, since the
// standard fixes the sequence of std::mt19937 (and not that of its
// distributions, so the low bits of its numbers are taken as they come). With
// --transfers each line is a 24-bit transfer as sigrok-cli's SPI decoder
// prints it, "spi-1: 08 01 80". With --conversation each of the N transfers
// is two lines as sigrok-cli -l 4 prints both directions, its random reply
// and then its datagram, with the transfer's samples:
// "10-84 spi-1: miso-transfer: \"C3 A5 10\"" and "10-84 spi-1: mosi-transfer: ...".
//
// Usage: random_datagrams [--transfers | --conversation] N [SEED]
#include <charconv>
#include <cstdio>
#include <random>
#include <string>
#include <string_view>

int main(int argc, char** argv) {
    const bool transfers = argc > 1 && std::string_view(argv[1]) == "--transfers";
    const bool conversation = argc > 1 && std::string_view(argv[1]) == "--conversation";
    if (transfers || conversation) {
        --argc;
        ++argv;
    }
    unsigned long long count = 0;
    std::uint32_t seed = 20240611;
    const auto number = [](std::string_view text, auto& value) {
        const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
        return ec == std::errc{} && end == text.data() + text.size();
    };
    if (argc < 2 || argc > 3 || !number(argv[1], count) || (argc == 3 && !number(argv[2], seed))) {
        std::fputs("usage: random_datagrams [--transfers | --conversation] N [SEED]\n", stderr);
        return 2;
    }
    std::mt19937 generator(seed);
    std::string block;
    for (unsigned long long i = 0; i < count; ++i) {
        char line[128];
        const auto word = static_cast<unsigned>(generator() & 0xFFFFF);
        if (conversation) {
            // 24-bit frames of 3 samples per bit, 10 samples apart.
            const unsigned long long first = 10 + i * 84;
            const auto reply = static_cast<unsigned>(generator() & 0xFFFFF) << 4;
            std::snprintf(line, sizeof line,
                          "%llu-%llu spi-1: miso-transfer: \"%02X %02X %02X\"\n"
                          "%llu-%llu spi-1: mosi-transfer: \"%02X %02X %02X\"\n",
                          first, first + 74, reply >> 16, reply >> 8 & 0xFF, reply & 0xFF, first,
                          first + 74, word >> 16, word >> 8 & 0xFF, word & 0xFF);
        } else if (transfers)
            std::snprintf(line, sizeof line, "spi-1: %02X %02X %02X\n", word >> 16,
                          word >> 8 & 0xFF, word & 0xFF);
        else
            std::snprintf(line, sizeof line, "%06X\n", word);
        block += line;
        if (block.size() >= 65536 || i + 1 == count) {
            if (std::fwrite(block.data(), 1, block.size(), stdout) != block.size())
                return 1;
            block.clear();
        }
    }
    return std::fflush(stdout) == 0 ? 0 : 1;
}
