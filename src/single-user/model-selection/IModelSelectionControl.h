#pragma once

#include "framework/agents/IControl.h"
#include "single-user/vocabulary/ModelSelectionEntryInfo.h"

namespace Engine {
class RectTransform;
}

namespace QudaPlatform {

struct ModelSelectionOptions {
    QudaPlatform::ModelSelectionColors ModelSelectionColors;
    std::vector<ModelSelectionEntryInfo> ModelSelectionEntryInfos;
};

struct ShowOptions {
    /// For the hub, which then slides its full-screen container up first.
    bool AnimateBackgroundFromBottom = false;
    bool Immediate = false;
    /// In place of the home button.
    bool CloseButton = false;
    Action<> OnComplete;
};

struct HideOptions {
    /// Else it slides down.
    bool FadeBackground = false;
    bool Immediate = false;
};

/// A carousel of the product's models. It raises a `ModelSelectionEventArgument` when one is picked, or when it is
/// left.
class IModelSelectionControl : public virtual IControl {
public:
    /// Only once.
    virtual void ShowModelSelection(ShowOptions showOptions) = 0;
    virtual void Hide(Action<> onComplete, HideOptions hideOptions) = 0;
    virtual void AnimateEntriesToTarget(RectTransform* target, Action<> onComplete) = 0;
};

} // namespace QudaPlatform
