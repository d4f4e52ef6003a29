#pragma once

#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

// A value change dump of full-duplex SPI transfers, as a logic analyser
// records them: chip selects, CLK, MOSI and MISO, most significant bit first,
// one bit per clock period of 2 us, each bit set half a period before the edge
// that samples it. sigrok-cli reads it with -I vcd.
namespace spi_vcd {

struct Mode {
    bool clockIdlesHigh;     // CPOL 1
    bool sampleOnSecondEdge; // CPHA 1
};

inline constexpr Mode Mode0{false, false};
inline constexpr Mode Mode3{true, true};

struct Transfer {
    std::uint32_t mosi; // the frame's bits as shifted in, the last bit lowest
    std::uint32_t miso; // the frame's bits as shifted out
    int chip = 0;       // the chip select, 0 for "cs" (or "cs1" with two chips)
};

// The chip selects are "cs" for one chip, "cs1" and "cs2" for two.
inline std::string vcdOf(const std::vector<Transfer>& transfers, int bits, Mode mode,
                         int chips = 1) {
    std::ostringstream vcd;
    vcd << "$timescale 1 us $end\n$scope module board $end\n";
    const char selects[] = {'!', '%'};
    for (int chip = 0; chip < chips; ++chip)
        vcd << "$var wire 1 " << selects[chip] << ' '
            << (chips == 1 ? std::string("cs") : "cs" + std::to_string(chip + 1)) << " $end\n";
    vcd << "$var wire 1 \" clk $end\n$var wire 1 # mosi $end\n$var wire 1 $ miso $end\n"
           "$upscope $end\n$enddefinitions $end\n";
    long time = 0;
    const int idle = mode.clockIdlesHigh ? 1 : 0;
    const auto at = [&](long when) {
        time = when;
        vcd << '#' << time << '\n';
    };
    at(0);
    for (int chip = 0; chip < chips; ++chip)
        vcd << '1' << selects[chip] << '\n';
    vcd << idle << "\"\n0#\n0$\n";
    for (const Transfer& transfer : transfers) {
        at(time + 10);
        vcd << '0' << selects[transfer.chip] << '\n';
        for (int bit = bits - 1; bit >= 0; --bit) {
            const auto data = [&] {
                vcd << (transfer.mosi >> bit & 1) << "#\n" << (transfer.miso >> bit & 1) << "$\n";
            };
            if (mode.sampleOnSecondEdge) {
                at(time + 1);
                vcd << 1 - idle << "\"\n"; // the first edge shifts the bit out
                data();
                at(time + 1);
                vcd << idle << "\"\n"; // the second samples it
            } else {
                at(time + 1);
                data();
                at(time + 1);
                vcd << 1 - idle << "\"\n";
                at(time + 1);
                vcd << idle << "\"\n";
            }
        }
        at(time + 2);
        vcd << '1' << selects[transfer.chip] << '\n';
    }
    at(time + 10);
    return vcd.str();
}

} // namespace spi_vcd
