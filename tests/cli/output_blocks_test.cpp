// The tool's output block on a file descriptor: it starts small and grows, and
// whatever the sizes of the pieces written, every byte arrives once and in
// order; a stream of datagrams goes out in whole blocks, not line by line,
// and waits for no message where the messages go apart.
#include "cli/streams.h"
#include "cli/tool.h"
#include "support/file_text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <unistd.h>
#ifndef _WIN32
#include <sys/socket.h>
#endif

namespace {

// Pieces of the given sizes, each of its own letter, so that a byte lost,
// doubled or moved shows.
std::vector<std::string> piecesOf(const std::vector<std::size_t>& sizes) {
    std::vector<std::string> pieces;
    for (std::size_t i = 0; i < sizes.size(); ++i)
        pieces.emplace_back(sizes[i], static_cast<char>('a' + i % 26));
    return pieces;
}

std::string joined(const std::vector<std::string>& pieces) {
    std::string all;
    for (const std::string& piece : pieces)
        all += piece;
    return all;
}

// A file of its own for each case, removed after it.
class ScratchFile {
  public:
    ScratchFile()
        : path_((std::filesystem::temp_directory_path() / "travix-output-blocks-XXXXXX").string()),
          fd_(::mkstemp(path_.data())) {}
    ~ScratchFile() {
        if (fd_ >= 0)
            ::close(fd_);
        std::remove(path_.c_str());
    }
    ScratchFile(const ScratchFile&) = delete;
    ScratchFile& operator=(const ScratchFile&) = delete;

    int fd() const { return fd_; }
    // After the last write: the descriptor is closed first, since Windows'
    // mkstemp lets no one else open the file while it is open.
    std::string content() {
        if (fd_ >= 0)
            ::close(std::exchange(fd_, -1));
        return travix::test::contentOf(path_);
    }

  private:
    std::string path_;
    int fd_;
};

// Sizes around the first block, the growth and the largest block.
const std::vector<std::vector<std::size_t>> SizeCases{
    {1},
    {4095, 1, 1},
    {4096, 4096, 1},
    {3000, 3000, 3000},
    {100, 70000, 100},
    {200000},
    {65535, 2, 65535, 2},
    std::vector<std::size_t>(20000, 7),
};

TEST(OutputBlocks, AFileDescriptorGetsEveryByteWhateverThePiecesSizes) {
    for (const auto& sizes : SizeCases) {
        ScratchFile scratch;
        ASSERT_GE(scratch.fd(), 0);
        const std::vector<std::string> pieces = piecesOf(sizes);
        {
            travix::cli::FdWriteBuffer file(scratch.fd(), "the test file", 65536);
            std::ostream out(&file);
            for (const std::string& piece : pieces)
                out.write(piece.data(), static_cast<std::streamsize>(piece.size()));
            out.flush();
        }
        EXPECT_EQ(scratch.content(), joined(pieces))
            << sizes.size() << " pieces, first " << sizes[0];
    }
}

#ifndef _WIN32
// A descriptor whose every write arrives as one packet at the other end of
// the socket, where a reader counts them.
class CountedWrites {
  public:
    CountedWrites() {
        if (::socketpair(AF_UNIX, SOCK_SEQPACKET, 0, fds_) != 0)
            return;
        reader_ = std::thread([this] {
            std::vector<char> packet(1 << 18);
            for (;;) {
                const auto size = ::recv(fds_[1], packet.data(), packet.size(), 0);
                if (size <= 0)
                    return;
                ++writes_;
                bytes_ += static_cast<std::size_t>(size);
            }
        });
    }
    ~CountedWrites() {
        closeWriter();
        if (fds_[1] >= 0)
            ::close(fds_[1]);
    }
    CountedWrites(const CountedWrites&) = delete;
    CountedWrites& operator=(const CountedWrites&) = delete;

    int fd() const { return fds_[0]; }

    // After the last write: every packet read.
    void closeWriter() {
        if (fds_[0] >= 0)
            ::close(std::exchange(fds_[0], -1));
        if (reader_.joinable())
            reader_.join();
    }
    long writes() const { return writes_; }
    std::size_t bytes() const { return bytes_; }

  private:
    int fds_[2] = {-1, -1};
    std::thread reader_;
    long writes_ = 0;
    std::size_t bytes_ = 0;
};
#endif

struct BlockCase {
    const char* name;
    std::string input;
    bool messagesApart; // standard error goes elsewhere than standard output
    int status;
    // Whether the output waits for no message: at most one write per block.
    bool inBlocks;
};

void PrintTo(const BlockCase& c, std::ostream* os) {
    *os << c.name;
}

std::string repeated(std::string_view lines, int times) {
    std::string text;
    for (int i = 0; i < times; ++i)
        text += lines;
    return text;
}

class OutputOfAStream : public testing::TestWithParam<BlockCase> {};

// Standard output as the program sets it up; the messages in a string.
TEST_P(OutputOfAStream, GoesOutInBlocksUnlessItWaitsForItsMessages) {
#ifdef _WIN32
    GTEST_SKIP() << "Windows has no socket pair of packets on which to count the writes";
#else
    const BlockCase& c = GetParam();
    CountedWrites output;
    ASSERT_GE(output.fd(), 0);
    std::istringstream in(c.input);
    std::ostringstream err;
    {
        travix::cli::FdWriteBuffer file(output.fd(), "the test socket", 65536);
        file.setOrderedWithMessages(!c.messagesApart);
        std::ostream out(&file);
        const std::vector<std::string_view> args{"decode"};
        EXPECT_EQ(travix::cli::runTool(args, in, out, err), c.status);
    }
    output.closeWriter();
    const std::string messages = err.str();
    const auto messageCount = std::count(messages.begin(), messages.end(), '\n');
    if (c.inBlocks)
        EXPECT_LE(output.writes(), static_cast<long>(output.bytes() / 65536) + 2)
            << output.bytes() << " bytes";
    else
        EXPECT_GE(output.writes(), messageCount) << output.bytes() << " bytes";
#endif
}

INSTANTIATE_TEST_SUITE_P(
    Streams, OutputOfAStream,
    testing::Values(BlockCase{"Datagrams", repeated("80180\n", 4000), true, 0, true},
                    BlockCase{"Datagrams_messages_in_order", repeated("80180\n", 4000), false, 0,
                              true},
                    BlockCase{"A_bad_line_after_each_datagram_messages_apart",
                              repeated("80180\nzz\n", 2000), true, 1, true},
                    BlockCase{"A_bad_line_after_each_datagram_messages_in_order",
                              repeated("80180\nzz\n", 2000), false, 1, false}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
