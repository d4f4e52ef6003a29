// Prints N random 20-bit datagrams, one per line as six hexadecimal digits,
// from a fixed seed: the same input on every machine and every run, since the
// standard fixes the sequence of std::mt19937 (and not that of its
// distributions, so the low bits of its numbers are taken as they come). With
// --transfers each line is a 24-bit transfer as sigrok-cli's SPI decoder
// prints it, "spi-1: 08 01 80".
//
// Usage: random_datagrams [--transfers] N [SEED]
#include <charconv>
#include <cstdio>
#include <random>
#include <string>
#include <string_view>

int main(int argc, char** argv) {
    const bool transfers = argc > 1 && std::string_view(argv[1]) == "--transfers";
    if (transfers) {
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
        std::fputs("usage: random_datagrams [--transfers] N [SEED]\n", stderr);
        return 2;
    }
    std::mt19937 generator(seed);
    std::string block;
    for (unsigned long long i = 0; i < count; ++i) {
        char line[24];
        const auto word = static_cast<unsigned>(generator() & 0xFFFFF);
        if (transfers)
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
