#include "support/timeline/SketchedTimeline.h"

#include "engine/scene/SceneObject.h"
#include "rendering/cameras/StepCameraData.h"
#include "scene/SceneBrick.h"
#include "scene/ScenePart.h"
#include "support/timeline-data/TimelineTexts.h"
#include "timeline-data/queries/SubBuildExtensions.h"

namespace Testing {

using namespace QudaPlatform;

SketchedTimeline::SketchedTimeline(const Sketch::Pieces& file)
    : Data(Make<TimelineData>(Sketch::BuildTimelineData(Sketch::Read(file)))), Timeline(Make<InstructionsTimeline>()) {
    SubBuildInfo* root = Data->FirstRootSubBuild();
    for (MekLib::Brick* brick : GetBricks(root->SubBuild())) {
        // Each brick gets one scene part, on a child object, tied to the first entry of `Parts`;
        // the brick must therefore have at least one.
        auto* sceneBrick = SceneObject::Create()->AddComponent<SceneBrick>();
        sceneBrick->Brick = brick;
        auto* part = SceneObject::Create("Part", sceneBrick->GetTransform())->AddComponent<ScenePart>();
        part->PartRef = brick->Parts.front();
        sceneBrick->Parts = {part};
        Data->BricksMap.emplace(brick, sceneBrick);
        Data->SceneBricksList.emplace_back(sceneBrick);
    }

    // The steps look up their scene bricks in `BricksMap`, so it has to be complete by now.
    Data->Steps = TimelineDataUtils::GetAllSteps(root);
    for (ZemoraStep* step : Data->Steps) {
        step->SetupSceneBricks(Data->BricksMap);
        for (ViewInfo* view : step->AllMainViews()) {
            view->SetupSceneBricks(Data->BricksMap);
            view->CameraData = std::make_shared<StepCameraData>(StepCameraData{.rotation = Quaternion::Identity});
        }
    }
    // Indices are assigned to the entries that the timeline holds, so they have to be set first.
    Timeline->SetTimeline({Data->Steps.begin(), Data->Steps.end()});
    Timeline->AssignStepIndices();
}

SceneBrick* SketchedTimeline::Brick(std::string_view id) const {
    for (SceneBrick* brick : Data->SceneBricksList)
        if (brick->Brick->PersistentId == id) return brick;
    // The message is just the id that was asked for.
    throw KeyNotFoundException(std::string(id));
}

} // namespace Testing
