#pragma once

#include <filesystem>
#include <string>

// Shell commands run in a scratch folder of one rendering: what they print
// and their status. The folder is removed afterwards, unless
// TRAVIX_PROPERTY_KEEP is set.
namespace travix::test {

struct CommandRun {
    int status = 0;
    std::string out;
    std::string err;
};

class ScratchFolder {
  public:
    explicit ScratchFolder(const std::string& name);
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::filesystem::path& path() const { return folder_; }
    std::filesystem::path write(const std::string& name, const std::string& text) const;

    // `command` under bash, its standard output and error kept.
    CommandRun run(const std::string& command) const;

  private:
    std::filesystem::path folder_;
};

} // namespace travix::test
