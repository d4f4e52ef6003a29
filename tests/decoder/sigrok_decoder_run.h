#pragma once

#include "support/file_text.h"
#include "support/spi_capture.h"

#include <filesystem>
#include <string>
#include <vector>

// sigrok-cli running the built decoder, stacked on its spi decoder, on a
// capture the test wrote: the folder the build writes the decoder to is
// SIGROKDECODE_DIR, so nothing installed is needed or used.
namespace travix::test {

// Empty when sigrok-cli can run; otherwise why the test is skipped.
std::string sigrokMissing();

struct SigrokRun {
    int status;
    std::string annotations; // sigrok-test's layout: SS-ES travix: CLASS: "text" ...
    std::string errors;      // standard error, debug log included
};

// One annotation line: its samples, class and texts, longest first.
struct Annotation {
    long ss;
    long es;
    std::string annotationClass;
    std::vector<std::string> texts;
};

std::vector<Annotation> annotationsOf(const std::string& lines);

// Whether standard error shows that the decoder raised an exception.
bool decoderRaised(const std::string& errors);

// A scratch folder of its own for each test, removed afterwards.
class SigrokFolder {
  public:
    explicit SigrokFolder(const std::string& name);
    ~SigrokFolder();
    SigrokFolder(const SigrokFolder&) = delete;
    SigrokFolder& operator=(const SigrokFolder&) = delete;

    const std::filesystem::path& path() const { return folder_; }

    // Decodes the capture with -P spi:CHANNELS SPI_OPTIONS,travix TRAVIX_OPTIONS
    // -A travix at log level 4, the instance name dropped as sigrok-test's
    // runner prints it. The channels are those the capture declares.
    SigrokRun decode(const std::string& vcd, const std::vector<VcdCapture::Signal>& signals,
                     const std::string& spiOptions, const std::string& travixOptions);

  private:
    std::filesystem::path folder_;
};

inline const std::vector<VcdCapture::Signal> AllSignals{VcdCapture::Cs, VcdCapture::Clk,
                                                        VcdCapture::Mosi, VcdCapture::Miso};

} // namespace travix::test
