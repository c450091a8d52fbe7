#pragma once

#include <vector>

#include "framework/agents/IControl.h"

namespace QudaPlatform {

class BiStep;

/// A row of badges that say which bags the bricks of a step come from. Its view sizes itself.
class IBadgesWidgetControl : public virtual IControl {
public:
    virtual void SetBiBadges(const BiStep* step) = 0;
    virtual bool IsEmpty() const = 0;
    virtual void SetBags(std::vector<int> bags, bool showLooseBricksBadge) = 0;
    /// Counts from the next change of the badges on.
    virtual void SetMaxWidth(float maxWidth) = 0;
};

} // namespace QudaPlatform
