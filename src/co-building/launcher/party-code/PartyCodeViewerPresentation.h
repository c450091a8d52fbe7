#pragma once

#include "co-building/protocol/Pincode.h"
#include "framework/agents/Presentation.h"
#include "ui-kit/Kit.h"

namespace QudaPlatform::CoBuilding {

class VarnelFranchiseData;

/// The party code as two groups of three digits under its title. In its last half minute the code pulses in a
/// warning colour, in its last second it drifts up and away, and once it has run out a spinner waits for the next.
class PartyCodeViewerPresentation final : public Presentation {
public:
    enum class State { Disabled, WaitingForPin, Idle, Warning, Transition };

    static constexpr float WarningOffsetTime = 30;
    static constexpr float TransitionOffsetTime = 1;

    static Ui::Node Template();

    /// The code shown has run out: time for a new one.
    Event<> OnTimerElapsed;

    void SetPinCode(const Pincode& pinCode);
    void SetSessionFull(bool isSessionFull);
    void SetShouldShowDescription(bool shouldShow);
    /// Null is passed over.
    void SetFranchiseData(VarnelFranchiseData* franchiseData);

    void Show(Action<> onComplete) override;
    void Hide(Action<> onComplete) override;

    State CurrentState() const { return _state; }
    const std::string& ShownCode() const;

protected:
    void OnUpdate() override;
    void OnDisable() override;
    void UpdateLocalizations() override;

private:
    static constexpr float _transitionTime = 0.85f;

    void SetState(State newState);
    void SetDefault();
    void StopCodeAnimations();
    std::string Localized(const char* key) const;

    Handle<Text> _title;
    Handle<Text> _subTitle;
    Handle<Text> _pinCodeText;
    Handle<Text> _sessionFullText;
    Handle<SceneObject> _loadingAnimation;
    Handle<LayoutElement> _pinCodePadding;
    Handle<LayoutElement> _sessionFullPadding;
    Color _warningFontColor = Color::Red;
    DateTime _ttl;
    State _state = State::Disabled;
    bool _shouldShowDescription = true;
    bool _isSessionFull = false;
    Ref<VarnelFranchiseData> _franchiseData;
};

using IPartyCodeViewerPresentation = PartyCodeViewerPresentation;

} // namespace QudaPlatform::CoBuilding
