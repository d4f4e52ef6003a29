// Runs two commands as whole processes, taking turns, and prints the median
// wall time of each and their ratio. Spawning them directly keeps a shell's
// own start-up out of both figures.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

// Wall time of one run in microseconds, standard output sent to /dev/null;
// a failed run ends the benchmark, since its time would mean nothing.
double runOnce(std::vector<char*>& argv) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) {
        std::fprintf(stderr, "process_pairs: cannot start %s: %s\n", argv[0], std::strerror(errno));
        std::exit(1);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    const auto end = std::chrono::steady_clock::now();
    posix_spawn_file_actions_destroy(&actions);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "process_pairs: %s failed\n", argv[0]);
        std::exit(1);
    }
    return std::chrono::duration<double, std::micro>(end - start).count();
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// Splits "PROGRAM ARG ..." at the "--" that separates the two commands.
std::vector<char*> command(char** first, char** last) {
    std::vector<char*> argv(first, last);
    argv.push_back(nullptr);
    return argv;
}

} // namespace

int main(int argc, char** argv) {
    char** separator = std::find(argv + 2, argv + argc, std::string("--"));
    const int pairs = argc > 1 ? std::atoi(argv[1]) : 0;
    if (pairs < 1 || separator == argv + argc || separator == argv + 2 ||
        separator + 1 == argv + argc) {
        std::fprintf(stderr, "usage: process_pairs PAIRS COMMAND ARG... -- FLOOR ARG...\n");
        return 2;
    }
    std::vector<char*> tool = command(argv + 2, separator);
    std::vector<char*> floor = command(separator + 1, argv + argc);
    runOnce(tool); // both programs and their libraries into the page cache
    runOnce(floor);
    std::vector<double> toolTimes;
    std::vector<double> floorTimes;
    for (int round = 0; round < pairs; ++round) {
        if (round % 2) {
            toolTimes.push_back(runOnce(tool));
            floorTimes.push_back(runOnce(floor));
        } else {
            floorTimes.push_back(runOnce(floor));
            toolTimes.push_back(runOnce(tool));
        }
    }
    const double toolMedian = median(toolTimes);
    const double floorMedian = median(floorTimes);
    std::printf("%-44s %10.1f us\n", "tool, median", toolMedian);
    std::printf("%-44s %10.1f us\n", "one-line C++ program, median", floorMedian);
    std::printf("%-44s %10.3f\n", "ratio", toolMedian / floorMedian);
    return 0;
}
