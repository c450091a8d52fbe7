#pragma once

#include "engine/math/Rect.h"
#include "framework/agents/IControl.h"
#include "timeline/TimelineTypes.h"
#include <vector>

namespace Engine {
class Texture;
}

namespace QudaPlatform {

class FranchiseData;
class FranchiseManager;
class IEopItemIconSubscriber;
class IImageService;
struct BrickInfo;

struct CreateConflictingElementsOptions {
    Handle<QudaPlatform::FranchiseManager> FranchiseManager;
};

/// The look-alike button of a parts-panel entry was tapped.
struct ConflictingElementsEventArgument final : EventArgument {
    int Counter = 0;
    Handle<SceneBrick> EopBrick;
    /// Holds the entry's picture within `SpriteRect`, from 0 to 1.
    Ref<Engine::Texture> Texture;
    Rect SpriteRect;
    /// These two are in world units.
    Vector2 RenderTextureSize;
    Vector3 Position;
    Rect EopBrickScreenSpaceRect;
};

/// Compares an entry of the parts panel with the elements that it is easily mistaken for.
/// `Hide` flies the entry back and then runs the opening's close callback, never its own.
class IConflictingElementsControl : public virtual IControl, public virtual IShowHideControl {
public:
    virtual void ShowConflictingElements(const std::vector<BrickInfo>& conflicts, SceneBrick* eopBrick,
                                         Texture* texture, Rect spriteRect, Vector2 renderTextureSize, Vector3 position,
                                         Rect eopBrickScreenSpaceRect, int counter,
                                         Action<> conflictArgumentCloseCallback) = 0;
    virtual void SetImageService(IImageService* imageService) = 0;
    /// The control keeps it.
    virtual IEopItemIconSubscriber* SetupEopItemSubscriber(FranchiseData* franchiseData) = 0;
    /// Closes at once, without the close callback.
    virtual void Clear() = 0;
};

} // namespace QudaPlatform
