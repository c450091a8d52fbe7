#pragma once

#include "timeline/BuildingInstructionInfo.h"

namespace Engine {
class Camera;
class Texture2D;
} // namespace Engine

namespace Tavo::MekLib {
struct SubBuild;
}

namespace QudaPlatform {

class ImageService;

/// Gives the covers of sub-models and paths: from the disk cache, or rendered from the product's own views.
/// Each call makes a new picture, and a grey one where there is nothing to show. A cover that is missing from the cache
/// is the shared error picture, so let go of covers instead of destroying them.
class CoverImageHandler final : public Object {
public:
    static constexpr int VIEWPORT_HEIGHT = 812;

    /// The camera's object must carry a `TRPCamera`, and be active while covers are asked for.
    CoverImageHandler(BuildingInstructionInfoMap subModelToTimelineContexts, Camera* camera);
    ~CoverImageHandler() override;

    Ref<Texture2D> GetCoverImageForPath(SubModelInfo* subModel, const MekLib::SubBuild* subBuild) const;
    Ref<Texture2D> GetCoverImageForSubModel(SubModelInfo* subModel) const;

private:
    /// A view to render; without one there is nothing to show.
    struct Subject {
        TimelineContext* Context = nullptr;
        BiStep* Step = nullptr;
        ViewInfo* View = nullptr;
    };

    void Construct() override;
    /// The first, or with a graph the one that has this root. Null when there is none.
    BuildingInstructionInfo* FindInstruction(SubModelInfo* subModel, const MekLib::SubBuild* root) const;
    Subject GetStartImage(SubModelInfo* subModel, const MekLib::SubBuild* subBuild) const;
    Subject GetStepAndView(SubModelInfo* subModel) const;
    Ref<Texture2D> GetImageFromView(const Subject& subject) const;

    BuildingInstructionInfoMap _subModelToTimelineContexts;
    Handle<Camera> _camera;
    OrderedMap<const TimelineContext*, Ref<ImageService>> _imageServices;
};

} // namespace QudaPlatform
