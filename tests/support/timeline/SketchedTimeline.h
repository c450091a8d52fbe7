#pragma once

#include "scene/SceneBrick.h"
#include "support/timeline-data/Sketch.h"
#include "timeline/data/TimelineData.h"
#include "timeline/playback/InstructionsTimeline.h"

namespace Testing {

/// The steps of a sketched file, for logic that needs no loading: its scene bricks have parts but no geometry, and
/// every view has a blank camera record.
struct SketchedTimeline {
    explicit SketchedTimeline(const Sketch::Pieces& file);

    /// By id, with the copy suffix if it has one. It throws for an unknown one.
    QudaPlatform::ZemoraStep* operator[](std::string_view id) const { return &Engine::Require(Data->GetStepById(id)); }
    QudaPlatform::SceneBrick* Brick(std::string_view id) const;

    Engine::Ref<QudaPlatform::TimelineData> Data;
    /// All steps in building order, without a closing step.
    Engine::Ref<QudaPlatform::InstructionsTimeline> Timeline;
};

/// The ids of steps or sub-builds, separated by blanks.
std::string IdsOf(const auto& items) {
    std::string text;
    for (const auto& item : items) text += (text.empty() ? "" : " ") + item->Id();
    return text;
}

} // namespace Testing
