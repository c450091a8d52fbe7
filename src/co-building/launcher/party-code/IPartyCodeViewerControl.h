#pragma once

#include "engine/core/Handle.h"
#include "framework/agents/IControl.h"

namespace QudaPlatform {
class ILocalizationService;
}

namespace QudaPlatform::CoBuilding {

using namespace Engine;

class IConnectionManager;
class VarnelFranchiseData;

/// What the viewer is made with; its creator passes on its own services.
struct PartyCodeViewerControlCreateOptions {
    Handle<IConnectionManager> ConnectionManager;
    Handle<ILocalizationService> LocalizationService;
    /// Null keeps the view's own colours.
    Handle<VarnelFranchiseData> VarnelFranchiseData;
};

/// The session's party code, which other builders type to join. It fetches the code itself and renews it when it
/// runs out.
class IPartyCodeViewerControl : public virtual IControl {
public:
    virtual void Show(Action<> onComplete) = 0;
    virtual void Hide(Action<> onComplete) = 0;
    /// A full session shows no code and asks for none.
    virtual void SetSessionFull(bool isSessionFull) = 0;
    virtual void SetShouldShowDescription(bool shouldShow) = 0;
};

} // namespace QudaPlatform::CoBuilding
