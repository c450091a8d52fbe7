#pragma once

#include "engine/core/Describe.h"
#include "timeline/TimelineTypes.h"

namespace QudaPlatform {

enum class ElementOverviewGroupType { SingleBrick, Sticker, SimpleBuild, MultiBuild, MiniBuild };
DESCRIBE_ENUM(ElementOverviewGroupType, SingleBrick, Sticker, SimpleBuild, MultiBuild, MiniBuild)

/// One entry of the parts panel: an element, a sticker or a sub-assembly, and how many of it a step needs.
struct ElementOverviewGroupEntry {
    ElementOverviewGroupEntry(SceneBrickList bricks, int count, ElementOverviewGroupType groupType,
                              QudaPlatform::ViewInfo* viewInfo, QudaPlatform::BiStep* biStep);
    ElementOverviewGroupEntry(QudaPlatform::BiStep* biStep, SceneBrick* brick, int count);

    Handle<QudaPlatform::BiStep> BiStep;
    /// Gives a sub-assembly its direction and its explosions, and a deformable brick its shape.
    Handle<QudaPlatform::ViewInfo> ViewInfo;
    SceneBrickList Bricks;
    int Count;
    ElementOverviewGroupType GroupType;

    bool IsAssembly() const { return GroupType >= ElementOverviewGroupType::SimpleBuild; }
};

} // namespace QudaPlatform
