#pragma once

#include "engine/async/Task.h"
#include "framework/agents/IControl.h"

namespace QudaPlatform {

class SubModelInfo;

/// A plain list of a product's sub-models, for a caller that only needs to be told one.
class ISubModelSelectionControl : public virtual IControl {
public:
    /// Ends with the first one that is tapped.
    virtual Task<Ref<SubModelInfo>> WaitForSubModelSelection(std::vector<Ref<SubModelInfo>> subModels) = 0;
};

} // namespace QudaPlatform
