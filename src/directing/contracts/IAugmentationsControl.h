#pragma once

#include "framework/agents/IControl.h"
#include <memory>
#include <vector>

namespace QudaPlatform {

struct StoryItemAugmentationData;

/// The headline and the popup buttons over a story step.
class IAugmentationsControl : public virtual IControl {
public:
    /// Does nothing when there is no augmentation at all.
    virtual void Show(const std::vector<std::shared_ptr<StoryItemAugmentationData>>& augmentations) = 0;
    virtual void Hide() = 0;
};

} // namespace QudaPlatform
