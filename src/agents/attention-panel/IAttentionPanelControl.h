#pragma once

#include <cstdint>

#include "engine/core/Flags.h"
#include "engine/math/Vector.h"
#include "framework/agents/IControl.h"

namespace QudaPlatform {

enum class AttentionIcon : std::uint8_t { None = 0, DontShootInEye = 1, Rotation = 2, Click = 4 };
QUDA_FLAGS(AttentionIcon);

/// The hint icons of the current step, beside the parts panel.
class IAttentionPanelControl : public virtual IControl, public virtual IShowHideControl {
public:
    virtual AttentionIcon ActiveAttentionIcons() const = 0;
    virtual void SetAttentionIcons(AttentionIcon attentionIcons) = 0;
    /// The icons' top left corner, in world space.
    virtual void SetPosition(Vector3 position) = 0;
    virtual void SetDefaultPosition() = 0;
    /// What a tap on the rotation icon does.
    virtual void SetRotateCallback(Action<> action) = 0;
};

} // namespace QudaPlatform
