/*
 * Counts how often a canvas that nothing changes is rebuilt over 20 drawn frames.
 */
#include "Bench.h"
#include "engine/async/FrameLoop.h"
#include "engine/graphics/Display.h"
#include "engine/ui/ViewBuilder.h"

namespace {

using namespace Engine;

double CountRebuilds() {
    std::vector<Ui::Node> cells;
    for (int i = 0; i < 250; ++i)
        cells.push_back(
            Ui::Box("Cell", Color::White, 8).Children({Ui::PlainText("Number", std::to_string(i)).Stretch()}));
    Ui::Node("Canvas").With<Canvas>().Grid({.CellSize = {40, 24}}).Children(cells).Build();

    const auto drawFrames = [](int count) {
        for (int i = 0; i < count; ++i) FrameLoop::RunFrame(16ms);
        return CanvasStatistics::Current().Total();
    };
    Display::SetDrawsEveryFrame(true);
    // The total runs on from frame to frame, so what stands after the first frame, in which the
    // canvas is built, is taken off and only the 20 later frames count.
    const int settled = drawFrames(1);
    return drawFrames(20) - settled;
}

const Bench::Figure REBUILDS{"rebuilds of an unchanged canvas of 500 graphics", Bench::Goal::AtMost, 0, CountRebuilds};

} // namespace
