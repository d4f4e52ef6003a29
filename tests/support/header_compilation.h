#pragma once

#include <array>
#include <iosfwd>
#include <string>
#include <vector>

// The machine's C and C++ compilers, as a firmware build would call them: the
// generated header must build there without a warning, whatever compiles us.
struct Compiler {
    const char* name;
    const char* command;
    const char* flags;
    const char* suffix;
};

// Test listings name the compiler rather than dump its fields.
void PrintTo(const Compiler& compiler, std::ostream* out);

inline constexpr Compiler C99{"C99", TRAVIX_C_COMPILER,
                              "-std=c99 -Wall -Wextra -Werror -pedantic -finput-charset=ascii",
                              ".c"};
inline constexpr Compiler Cxx11{"Cxx11", TRAVIX_CXX_COMPILER,
                                "-std=c++11 -Wall -Wextra -Werror -pedantic -finput-charset=ascii",
                                ".cpp"};
inline constexpr Compiler Cxx{"Cxx", TRAVIX_CXX_COMPILER,
                              "-Wall -Wextra -Werror -pedantic -finput-charset=ascii", ".cpp"};
inline constexpr std::array Compilers{C99, Cxx11, Cxx};

// A cross build names no compilers: its tests run on the target, where the
// build machine's compilers do not, and the tests that need them skip there.
inline constexpr bool CompilersRun = TRAVIX_C_COMPILER[0] != '\0';
inline constexpr const char* CompilersMissing =
    "a cross build's tests cannot run the build machine's cc and c++";

// One translation unit of a program using the header; the compiler's suffix
// completes its file name.
struct ProgramSource {
    std::string name;
    std::string text;
};

// What building and running a program on the header gave.
struct HeaderProgramRun {
    bool compiled;       // false: the compiler refused, and the output is its own
    int status;          // the compiler's exit status when it refused, else the program's
    std::string output;  // standard output and standard error together
    std::string command; // the compile command, for a failure message
};

// A header beside the program's sources, by its full file name.
struct HeaderFile {
    std::string name; // "x_axis.h"
    std::string text;
};

// Writes the headers and the sources into a scratch folder of its own,
// compiles the sources into one program, runs it, and removes the folder.
// Throws std::logic_error where the compilers do not run (CompilersRun).
HeaderProgramRun compileAndRun(const Compiler& compiler, const std::vector<HeaderFile>& headers,
                               const std::vector<ProgramSource>& sources);

// Writes the header as travix_registers.h and the sources beside it into a
// scratch folder of its own, compiles them into one program, runs it, and
// removes the folder.
HeaderProgramRun compileAndRun(const Compiler& compiler, const std::string& header,
                               const std::vector<ProgramSource>& sources);
