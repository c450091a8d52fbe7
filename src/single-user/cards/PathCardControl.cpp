/*
 * Connects the card of one path to its saved progress. The abstraction holds the path's texts and
 * a shared progress record that it edits in place; the control turns the presentation's events
 * into sounds, raised events and changes to that record. Progress flows from the record to the bar
 * through OnUpdateProgress, which runs on construction, on enabling and when a reset clip asks for
 * it. Lock and animation flags are saved as they change, but clearing the progress needs a save
 * afterwards.
 */
#include "single-user/cards/PathCardControl.h"

#include "framework/agents/AgentFactory.h"

namespace QudaPlatform {
namespace {

const AgentKind<IPathCardControl, PathCardCreateOptions> KIND([](AgentFactory& factory, auto& request) {
    auto* view = factory.View<PathCardPresentation>(request);
    return Make<PathCardControl>(view, Make<PathCardAbstraction>(request.Options), request.Parent,
                                 factory.AudioManager);
});

} // namespace

PathCardAbstraction::PathCardAbstraction(const PathCardCreateOptions& options)
    : BaseCardAbstraction(options),
      SubBuild(options.SubBuild),
      _texts{.PathName = options.Name, .BagMapping = options.BagMappingText},
      _imageFillsContainer(options.StoryData && options.ImageFillsContainer) {
    if (SubBuild) _pathProgress = options.SkuProgressController->GetPathProgress(options.SubModelInfo, SubBuild);
    // Without a sub-build, or when the controller has no record for it, the card gets a record of
    // its own, so the getters can use _pathProgress without a null check.
    if (!_pathProgress) _pathProgress = std::make_shared<PathProgressSettings>(PathProgressSettings{options.Name});
    if (options.StoryData) {
        _texts.Headline = options.StoryData->Headline.Text;
        _texts.Subtitle = options.StoryData->Subtitle.Text;
    }
}

// Matches the sub-build's persistent id against the story ids. The first match decides, so a
// matching story without a video gives null, as does a missing sub-build, sub-model or enrichment.
const EOAHVideoConfiguration* PathCardAbstraction::FindVideo() const {
    const auto enrichment = SubBuild && Options.SubModelInfo ? Options.SubModelInfo->EnrichmentData() : nullptr;
    if (!enrichment) return nullptr;
    for (const StoryData& story : enrichment->Paths)
        if (story.Uuid == SubBuild->PersistentId) return story.EndOnAHighVideo ? &*story.EndOnAHighVideo : nullptr;
    return nullptr;
}

std::string PathCardAbstraction::GetPathVideoAssetBundleURL() const {
    const EOAHVideoConfiguration* video = FindVideo();
    return video ? video->Url : "";
}

Ref<TextureAsset> PathCardAbstraction::GetVideoCoverAsset() const {
    const EOAHVideoConfiguration* video = FindVideo();
    if (!video) return nullptr;
    const auto cover = Make<TextureAsset>(AssetArgs{.FullUrl = video->CoverImage});
    cover->LoadTextureFromCache(true);
    return cover;
}

void PathCardAbstraction::SaveLock(bool unlocked) {
    // Set before SaveFlag, whose save then stores both flags. Locking clears it too.
    _pathProgress->playedUnlockAnimation = unlocked;
    SaveFlag(_pathProgress->unlocked, unlocked);
}

void PathCardAbstraction::SaveFlag(bool& flag, bool value) {
    // The flag is a reference into the progress record, so it must be assigned before Save writes
    // the record out.
    flag = value;
    Options.SkuProgressController->Save();
}

PathCardControl::PathCardControl(PathCardPresentation* presentation, PathCardAbstraction* abstraction,
                                 IMediator* parent, IAudioManager* audioManager)
    : BaseCardControl(presentation, abstraction, parent),
      Presentation(presentation),
      Abstraction(abstraction),
      _audioManager(audioManager) {}

void PathCardControl::Construct() {
    BaseCardControl::Construct();
    Presentation->ComponentEnabled += Bind(this, &PathCardControl::OnEnable);
    Presentation->ComponentEnabled += Bind(this, &PathCardControl::OnUpdateProgress);
    Presentation->UpdatePathProgress += Bind(this, &PathCardControl::OnUpdateProgress);
    Presentation->CompleteAnimationFinished += Bind(this, [this] { Abstraction->SaveFinishedCompletedAnimation(); });
    Presentation->CompletePathPlaySound += Bind(this, [this] { PlaySound("id_path_complete"); });
    Presentation->ResetToggleValue += Bind(this, [this](bool isOn) {
        PlaySound(isOn ? "id_reset_toggle_on" : "id_reset_toggle_off");
        Raise(PathCardResetToggledEventArgument{});
    });
    Presentation->PlayVideoButtonClicked += Bind(this, [this] {
        Raise(ChooseYourPathPlayVideoEventArgument(Abstraction->GetPathVideoAssetBundleURL(),
                                                   Abstraction->GetVideoCoverAsset()));
    });

    // The bindings above miss an enabling that came before them, so both handlers also run once by
    // hand.
    OnEnable();
    Presentation->PathCardInit(Abstraction->GetImageFillsContainer(), Abstraction->GetTexts(),
                               Abstraction->GetPresentationName());
    Presentation->SetButtonName("PathCard " + GetName());
    if (HasVideoOption()) EnableVideoPlayButton();
    OnUpdateProgress();
}

void PathCardControl::OnEnable() {
    // A completed path whose celebration has not started keeps its present look, which leaves the
    // checkmark to TriggerConfettiOnPathCompleted.
    if (IsCompleted() && StartedPlayCompletedAnimation()) Presentation->OnEnableCallback();
}

void PathCardControl::OnUpdateProgress() {
    // A value of 0 hides the bar altogether, which is how a card without a bar is drawn.
    Presentation->OnUpdateProgressCallback(HasProgressBar() ? Abstraction->GetProgress() : 0);
    UpdateProgress(this);
}

void PathCardControl::SetLockedState(bool locked) {
    // The record is written only if it differs, which spares a save. The presentation is told
    // either way, since it starts out open: a new card whose record is already locked saves
    // nothing but still has to show the padlock.
    if (locked && Abstraction->GetIsUnlocked()) Abstraction->LockProgression();
    if (!locked && !Abstraction->GetIsUnlocked()) Abstraction->UnlockProgression();
    Presentation->SetLockedState(locked);
}

void PathCardControl::SetCompletedNoCheckMark() {
    if (!Abstraction->GetIsUnlocked()) Abstraction->UnlockProgression();
    Presentation->SetCompletedNoCheckMark();
}

bool PathCardControl::TriggerConfettiOnPathCompleted() {
    // A second call ends here. It also marks the celebration as finished, in case the clip never
    // reached its end, as happens when the card was inactive.
    if (StartedPlayCompletedAnimation()) {
        if (!Abstraction->GetHasFinishedCompletedAnimation()) Abstraction->SaveFinishedCompletedAnimation();
        return false;
    }
    if (!IsCompleted()) return false;
    Raise(
        PathCompletedEventArgument(GetCardIndex(), Abstraction->GetPathName(), Abstraction->Options.GetSubModelName()));
    Abstraction->SaveCompletedAnimation();
    Presentation->DoCompletedWithConfetti();
    return true;
}

void PathCardControl::CardClicked() {
    PlaySound("id_path_card_click");
    if (Presentation->IsResetToggleActiveAndEnabled())
        Presentation->ToggleReset();
    else
        Choose();
}

void PathCardControl::Choose() {
    SendCardClickedNotification(GetSubBuild());
    Store().SetLastEnteredSubModel(GetSubModel());
    Store().SetLastEnteredPath(GetSubBuild());
    Store().Save();
}

void PathCardControl::ShowResetToggleButton() {
    if (HasPathProgress()) Presentation->SetResetToggleActive(true);
}

void PathCardControl::ResetProgress(bool noResetAnimation) {
    // Must come first, since it looks at the progress that ResetPathProgress clears.
    NotifyProgressReset();
    Presentation->ResetProgress(noResetAnimation);
    Abstraction->ResetPathProgress();
    Store().Save();
}

void PathCardControl::ResetProgressAndLock() {
    ClearAndLock();
    RaisePathReset();
}

void PathCardControl::ClearAndLock() {
    // IsCompleted has to be read before the reset. LockProgression comes last and saves, so the
    // cleared progress is stored with it.
    Presentation->ResetProgressAndLock(IsCompleted());
    Abstraction->ResetPathProgress();
    Abstraction->LockProgression();
}

void PathCardControl::NotifyProgressReset() {
    if (HasPathProgress()) RaisePathReset();
}

void PathCardControl::RaisePathReset() {
    Raise(PathResetEventArgument(Abstraction->GetPathName(), Abstraction->Options.GetSubModelName()));
}

} // namespace QudaPlatform
