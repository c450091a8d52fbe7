#pragma once

#include "framework/agents/IControl.h"
#include "single-user/model-selection/ModelSelectionEntryInfo.h"

namespace Engine {
class RectTransform;
}

namespace QudaPlatform {

struct ModelSelectionOptions {
    QudaPlatform::ModelSelectionColors ModelSelectionColors;
    std::vector<ModelSelectionEntryInfo> ModelSelectionEntryInfos;
};

/// A carousel of the product's models. It raises a `ModelSelectionEventArgument` when one is picked, or when it is
/// left.
class IModelSelectionControl : public virtual IControl {
public:
    /// Only once. Without a close button it has a home button.
    virtual void ShowModelSelection(bool closeButton) = 0;
    /// It either fades or slides down.
    virtual void Hide(Action<> onComplete, bool fadeBackground) = 0;
    virtual void AnimateEntriesToTarget(RectTransform* target, Action<> onComplete) = 0;
};

} // namespace QudaPlatform
