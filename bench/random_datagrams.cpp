// Prints N random 20-bit datagrams, one per line as six hexadecimal digits,
// from a fixed seed: the same input on every machine and every run, since the
// standard fixes the sequence of std::mt19937 (and not that of its
// distributions, so the low bits of its numbers are taken as they come).
//
// Usage: random_datagrams N [SEED]
#include <charconv>
#include <cstdio>
#include <random>
#include <string>
#include <string_view>

int main(int argc, char** argv) {
    unsigned long long count = 0;
    std::uint32_t seed = 20240611;
    const auto number = [](std::string_view text, auto& value) {
        const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
        return ec == std::errc{} && end == text.data() + text.size();
    };
    if (argc < 2 || argc > 3 || !number(argv[1], count) || (argc == 3 && !number(argv[2], seed))) {
        std::fputs("usage: random_datagrams N [SEED]\n", stderr);
        return 2;
    }
    std::mt19937 generator(seed);
    std::string block;
    for (unsigned long long i = 0; i < count; ++i) {
        char line[8];
        std::snprintf(line, sizeof line, "%06X\n", static_cast<unsigned>(generator() & 0xFFFFF));
        block += line;
        if (block.size() >= 65536 || i + 1 == count) {
            if (std::fwrite(block.data(), 1, block.size(), stdout) != block.size())
                return 1;
            block.clear();
        }
    }
    return std::fflush(stdout) == 0 ? 0 : 1;
}
