// What the card stack does with progress: its locks, its celebrations and its resets.

#include "agents/popups/IPopupManagerControl.h"
#include "engine/async/Wait.h"
#include "framework/logging/DivavEVELogCategories.h"
#include "framework/logging/TavoLogger.h"
#include "single-user/choose-your-path/ChooseYourPathCardStackControl.h"
#include "single-user/tracking/VanillaTrackingEventFactory.h"

namespace QudaPlatform {
namespace {

// The pause after each celebration, unlock and collapse, so that the player sees them one by one.
constexpr auto TIME_BETWEEN_PATH_EVENTS = 1s;
// Counted from the start of CheckStateChanges, so the initial delay and any celebrations or
// unlocks before the collapse use it up.
constexpr auto MINIMUM_TIME_BEFORE_MODULAR_CARD_COLLAPSE = 2s;

/// Only a completed card has a look to animate away.
void ResetKeepingLock(PathCardControl& card) { card.ResetProgress(!card.IsCompleted()); }

} // namespace

// The comparisons are approximate because completion is a float, and a sum of shares may miss 0 or
// 1 by a rounding error. A value of 0.5 is in progress.
ProgressType ChooseYourPathCardStackControl::GetSkuProgressType() const {
    const float completion = Store().GetPathCompletionPercentage();
    if (Math::Approximately(completion, 0)) return ProgressType::NoProgress;
    return Math::Approximately(completion, 1) ? ProgressType::CompletedProgress : ProgressType::InProgress;
}

// A path without a stored record counts as 0. Shares of 1 and 0 match neither test, so one
// finished path out of two is in progress.
ProgressType ChooseYourPathCardStackControl::GetSubmodelProgressType(const SubModelInfo* subModelInfo) const {
    const auto shares = Map(Store().GetPathProgresses(subModelInfo, PathsOf(*subModelInfo)),
                            [](const PathProgress& path) { return path ? path->GetPathProgress() : 0.0f; });
    const auto allAre = [&](float value) {
        // all_of is true for an empty range, so without this check a sub-model with no paths would
        // report no progress. With it, such a sub-model falls through both tests and reports in
        // progress.
        return !shares.empty() &&
               std::ranges::all_of(shares, [=](float share) { return Math::Approximately(share, value); });
    };
    if (allAre(0)) return ProgressType::NoProgress;
    return allAre(1) ? ProgressType::CompletedProgress : ProgressType::InProgress;
}

// Brings every card in line with the dependency scheme, starting from the state the card shows
// now. Show calls this only when the scheme has dependencies, and before CheckStateChanges starts.
void ChooseYourPathCardStackControl::UpdatePathsStateAccordingToDependency() {
    for (PathCardControl* card : _cards) {
        SubModelInfo* subModel = card->GetSubModel();
        const MekLib::SubBuild* path = card->GetSubBuild();
        if (!card->IsUnlocked()) {
            // A card that is still locked by the scheme also loses its progress. One whose lock
            // has been lifted since merely opens.
            Locks().IsLocked(subModel, path) ? card->ResetProgressAndLock() : card->SetLockedState(false);
        } else if (card->IsCompleted()) {
            if (!Locks().GetSuccessors(subModel, path).empty()) card->SetLockedState(false);
        } else if (Locks().GetPredecessors(subModel, path).empty() || Locks().WasChosen(subModel, path)) {
            // A path that depends on nothing, or that was chosen, stays open for building. An
            // open, unfinished path that fails both tests is shown as completed without a check
            // mark.
            card->SetLockedState(false);
        } else {
            card->SetCompletedNoCheckMark();
        }
    }
}

// Runs the follow-up to showing the stack as one sequence: celebrate, unlock, collapse, then
// scroll to the survey. Each step is awaited before the next, so their scrolling does not compete.
// Cancelling the token, which OnDispose does, ends the sequence at its current wait.
Task<> ChooseYourPathCardStackControl::CheckStateChanges(Seconds initialDelay, CancellationToken token) {
    // Taken before the first delay, so that waiting here counts towards the time before modular
    // cards collapse.
    const double startTime = Time::Real();
    TryAddNps();
    co_await Delay(initialDelay, token);
    co_await CelebrateCompletedCards(token);
    if (_useLinearProgression) co_await UnlockNextCards(token);
    co_await CollapseModularCards(startTime, token);

    // The flag is set only when a survey card exists, because the left side is tested first. A
    // survey that appears in a later run therefore still gets its one scroll. DisposeNps clears
    // the flag again.
    if (!_npsCardControl || std::exchange(_hasAnimatedToNps, true)) co_return;
    RectTransform* survey = _npsCardControl->GetPresentationRect();
    if (!Presentation->CardIsFullyVisible(survey, true)) Presentation->GoToCard(survey);
}

// Not a coroutine: it checks the card and starts the scroll during the call, so the reference need
// not outlive it. The returned task covers only the scrolling.
Task<> ChooseYourPathCardStackControl::BringIntoView(const BaseCardControl& card) {
    if (card.IsDisposed() || Presentation->CardIsFullyVisible(card.GetPresentationRect())) return {};
    return Presentation->GoToCard(card.GetPresentationRect()).Finished();
}

// The row may be rebuilt during any wait, so these hold on to their cards and pass over those that have gone.

Task<> ChooseYourPathCardStackControl::CelebrateCompletedCards(CancellationToken token) {
    // Chosen once, before the first wait, so a card completed during the celebrations is left for
    // the next run. Cards whose animation has already started are passed over, which keeps a
    // second Show from repeating it.
    const auto due = Filter(_cards, [](const Ref<PathCardControl>& card) {
        return !card.As<ModularPathCardControl>() && card->IsCompleted() && !card->StartedPlayCompletedAnimation();
    });
    for (const Ref<PathCardControl>& card : due) {
        co_await BringIntoView(*card).WithCancellation(token);
        // Tested again after the scroll, because the row may have been rebuilt meanwhile. Skipping
        // here also skips the pause.
        if (card->IsDisposed()) continue;
        TavoLogger::LogInfo(DivavEVELogCategories::Generic, "Completing card {0}", IndexOf(_cards, card));
        card->TriggerConfettiOnPathCompleted();
        co_await Delay(TIME_BETWEEN_PATH_EVENTS, token);
    }
}

Task<> ChooseYourPathCardStackControl::UnlockNextCards(CancellationToken token) {
    // A copy of the row, because a Refresh during a wait empties _cards and would invalidate a
    // loop over it.
    const auto cards = _cards;
    for (size_t index = 0; index < cards.size(); ++index) {
        PathCardControl& card = *cards[index];
        // The first card needs no predecessor, and any other needs the one before it completed.
        // With a completed card followed by two locked, unfinished ones, only the second opens:
        // the third looks at the second, which is now open but not completed.
        if (card.IsDisposed() || card.IsUnlocked() || (index > 0 && !cards[index - 1]->IsCompleted())) continue;
        co_await BringIntoView(card).WithCancellation(token);
        if (!card.IsDisposed()) card.SetLockedState(false);
        co_await Delay(TIME_BETWEEN_PATH_EVENTS, token);
    }
}

Task<> ChooseYourPathCardStackControl::CollapseModularCards(double startTime, CancellationToken token) {
    const auto cards = _cards;
    for (const Ref<PathCardControl>& card : cards) {
        auto* modular = card.As<ModularPathCardControl>();
        if (!modular || !modular->GetIsExpanded()) continue;
        const auto remaining = std::chrono::floor<std::chrono::seconds>(MINIMUM_TIME_BEFORE_MODULAR_CARD_COLLAPSE -
                                                                        Seconds(Time::Real() - startTime));
        if (remaining > 0s) co_await Delay(remaining, token);
        if (!modular->IsDisposed()) modular->CollapseCards(false);
        co_await Delay(TIME_BETWEEN_PATH_EVENTS, token);
    }
}

void ChooseYourPathCardStackControl::SetResetModeEnabled(bool enabled) {
    // While this is set, Notify passes card taps on without opening a path or a sub-model.
    _isResetting = enabled;
    for (PathCardControl* card : _cards) {
        enabled ? card->ShowResetToggleButton() : card->HideResetToggleButton();
        // The condition reads as (!enabled && HasVideoOption()). Video buttons are thus off for
        // every card in reset mode, and outside it for cards without a video.
        !enabled && card->HasVideoOption() ? card->EnableVideoPlayButton() : card->DisableVideoPlayButton();
    }
}

// Only asks for confirmation. Nothing is reset until the popup's primary button calls
// OnResetAllConfirmed.
void ChooseYourPathCardStackControl::ResetProgressForAll() {
    Options().AudioManager->PlaySfxForId("id_cyp_reset");
    Raise(PopupEventArgument(
        {.PopupName = "CYPResetProgress",
         .OnPrimaryButtonClicked = Bind(this, &ChooseYourPathCardStackControl::OnResetAllConfirmed)}));
}

// Forgets where the player was, then resets the cards by whichever scheme is in force.
// Dependencies take precedence over linear progression, and without either no card gets locked.
void ChooseYourPathCardStackControl::OnResetAllConfirmed() {
    Store().SetLastEnteredPath(nullptr);
    Store().SetLastEnteredSubModel(nullptr);
    Store().Save();

    for (PathCardControl* card : _cards) {
        if (Locks().HasDependencies()) {
            const bool isFirst = Locks().GetPredecessors(card->GetSubModel(), card->GetSubBuild()).empty();
            // Paths with no predecessors are the entry points, so they keep their lock state.
            // Every other path is locked again, as the ones it depends on have just been reset.
            isFirst ? ResetKeepingLock(*card) : card->ResetProgressAndLock();
        } else if (_useLinearProgression && card != _cards.front()) {
            // In linear progression the first card skips this branch and falls to the next one, so
            // it stays available. Later cards are locked whether or not they have progress, and
            // those with progress lose it as well.
            card->HasPathProgress() ? card->ResetProgressAndLock() : card->SetLockedState(true);
        } else if (card->HasPathProgress()) {
            ResetKeepingLock(*card);
        }
    }
    if (_currentSubModel)
        Raise(VanillaTrackingEventFactory::TrackCustomResetModelProgression(Options().SkuInfo->Id,
                                                                            _currentSubModel->Name));
    Raise(ChooseYourPathStackProgressResetEventArgument{});

    // Expects at least one card, since at throws on an empty row.
    RectTransform* first = _cards.at(0)->GetPresentationRect();
    if (!Presentation->CardIsFullyVisible(first))
        Presentation->GoToCard(first, Bind(this, &ChooseYourPathCardStackControl::DisposeNpsUnlessDue));
}

// Resets the ticked cards that have progress. Without linear progression each is reset by itself,
// along with its successors. With it, only the lowest ticked index matters, because everything
// after that card must be locked anyway.
void ChooseYourPathCardStackControl::ResetProgressForSelected() {
    Options().AudioManager->PlaySfxForId("id_cyp_reset");
    std::optional<int> firstSelected;
    for (PathCardControl* card : _cards) {
        if (!card->HasPathProgress() || !card->ResetToggleIsOn()) continue;
        // For the first match value_or supplies the card's own index, so the minimum starts there.
        // Ticked cards 3 and 1 end with 1.
        firstSelected = Math::Min(firstSelected.value_or(card->GetCardIndex()), card->GetCardIndex());
        if (!_useLinearProgression) ResetPathCardProgress(*card);
    }
    if (firstSelected) {
        if (_useLinearProgression) ResetLinearlyFrom(*firstSelected);
        BringIntoView(*_cards.at(*firstSelected)).Forget();
    }
    Raise(ChooseYourPathStackProgressResetEventArgument{});
    DisposeNpsUnlessDue();
}

// Uses the same test as ResetProgressForSelected, so it is true exactly when that call would find
// a card to reset.
bool ChooseYourPathCardStackControl::HasSelectedForReset() const {
    return std::ranges::any_of(
        _cards, [](const PathCardControl* card) { return card->HasPathProgress() && card->ResetToggleIsOn(); });
}

void ChooseYourPathCardStackControl::ResetPathCardProgress(PathCardControl& card) {
    const LastEntered last = Store().GetLastEnteredSubModelAndPath();
    const MekLib::SubBuild* path = card.GetSubBuild();
    // Paths are matched by persistent id when the stored entry has one, and by name otherwise.
    // Clearing the entry keeps the store from pointing at a path that has just been reset.
    if (last.SubBuildId.empty() ? card.GetName() == last.SubBuildName : path && path->PersistentId == last.SubBuildId)
        Store().SetLastEnteredPath(nullptr);
    ResetKeepingLock(card);

    // The successors lose their progress and lock, as the path they depend on is no longer built.
    // Names without a card in the current row are skipped.
    for (const std::string& name : Locks().GetSuccessors(card.GetSubModel(), path)) {
        const auto successor = std::ranges::find(_cards, name, &PathCardControl::GetName);
        if (successor != _cards.end()) (*successor)->ResetProgressAndLock();
    }
}

// Leaves the cards before firstIndex alone. With four cards and index 1, card 0 is untouched, card
// 1 is reset with its lock kept, and cards 2 and 3 are locked.
void ChooseYourPathCardStackControl::ResetLinearlyFrom(int firstIndex) {
    ResetKeepingLock(*_cards.at(firstIndex));
    for (PathCardControl* card : _cards | std::views::drop(firstIndex + 1))
        card->HasPathProgress() ? card->ResetProgressAndLock() : card->SetLockedState(true);
}

void ChooseYourPathCardStackControl::DisposeNpsUnlessDue() {
    if (!CanAddNps()) DisposeNps();
}

} // namespace QudaPlatform
