/*
 * Builds a small program against a generated header with a real C or C++ compiler, then runs it.
 * compileAndRun writes the headers and sources into a ScratchFolder and runs the compile command
 * through the shell, capturing its output in a file. Only when that command exits with 0 does it
 * run the program the same way. The folder and everything in it are removed when the function
 * returns. On Windows the folder and shell helpers are left out, and compileAndRun throws.
 */
#include "support/header_compilation.h"

#include "support/file_text.h"

#ifndef _WIN32
#include <sys/wait.h>
#endif

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>
#include <stdexcept>
#include <system_error>

namespace fs = std::filesystem;
using travix::test::contentOf;
using travix::test::shellWord;

#ifndef _WIN32
namespace {

// A fresh folder under the temporary directory, removed with everything in it
// when the run is over, so parallel tests never share a file.
class ScratchFolder {
  public:
    ScratchFolder() {
        std::string pattern = (fs::temp_directory_path() / "travix-header-XXXXXX").string();
        // mkdtemp replaces the XXXXXX in place, so the pattern's own buffer is passed and
        // afterwards holds the created path. On failure, errno gives the reason.
        if (!::mkdtemp(pattern.data()))
            throw std::system_error(errno, std::generic_category(), "cannot make " + pattern);
        path_ = pattern;
    }
    ~ScratchFolder() {
        // A failed removal is ignored rather than thrown out of a destructor.
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    // Copying is forbidden, so no two objects ever remove the same folder.
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const fs::path& path() const { return path_; }

  private:
    fs::path path_;
};

// Runs the command through the shell with both its outputs in the file, and
// gives its exit status the way the shell reports one.
int run(const std::string& command, const fs::path& output) {
    // The output path is quoted with shellWord so that spaces or quotes in the temporary path
    // cannot split the command. 2>&1 comes after the redirect, so standard error joins the same
    // file.
    const int status = std::system((command + " >" + shellWord(output) + " 2>&1").c_str());
    // -1 means system could not start a shell at all.
    if (status == -1)
        return -1;
    // A normal exit gives its own code. A death by signal reads as 128 plus the signal number, as
    // a shell reports it: signal 11 gives 139.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

} // namespace
#endif

void PrintTo(const Compiler& compiler, std::ostream* out) {
    *out << compiler.name;
}

HeaderProgramRun compileAndRun(const Compiler& compiler, const std::string& header,
                               const std::vector<ProgramSource>& sources) {
    // The single header is named travix_registers.h, and the sources include it by that name.
    return compileAndRun(compiler, {{"travix_registers.h", header}}, sources);
}

#ifdef _WIN32
HeaderProgramRun compileAndRun(const Compiler&, const std::vector<HeaderFile>&,
                               const std::vector<ProgramSource>&) {
    throw std::logic_error("the build machine's compilers do not run in a cross build's tests");
}
#else
HeaderProgramRun compileAndRun(const Compiler& compiler, const std::vector<HeaderFile>& headers,
                               const std::vector<ProgramSource>& sources) {
    const ScratchFolder folder;
    // The headers sit beside the sources, so a quoted #include finds them without an -I flag.
    for (const HeaderFile& header : headers)
        std::ofstream(folder.path() / header.name) << header.text;
    const fs::path program = folder.path() / "program";
    std::string command =
        std::string(compiler.command) + ' ' + compiler.flags + " -o " + shellWord(program);
    for (const ProgramSource& source : sources) {
        // The suffix (.c or .cpp) tells the compiler which language the file is in.
        const fs::path file = folder.path() / (source.name + compiler.suffix);
        // The temporary stream closes at the end of the statement, so the file is flushed before
        // the compiler reads it.
        std::ofstream(file) << source.text;
        command += ' ' + shellWord(file);
    }

    const fs::path compilerOutput = folder.path() / "compiler.txt";
    // A failed compile returns compiled=false with the compiler's status and output, and no
    // program is run.
    if (const int status = run(command, compilerOutput); status != 0)
        return {false, status, contentOf(compilerOutput), command};
    const fs::path printed = folder.path() / "printed.txt";
    // The program goes through run as well, so its exit status is decoded the same way.
    const int status = run(shellWord(program), printed);
    // A nonzero program status still counts as compiled; status then belongs to the program.
    return {true, status, contentOf(printed), command};
}
#endif
