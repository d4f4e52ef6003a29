#pragma once

#include <cstdint>
#include <iterator>
#include <random>

// The session's randomness. The engine's output is the same with every standard
// library, and so is this mapping of it, so a seed replays anywhere.
class Dice {
  public:
    explicit Dice(std::uint64_t seed) : FEngine(seed) {}
    int below(int n) { return static_cast<int>(FEngine() % static_cast<std::uint64_t>(n)); }
    int between(int low, int high) { return low + below(high - low + 1); }
    bool chance(int percent) { return below(100) < percent; }
    std::uint32_t bits(int count) {
        return static_cast<std::uint32_t>(FEngine() & ((std::uint64_t{1} << count) - 1));
    }
    template <class Items> const auto& pick(const Items& items) {
        return items[static_cast<std::size_t>(below(static_cast<int>(std::size(items))))];
    }

  private:
    std::mt19937_64 FEngine;
};
