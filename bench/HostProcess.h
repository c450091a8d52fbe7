#pragma once

#include <functional>
#include <optional>
#include <source_location>
#include <string>

#include <sys/types.h>

#include "Bench.h"
#include "engine/core/Limits.h"
#include "samples/service/HostileDocuments.h"

namespace Bench {

using namespace QudaPlatform;

/// Has the service send a document of its own in place of one of the products'.
using Replacement = std::function<Samples::Hostile::Document(Samples::ContentSource& content)>;

/// The sample service in a process of its own, as the content service is for a host, so that the files which it
/// makes and keeps are not counted as the library's memory. Made while the process has no other thread; the library's
/// origins point at it from then on.
class SampleServiceProcess {
public:
    /// Writes the product's instructions before it tells its address, as a content service has its files before
    /// anybody asks: written on request, the castle's take the sanitizers on a loaded machine longer to begin than the
    /// library lets an answer take, and the start fails.
    explicit SampleServiceProcess(std::string product, Replacement replacement = {});
    SampleServiceProcess(const SampleServiceProcess&) = delete;
    SampleServiceProcess& operator=(const SampleServiceProcess&) = delete;
    ~SampleServiceProcess() { Stop(); }

private:
    std::string _product;
    Replacement _replacement;
    pid_t _child = -1;
    int _stop = -1;

    /// Tells its address, then serves until the other end of `stop` closes.
    int Serve(int origin, int stop) const;
    void Stop();
};

/// Has the software rasteriser draw on the thread that asks for a picture, before the first picture of the process.
/// With threads of its own it keeps a picture's triangles for as long as they take to draw it, while the next picture
/// is being filled: the peak then tells how far behind the machine's load left them, by 30 to 70 MB for the castle
/// from one run to the next, and not what the host holds. A single pass judges no figure, and drawn on one thread under
/// the sanitizers the crowded steps take many minutes, so there the rasteriser keeps its threads.
void DrawOnTheCallingThread();

/// The peak of this process: each row is measured in a process of its own, forked from one that measures nothing, so
/// what earlier rows reached does not count.
double PeakMegabytes();

/// The longest frame, in real time, and the process's peak memory while the desktop host opens the car from a service
/// whose instructions for it bring, in the first step, as many bricks as a step may: copies of one brick, placed as
/// asked; without a placement, the car's own instructions. Every frame is drawn, as a window would draw it, from the
/// card stack on to the third step (in a single pass, the second); frames are timed from the first step on.
struct StackedStep {
    double LongestFrameMs = 0;
    double PeakMegabytes = 0;
};

StackedStep BuildAStepOfCopies(std::optional<Samples::Hostile::Placement> placement);

/// The two rows of a step of copies placed as asked, in the group of the file that makes them: its longest frame, and
/// the desktop host's peak memory with the rasteriser on the calling thread. `placed` says in the rows' names where
/// the copies stand.
struct CrowdedStepRows {
    CrowdedStepRows(Samples::Hostile::Placement placement, std::string_view placed,
                    std::source_location where = std::source_location::current());
    Figure Frame;
    Figure Memory;
};

// The rows of crowded steps name the ceiling of a step's bricks.
static_assert(Engine::Limits::MOST_STEP_BRICKS == 500);

} // namespace Bench
