/*
 * Steps the frame loop at a fixed 60 frames per simulated second and collects log entries. Every
 * run here goes through RunFrames, which gives background work a chance before each frame.
 */
#include "support/engine/Frames.h"

#include <algorithm>
#include <cmath>

namespace Testing {

using namespace Engine;

namespace {
// Rounds up to whole frames: 0.02 s is 1.2 frames and gives 2. The small allowance keeps a
// rounding error just above a whole number from adding a frame.
int FramesIn(Seconds time) { return static_cast<int>(std::ceil(time / FRAME - 1e-4)); }
} // namespace

void RunFrames(int count) {
    for (int frame = 0; frame < count; ++frame) {
        FrameLoop::WaitForBackgroundWork(FRAME);
        FrameLoop::RunFrame(FRAME);
    }
}

void RunFor(Seconds time) { RunFrames(FramesIn(time)); }

bool RunUntil(const std::function<bool()>& condition, Seconds limit) {
    // The condition is tested before the first frame and again after the last, so a limit of zero
    // still tests it once.
    for (int left = FramesIn(limit); !condition(); --left) {
        if (left == 0) return false;
        RunFrames();
    }
    return true;
}

// The subscription holds this object's address, so the destructor must take it off the log.
LogCapture::LogCapture() : _subscription([this](const LogEntry& entry) { Entries.push_back(entry); }) {
    Log::MessageReceived() += _subscription;
}

LogCapture::~LogCapture() { Log::MessageReceived() -= _subscription; }

int LogCapture::CountOf(std::string_view text) const {
    // Counts entries, so a text that occurs twice in one message counts once.
    return static_cast<int>(std::ranges::count_if(
        Entries, [text](const LogEntry& entry) { return entry.Message.find(text) != std::string::npos; }));
}

std::vector<std::string> LogCapture::Errors() const {
    // Once a test of the process has made the library's logger, it writes each engine failure a second time, under
    // this name; the failure is there already.
    constexpr std::string_view REPEATED = "[TavoExceptions] ";
    std::vector<std::string> lines;
    for (const LogEntry& entry : Entries)
        if (entry.Type != LogType::Log && entry.Type != LogType::Warning && !entry.Message.starts_with(REPEATED))
            lines.push_back(entry.Message);
    return lines;
}

std::vector<std::string> LogCapture::Warnings() const {
    std::vector<std::string> lines;
    for (const LogEntry& entry : Entries)
        if (entry.Type == LogType::Warning) lines.push_back(entry.Message);
    return lines;
}

} // namespace Testing
