/*
 * Draws a party code and turns its expiry time into what the reader sees. SetPinCode stores the
 * text and the expiry; OnUpdate then derives a state from the time left on every update, and
 * SetState starts the matching animation when that state changes. Entering WaitingForPin raises
 * OnTimerElapsed, the cue to fetch the next code, which comes back through SetPinCode.
 * SetSessionFull swaps the code for a full-session text, and OnDisable clears what the animations
 * left behind.
 */
#include "co-building/launcher/party-code/PartyCodeViewerPresentation.h"

#include "co-building/themes/VarnelFranchiseData.h"
#include "co-building/vocabulary/TermsCollection.h"
#include "engine/text/Characters.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/UiTweens.h"
#include "services/localization/LocalizationService.h"
#include "ui-kit/display/DisplayUtility.h"

namespace QudaPlatform::CoBuilding {
namespace {

const Ui::ViewTemplate<PartyCodeViewerPresentation> TEMPLATE{"Presentations/CoBuilding/PartyCodeViewer"};

constexpr float WARNING_RECOLOR_TIME = 2;
constexpr float PULSE_TIME = 0.75f;
// One swell to 1.05 takes 0.75 s and the way back as long, so a whole pulse lasts 1.5 s.
constexpr float PULSE_SCALE = 1.05f;
constexpr Vector3 TRANSITION_RISE{0, 200, 0};
constexpr std::size_t GROUP_LENGTH = 3;

} // namespace

// Starts in the look of a session with room: the full-session text and its padding are inactive
// until SetSessionFull turns them on.
Ui::Node PartyCodeViewerPresentation::Template() {
    using namespace Kit;
    using Self = PartyCodeViewerPresentation;
    // clang-format off
    return Node().Width(ByDevice(360, 440)).Column({.Spacing = 4, .ExpandWidth = true}).FitHeight().Children({
        Label("Title", Typography::HeadingSM, Colors::Text::Varnel::Subdued).Height(32).Into(&Self::_title),
        Label("SubTitle", Typography::BodyMD, Colors::Text::Varnel::Subdued).Height(24).Into(&Self::_subTitle),
        Node("PinCodePadding").Height(0).With<LayoutElement>().Into(&Self::_pinCodePadding),
        Node("PinCodeHolder").Height(ByDevice(80, 92)).Children({
            Label("PinCode", Typography::HeadingXL, Colors::Text::Varnel::Default).Stretch().SingleLine()
                .Into(&Self::_pinCodeText),
            Icon("Loading", Types::Icon::ArrowsRotate, 48, Colors::Icon::Varnel::Default)
                .Do([](SceneObject& spinner) {
                    // One full turn a second, at an even speed so that no jerk shows between
                    // turns. The tween belongs to the spinner's own transform, so
                    // StopCodeAnimations leaves it running.
                    Tweens::LocalRotate(spinner.GetTransform(), {0, 0, -360}, 1, RotateMode::Beyond360)
                        .SetEase(Ease::Linear)
                        .SetLoops(TweenControls<Tween>::ENDLESS);
                })
                .Into(&Self::_loadingAnimation),
        }),
        Node("SessionFullPadding").Height(0).With<LayoutElement>().Inactive().Into(&Self::_sessionFullPadding),
        Label("SessionFull", Typography::HeadingMD, Colors::Text::Varnel::Subdued).Height(40).Inactive()
            .Into(&Self::_sessionFullText),
    });
    // clang-format on
}

// Gives an empty text when there is no localization service, so the labels go blank instead of
// failing.
std::string PartyCodeViewerPresentation::Localized(const char* key) const {
    ILocalizationService* localization = GetLocalizationService();
    return localization ? localization->GetString(key, true) : std::string();
}

// The subtitle depends on _isSessionFull, so that refreshing the texts while the session is full
// keeps the full-session wording.
void PartyCodeViewerPresentation::UpdateLocalizations() {
    _title->SetText(Localized(TermsCollection::OnboardingPinCodeViewerTitleV2));
    _subTitle->SetText(Localized(_isSessionFull ? TermsCollection::OnboardingPinCodeViewerFullSubTitle
                                                : TermsCollection::OnboardingPinCodeViewerSubTitle));
    _sessionFullText->SetText(Localized(TermsCollection::OnboardingPinCodeViewerFullV2));
}

void PartyCodeViewerPresentation::SetFranchiseData(VarnelFranchiseData* franchiseData) {
    if (!franchiseData) return;
    _franchiseData = franchiseData;
    SetDefault();
}

// Besides the colours, this puts back the scale and position that the pulse and the drift have
// changed. Entering Idle relies on it to show a new code at rest.
void PartyCodeViewerPresentation::SetDefault() {
    const Color subdued = _franchiseData ? _franchiseData->SubduedTextColor() : Colors::Text::Varnel::Subdued;
    _sessionFullText->SetColor(subdued);
    _title->SetColor(subdued);
    _subTitle->SetColor(subdued);
    _pinCodeText->SetColor(_franchiseData ? _franchiseData->TextColor() : Colors::Text::Varnel::Default);
    _pinCodeText->GetTransform()->SetLocalScale(Vector3::One);
    _pinCodeText->GetTransform()->SetLocalPosition(Vector3::Zero);
}

void PartyCodeViewerPresentation::Show(Action<> onComplete) {
    GetSceneObject()->SetActive(true);
    Presentation::Show(std::move(onComplete));
}

void PartyCodeViewerPresentation::Hide(Action<> onComplete) {
    GetSceneObject()->SetActive(false);
    Presentation::Hide(std::move(onComplete));
}

void PartyCodeViewerPresentation::SetPinCode(const Pincode& pinCode) {
    // The blank goes after the third character that a reader sees, never inside the bytes of one.
    std::string shown = pinCode.Value;
    // The boundaries are byte offsets, so "123456" gets its blank at offset 3 and reads "123 456".
    // A code of three characters or fewer stays as it is.
    if (const std::vector<std::size_t> characters = Characters::BoundariesOf(shown);
        characters.size() > GROUP_LENGTH + 1)
        shown.insert(characters[GROUP_LENGTH], " ");
    _pinCodeText->SetText(std::move(shown));
    if (_loadingAnimation) _loadingAnimation->SetActive(false);
    // Despite its name this is a moment in UTC, not a duration: OnUpdate subtracts the current
    // time from it. Storing it is enough to leave WaitingForPin, since the next update works out
    // the state anew.
    _ttl = pinCode.Ttl;
}

// Returns the text as displayed, with the blank between the groups, so it can differ from the
// Value of the Pincode.
const std::string& PartyCodeViewerPresentation::ShownCode() const { return _pinCodeText->GetText(); }

void PartyCodeViewerPresentation::OnUpdate() {
    Presentation::OnUpdate();
    const double remaining = TotalSeconds(_ttl - DateTime::UtcNow());
    State state = State::Idle;
    // The shortest limits are tested first, as 0.4 s is also below 30. With 45 s left the state is
    // Idle, with 12 s Warning, with 0.4 s Transition, and past the expiry WaitingForPin. Exactly
    // 30 s still counts as Idle and exactly 1 s as Warning.
    if (remaining < 0)
        state = State::WaitingForPin;
    else if (remaining < TransitionOffsetTime)
        state = State::Transition;
    else if (remaining < WarningOffsetTime)
        state = State::Warning;
    SetState(state);
}

void PartyCodeViewerPresentation::SetState(State newState) {
    const bool tablet = DisplayUtility::IsTablet();
    _title->SetFontSize(tablet ? 24 : 20);
    _pinCodeText->SetFontSize(tablet ? 68 : 56);
    // Runs on every update, so without this return the animations would restart each time and
    // OnTimerElapsed would fire again and again instead of once per expiry.
    if (newState == _state) return;
    _state = newState;
    // The pulse loops without end and has to be stopped before the next state moves or fades the
    // same text.
    StopCodeAnimations();
    Transform* code = _pinCodeText->GetTransform();
    switch (newState) {
    case State::WaitingForPin:
        _pinCodeText->SetAlpha(0);
        code->SetLocalPosition(Vector3::Zero);
        // The new state is already stored, so a listener that reads CurrentState sees
        // WaitingForPin.
        OnTimerElapsed();
        break;
    case State::Idle: SetDefault(); break;
    case State::Warning:
        Tweens::Recolor(_pinCodeText, _warningFontColor, WARNING_RECOLOR_TIME);
        Tweens::Scale(code, PULSE_SCALE, PULSE_TIME).SetEase(Ease::OutSine).SetLoops(-1, LoopType::Yoyo);
        break;
    case State::Transition:
        // The fade and the rise take 0.85 s and start with less than 1 s left, so they are timed
        // to finish just before the code runs out.
        Tweens::Fade(_pinCodeText.Get(), 0, _transitionTime);
        Tweens::LocalMove(code, TRANSITION_RISE, _transitionTime);
        break;
    // OnUpdate does not produce this state; OnDisable writes it to the field directly.
    case State::Disabled: throw NotSupportedException("The viewer is disabled only with its object.");
    }
    if (_loadingAnimation) _loadingAnimation->SetActive(_state == State::WaitingForPin);
}

// Colour and fade tweens run on the text, scale and move tweens on its transform, so both targets
// have to be stopped.
void PartyCodeViewerPresentation::StopCodeAnimations() {
    Tweens::Kill(_pinCodeText.Get());
    Tweens::Kill(_pinCodeText->GetTransform());
}

// Stops the tweens before the resets, or they could write over them. Storing Disabled makes the
// first update after enabling count as a change, whatever the time left, so its animation or its
// request for a code starts again.
void PartyCodeViewerPresentation::OnDisable() {
    StopCodeAnimations();
    _state = State::Disabled;
    _pinCodeText->SetAlpha(1);
    _pinCodeText->GetTransform()->SetLocalScale(Vector3::One);
    _pinCodeText->GetTransform()->SetLocalPosition(Vector3::Zero);
    Presentation::OnDisable();
}

void PartyCodeViewerPresentation::SetSessionFull(bool isSessionFull) {
    _isSessionFull = isSessionFull;
    // If the code has already run out, the next update enters WaitingForPin anew and raises
    // OnTimerElapsed once more.
    _state = State::Idle;
    _title->GetSceneObject()->SetActive(!isSessionFull);
    const char* description = isSessionFull ? TermsCollection::OnboardingPinCodeViewerFullSubTitle
                                            : TermsCollection::OnboardingPinCodeViewerSubTitle;
    _subTitle->SetText(Localized(description));
    _pinCodePadding->GetSceneObject()->SetActive(!isSessionFull);
    if (isSessionFull) _sessionFullPadding->SetPreferredHeight(DisplayUtility::IsTablet() ? 20 : 16);
    _sessionFullPadding->GetSceneObject()->SetActive(isSessionFull);
    // The subtitle shows in a full session even when the description is turned off, since it then
    // carries the full-session wording.
    _subTitle->GetSceneObject()->SetActive(isSessionFull || _shouldShowDescription);
    // The parent holds the spinner as well as the code, so both disappear together.
    _pinCodeText->GetTransform()->Parent()->GetSceneObject()->SetActive(!isSessionFull);
    _sessionFullText->GetSceneObject()->SetActive(isSessionFull);
}

void PartyCodeViewerPresentation::SetShouldShowDescription(bool shouldShow) {
    // Kept for SetSessionFull, which reads it to decide on the subtitle when the session has room.
    _shouldShowDescription = shouldShow;
    _sessionFullPadding->GetSceneObject()->SetActive(shouldShow);
    _subTitle->GetSceneObject()->SetActive(shouldShow);
}

} // namespace QudaPlatform::CoBuilding
