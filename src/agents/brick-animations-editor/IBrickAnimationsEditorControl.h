#pragma once

#include "framework/agents/IControl.h"

namespace Engine {
class Camera;
}

namespace QudaPlatform {

class BiStep;
class IImageService;

/// What the editor needs of the step screen that carries it.
struct BrickAnimationsEditorOption {
    /// Takes the rows' brick pictures.
    Ref<IImageService> ImageService;
    /// The step view's camera, through which the index labels follow their bricks.
    Handle<Engine::Camera> Camera;
    /// In points: the height kept free at the bottom, over the step navigation.
    float BottomPadding = 0;
};

/// The author asks to replay the step's fly-in animations.
struct RefreshButtonTappedEvent : EventArgument {};
/// The author asks to save and upload the misc data of the current sub-model.
struct SaveMiscDataEventArgument : EventArgument {};

/// Lets a content author reorder and redirect the fly-in animations of the current step's bricks.
class IBrickAnimationsEditorControl : public virtual IControl {
public:
    /// The step whose animations are edited; its list is changed in place.
    virtual void SetContent(BiStep* step) = 0;
    virtual void Show() = 0;
    virtual void Hide() = 0;
    virtual void Toggle() = 0;
};

} // namespace QudaPlatform
