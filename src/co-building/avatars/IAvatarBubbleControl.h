#pragma once

#include <memory>
#include <string>

#include "engine/core/Describe.h"
#include "engine/core/Handle.h"
#include "framework/agents/IControl.h"

namespace Engine {
class RectTransform;
}

namespace QudaPlatform::CoBuilding {

using namespace Engine;

class Builder;
class IAvatarsData;
class IConnectionManager;
class VarnelFranchiseData;

/// How a bubble looks and answers taps.
enum class AvatarState {
    None = 0,
    /// The player's own avatar in the chooser; taps raise no icon event.
    Selected = 1,
    /// A free avatar in the chooser.
    Unselected = 2,
    /// Held by another builder or not offered; faded, and taps raise no icon event.
    Locked = 3,
    /// The top panel's avatar that opens the hub.
    DuZE = 4,
    /// The top panel's avatar while the troubleshooter is open.
    Troubleshooter = 5,
};
DESCRIBE_ENUM(AvatarState, None, Selected, Unselected, Locked, DuZE, Troubleshooter)

/// Three classes of diameter: 56, 72 and 96.
enum class AvatarBubbleSize { medium = 0, large = 1, extraLarge = 2 };
DESCRIBE_ENUM(AvatarBubbleSize, medium, large, extraLarge)

/// One bubble as the avatar layout places it. Builders that differ only in their install id are told apart by it.
struct AvatarDisplayInfo {
    Handle<RectTransform> ViewRect;
    std::string BuilderId;
    std::string InstallId;
    int BuilderIndex = 0;
    bool IsPlayer = false;

    bool IsBuilder(const std::string& builderId, const std::string& installId) const {
        return BuilderId == builderId && InstallId == installId;
    }
};

struct AvatarBubbleControlCreateOptions {
    std::shared_ptr<CoBuilding::Builder> Builder;
    /// Without one the bubble keeps the avatar of its creation record.
    Handle<IConnectionManager> ConnectionManager;
    bool IsDisconnected = false;
    /// Only its avatar set is used.
    Handle<CoBuilding::VarnelFranchiseData> VarnelFranchiseData;
};

/// A bubble was tapped in any state but `Selected` and `Locked`.
struct AvatarIconClickedEventArgument : EventArgument {
    int IconIndex = 0;
};

/// The player asked to change avatar; `IconIndex` stays 0.
struct ChangeAvatarClickedEventArgument : EventArgument {
    int IconIndex = 0;
};

/// One builder's avatar: a round icon, a name beside it and small status badges. It follows the server's avatar
/// changes of its builder by itself.
class IAvatarBubbleControl : public virtual IControl, public virtual IShowHideControl {
public:
    virtual RectTransform* GetViewRect() const = 0;
    virtual void SetEnableChangeAvatar(bool show) = 0;
    /// The view chooses the text.
    virtual void ShowNameBubble(bool show, bool mirror, float duration) = 0;
    virtual void SetMirrorNameBubble(bool mirror) = 0;
    virtual void ShowHostBadge(bool show) = 0;
    virtual void SetSize(AvatarBubbleSize size, float duration) = 0;
    /// Always at once, whatever the duration.
    virtual void SetOverrideSize(AvatarBubbleSize size, float width, float duration) = 0;
    virtual void SetMaskEnabled(bool isEnabled) = 0;
    virtual void SetInteractionState(AvatarState state) = 0;
    virtual void ShowRepairBadge(bool show) = 0;
    virtual void SetAvatarLoadedState(bool loaded) = 0;
    /// For a change of theme: redraws at once from the new set.
    virtual void UpdateAvatar(const IAvatarsData* avatarsData) = 0;
    virtual AvatarState GetInteractionState() const = 0;
    virtual void ShowLoading(bool show) = 0;
};

} // namespace QudaPlatform::CoBuilding
