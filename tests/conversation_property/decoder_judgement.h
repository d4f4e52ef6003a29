#pragma once

#include "conversation_capture.h"
#include "scratch_runs.h"

#include <string>
#include <vector>

// Whether the protocol decoder's annotations of a capture are the
// conversation: each frame's write and reply right, or a warning over the
// frame; never another word without one.
namespace travix::test {

// `run` is sigrok-cli -l 4 ... -A travix; its lines in sigrok-test's layout.
std::vector<std::string> judgeDecoder(const CommandRun& run, const DrawnCapture& capture);

} // namespace travix::test
