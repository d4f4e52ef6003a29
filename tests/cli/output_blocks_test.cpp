// The tool's output blocks start small and grow: whatever the sizes of the
// pieces written, every byte arrives once and in order. (That a stream goes
// out in whole blocks is DecodeOutput.GoesOutInBlocksNotLineByLine.)
#include "cli/streams.h"
#include "support/file_text.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace {

using travix::cli::OutputBuffer;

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

TEST(OutputBlocks, EveryPieceArrivesOnceAndInOrderWhateverItsSize) {
    for (const auto& sizes : SizeCases) {
        const std::vector<std::string> pieces = piecesOf(sizes);
        std::ostringstream out;
        {
            OutputBuffer buffer(out);
            for (const std::string& piece : pieces)
                buffer.append(piece);
            buffer.flush();
        }
        EXPECT_EQ(out.str(), joined(pieces)) << sizes.size() << " pieces, first " << sizes[0];
    }
}

TEST(OutputBlocks, AFileDescriptorGetsEveryByteWhateverThePiecesSizes) {
    for (const auto& sizes : SizeCases) {
        char path[] = "/tmp/travix-output-blocks-XXXXXX";
        const int fd = ::mkstemp(path);
        ASSERT_GE(fd, 0);
        const std::vector<std::string> pieces = piecesOf(sizes);
        {
            travix::cli::FdWriteBuffer file(fd, "the test file", 65536);
            std::ostream out(&file);
            for (const std::string& piece : pieces)
                out.write(piece.data(), static_cast<std::streamsize>(piece.size()));
            out.flush();
        }
        ::close(fd);
        const std::string text = travix::test::contentOf(path);
        std::remove(path);
        EXPECT_EQ(text, joined(pieces)) << sizes.size() << " pieces, first " << sizes[0];
    }
}

} // namespace
