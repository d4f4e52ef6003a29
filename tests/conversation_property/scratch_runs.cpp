/*
 * Gives one rendering its own folder under the temp directory, named by process id and `name`.
 * Files are written into it and shell commands run from it, with each command's output captured in
 * files there. The constructor wipes any folder of the same name first, so files left from an
 * earlier run cannot mix in.
 */
#include "scratch_runs.h"

#include "support/file_text.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>

namespace fs = std::filesystem;

namespace travix::test {

ScratchFolder::ScratchFolder(const std::string& name)
    : folder_(fs::temp_directory_path() /
              ("travix-property-" + std::to_string(::getpid()) + "-" + name)) {
    fs::remove_all(folder_);
    fs::create_directories(folder_);
}

ScratchFolder::~ScratchFolder() {
    if (std::getenv("TRAVIX_PROPERTY_KEEP") != nullptr)
        return; // to look at a failing rendering's files
    // The error_code overload keeps the destructor from throwing when removal fails.
    std::error_code ignored;
    fs::remove_all(folder_, ignored);
}

fs::path ScratchFolder::write(const std::string& name, const std::string& text) const {
    const fs::path file = folder_ / name;
    std::ofstream(file, std::ios::binary) << text;
    return file;
}

CommandRun ScratchFolder::run(const std::string& command) const {
    const fs::path out = folder_ / "run.out";
    const fs::path err = folder_ / "run.err";
    // The whole command goes to bash as one word, so its own redirections and pipes stay inside
    // it; run.out and run.err are overwritten by each run.
    const std::string shell = "bash -c " + shellWord(command) + " >" + shellWord(out.string()) +
                              " 2>" + shellWord(err.string());
    const int status = std::system(shell.c_str());
    // A command ended by a signal has no exit status and is reported as -1.
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, contentOf(out), contentOf(err)};
}

} // namespace travix::test
