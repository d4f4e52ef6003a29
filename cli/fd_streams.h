#pragma once

#include <array>
#include <streambuf>
#include <string>
#include <vector>

// Stream buffers straight on file descriptors, for the tool's standard
// streams and the files it reads: large blocks, one system call per block,
// and a failure thrown with its reason (ReadError, WriteError) instead of a
// bare bad bit, so that the tool can say what went wrong and stop.
namespace travix::cli {

class FdReadBuffer : public std::streambuf {
  public:
    // Reads the descriptor, which stays open; `name` says what it is in
    // messages ("standard input").
    FdReadBuffer(int fd, std::string name);
    // Opens the file for reading; a ReadError when it cannot be opened.
    explicit FdReadBuffer(const std::string& path);
    ~FdReadBuffer() override;
    FdReadBuffer(const FdReadBuffer&) = delete;
    FdReadBuffer& operator=(const FdReadBuffer&) = delete;

  protected:
    // One read of at most a block: a terminal or a pipe hands over what it
    // has, so lines typed by hand are worked on as they come.
    int_type underflow() override;

  private:
    int fd_;
    bool owned_;
    std::string name_;
    std::array<char, 65536> block_;
};

class FdWriteBuffer : public std::streambuf {
  public:
    // Writes to the descriptor, which stays open; `name` says what it is in
    // messages ("standard output"). With `blockSize` 0 every write goes out
    // at once (standard error).
    FdWriteBuffer(int fd, std::string name, std::size_t blockSize);

  protected:
    int_type overflow(int_type c) override;
    std::streamsize xsputn(const char* text, std::streamsize count) override;
    int sync() override;

  private:
    void writeOut(const char* bytes, std::size_t count);
    void writePending();

    int fd_;
    std::string name_;
    std::vector<char> block_;
    std::size_t filled_ = 0;
};

} // namespace travix::cli
