#pragma once

#include "support/content/LoadedProduct.h"
#include "timeline/BuildingInstructionInfo.h"
#include "timeline/TimelineSelectionFlags.h"
#include "timeline/data/TimelineData.h"
#include "timeline/playback/InstructionsTimeline.h"

namespace Testing {

/// The real timeline of one path of a sample product, loaded over loopback. All its bricks start hidden.
///
///     SampleTimeline car(Sku::CAR);
///     SampleTimeline machine(Sku::WORKSHOP, "Machine");
///     ZemoraStep* clicking = machine.FirstStep(&BiStep::HasClickIcon);
///
/// To publish a product of your own first, make one without a number, use `Product.Service`, and then call `Load`.
class SampleTimeline {
public:
    SampleTimeline() = default;
    /// Without a name, the sub-model's first path.
    explicit SampleTimeline(const std::string& productNumber, std::string_view path = {}, int subModel = 0) {
        Load(productNumber, path, subModel);
    }
    ~SampleTimeline();

    /// Throws for a path that the sub-model lacks.
    void Load(const std::string& productNumber, std::string_view path = {}, int subModel = 0);
    /// Another context over the loaded product, which shares the scene bricks. Null when it cannot be built.
    Engine::Ref<QudaPlatform::TimelineContext>
    BuildContext(const std::vector<Engine::Ref<QudaPlatform::SubBuildAssetsAccessor>>& accessors) const;

    /// One instruction of each of a sub-model's instructions, each with a context of its own over all its bricks. The
    /// sub-model and the last of them become `SubModel` and `Info`.
    std::vector<Engine::Ref<QudaPlatform::BuildingInstructionInfo>> LoadInstructions(int subModel);

    /// The building step at a position of `Timeline`; null for a media step.
    QudaPlatform::BiStep* Step(int index) const { return Timeline->Timeline().at(index)->As<QudaPlatform::BiStep>(); }
    /// The first step of `Timeline` that passes the test; it throws when none does.
    template <class Test>
    QudaPlatform::ZemoraStep* FirstStep(Test test) const {
        for (QudaPlatform::TimelineStep* entry : Timeline->Timeline()) {
            auto* step = entry->As<QudaPlatform::ZemoraStep>();
            if (step && std::invoke(test, *step)) return step;
        }
        throw Engine::KeyNotFoundException("The path has no such step.");
    }

    /// What the step screen would cover: left, bottom, right and top, in pixels. Read by `Load`.
    Engine::Vector4 CameraPadding{150, 90, 60, 70};

    LoadedProduct Product;
    Engine::Ref<QudaPlatform::SubModelInfo> SubModel;
    /// The path's instruction, with `Context` as its only one.
    Engine::Ref<QudaPlatform::BuildingInstructionInfo> Info;
    QudaPlatform::TimelineSelectionFlags Flags;
    Engine::Ref<QudaPlatform::TimelineContext> Context;
    Engine::Ref<QudaPlatform::TimelineData> Data;
    /// With its story's media and its closing step.
    Engine::Ref<QudaPlatform::InstructionsTimeline> Timeline;

private:
    std::vector<QudaPlatform::BrickInfo> _looseBricks;
};

} // namespace Testing
