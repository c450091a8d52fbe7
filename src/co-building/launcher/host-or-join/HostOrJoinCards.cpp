/*
 * Puts localized text and theme colours on the cards of the host-or-join screen, switches a holder
 * between the join and host pair and the continue card, and plays their entrance. SetContinueState
 * settles which cards are active and writes their alpha; ShowCards works on the cards it then
 * finds active, so the state must be set before the routine starts. Each slide animates the same
 * CanvasGroup alpha that SetContinueState wrote.
 */
#include "co-building/launcher/host-or-join/HostOrJoinCards.h"

#include "co-building/themes/VarnelFranchiseData.h"
#include "co-building/vocabulary/TermsCollection.h"
#include "engine/async/Routine.h"
#include "engine/async/Wait.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "services/localization/LocalizationService.h"
#include "ui-kit/button/ConfigurableButton.h"
#include "ui-kit/effects/StylizedPanel.h"

namespace QudaPlatform::CoBuilding {
namespace {

void Show(const Component* card, bool active, float alpha) {
    if (!card) return;
    card->GetSceneObject()->SetActive(active);
    if (auto* group = card->GetSceneObject()->GetComponent<CanvasGroup>()) group->SetAlpha(alpha);
}

} // namespace

void HostOrJoinCard::Init(ILocalizationService* localizationService) {
    if (_ctaButton && localizationService) _ctaButton->SetText(localizationService->GetString(GetButtonTerm(), true));
}

void HostOrJoinCard::SetFranchiseData(const VarnelFranchiseData& franchiseData) {
    if (const auto& layer = franchiseData.IdentityColors().Layer; layer && _backgroundPanel)
        _backgroundPanel->SetPrimaryColor(layer->LightColor());
}

void HostOrJoinContinueCard::Init(ILocalizationService* localizationService) {
    HostOrJoinCard::Init(localizationService);
    if (!localizationService) return;
    if (_resetButton)
        _resetButton->SetText(localizationService->GetString(TermsCollection::OnboardingResetButton, true));
    if (_titleText)
        _titleText->SetText(localizationService->GetString(TermsCollection::OnboardingContinueDetails, true));
}

void HostOrJoinContinueCard::SetFranchiseData(const VarnelFranchiseData& franchiseData) {
    HostOrJoinCard::SetFranchiseData(franchiseData);
    if (_titleText) _titleText->SetColor(franchiseData.SubduedTextColor());
}

void HostOrJoinCardHolder::SetContinueState(bool enabled, bool invisible) {
    // Invisible cards are still activated, since ShowCards passes over inactive ones: with enabled
    // and invisible both true, the continue card is active at alpha 0 while join, host and the gap
    // between them are off.
    const float alpha = invisible ? 0.f : 1.f;
    Show(_continueCard, enabled, alpha);
    Show(_joinCard, !enabled, alpha);
    if (_flexMiddle) _flexMiddle->GetSceneObject()->SetActive(!enabled);
    Show(_hostCard, !enabled, alpha);
    _isContinueState = enabled;
}

void HostOrJoinCardHolderHorizontal::SetContinueState(bool enabled, bool invisible) {
    HostOrJoinCardHolder::SetContinueState(enabled, invisible);
    // The base call has just stored the flag that IsContinueState reads, so it must come first.
    if (_defaultStateElements) _defaultStateElements->SetActive(!IsContinueState());
    if (_continueStateParent) _continueStateParent->SetActive(IsContinueState());
}

Routine HostOrJoinCardHolder::ShowCards() {
    std::vector<Handle<HostOrJoinCardSlideInAnimation>> cards;
    for (const HostOrJoinCard* card : {_joinCard.Get(), _hostCard.Get(), static_cast<HostOrJoinCard*>(_continueCard)})
        if (card && card->GetSceneObject()->ActiveInHierarchy())
            if (auto* slide = card->GetSceneObject()->GetComponent<HostOrJoinCardSlideInAnimation>())
                cards.emplace_back(slide);
    // Blanking comes before the first slide, or the host card could stand in view while the join
    // card is still moving.
    for (const auto& card : cards)
        if (auto* group = card->GetSceneObject()->GetComponent<CanvasGroup>()) group->SetAlpha(0);
    for (const auto& card : cards) {
        if (!card) continue;
        card->GetSceneObject()->SetActive(true);
        // Shared with the callback by value, so the flag stays valid even if the slide completes
        // after this routine is gone.
        auto done = std::make_shared<bool>(false);
        card->AnimateVertical([done] { *done = true; });
        // A card destroyed on the way never completes its slide; the entrance goes on without it.
        while (!*done && card) co_await Engine::EndOfFrame();
    }
}

void HostOrJoinCardSlideInAnimation::AnimateVertical(Action<> onComplete) {
    Animate(Vector2::Up, std::move(onComplete));
}

void HostOrJoinCardSlideInAnimation::AnimateHorizontal(Action<> onComplete) {
    Animate(Vector2::Right, std::move(onComplete));
}

void HostOrJoinCardSlideInAnimation::Animate(Vector2 direction, Action<> onComplete) {
    auto* group = GetSceneObject()->GetOrAddComponent<CanvasGroup>();
    group->SetAlpha(0);
    // A second call replaces a running slide; two tweens would fight over the same alpha and
    // offsets.
    std::exchange(_tween, nullptr).Kill();
    _tween = Tweens::Value(this, 0.f, 1.f, _duration, [this, group, direction](float value) {
                 // The offset shrinks as the value grows: with _delta 8 it is 8 units at 0, 6 at
                 // 0.25 and none at 1.
                 const Vector2 offset = direction * (_delta * (1 - Math::Clamp01(value)));
                 if (_offsetRect) _offsetRect->SetOffsets(offset, offset);
                 group->SetAlpha(value);
             }).OnComplete(std::move(onComplete));
}

// The tween's callback holds this component and its CanvasGroup as raw pointers, so it must not
// run on after they are destroyed.
void HostOrJoinCardSlideInAnimation::OnDestroy() { std::exchange(_tween, nullptr).Kill(); }

} // namespace QudaPlatform::CoBuilding
