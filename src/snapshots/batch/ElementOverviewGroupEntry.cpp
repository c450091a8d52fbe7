/*
 * Builds an entry either from values the caller has settled or from a single brick, whose sticker
 * flag then decides the group type.
 */
#include "snapshots/batch/ElementOverviewGroupEntry.h"

#include "engine/graphics/renderers/Renderer.h"
#include "scene/SceneBrick.h"
#include "timeline/data/BiStep.h"

namespace QudaPlatform {

ElementOverviewGroupEntry::ElementOverviewGroupEntry(SceneBrickList bricks, int count,
                                                     ElementOverviewGroupType groupType,
                                                     QudaPlatform::ViewInfo* viewInfo, QudaPlatform::BiStep* biStep)
    : BiStep(biStep), ViewInfo(viewInfo), Bricks(std::move(bricks)), Count(count), GroupType(groupType) {}

ElementOverviewGroupEntry::ElementOverviewGroupEntry(QudaPlatform::BiStep* biStep, SceneBrick* brick, int count)
    : BiStep(biStep),
      Bricks{brick},
      Count(count),
      GroupType(Require(brick).IsStickerBrick ? ElementOverviewGroupType::Sticker
                                              : ElementOverviewGroupType::SingleBrick) {
    // Only a brick with a skinned mesh at or below it takes the step's main view. Other bricks
    // leave ViewInfo empty, so the batch snapshot gathers no explosions for them.
    if (biStep && brick->GetComponentInChildren<SkinnedMeshRenderer>()) ViewInfo = biStep->MainView;
}

} // namespace QudaPlatform
