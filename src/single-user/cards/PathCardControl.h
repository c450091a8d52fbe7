#pragma once

#include "content/assets/TextureAsset.h"
#include "services/audio/IAudioManager.h"
#include "single-user/cards/BaseCardControl.h"
#include "single-user/cards/PathCardPresentation.h"
#include "timeline-data/side-data/EnrichmentDataModel.h"

namespace QudaPlatform {

struct PathCardCreateOptions : BaseCardCreateOptions {
    std::string BagMappingText;
    /// Counts only with a story.
    bool ImageFillsContainer = false;
    MekLib::SubBuild* SubBuild = nullptr;
    std::optional<QudaPlatform::StoryData> StoryData;
    /// For the stack, which applies it once the card exists.
    bool IsLocked = false;
};

/// A path's celebration begins.
struct PathCompletedEventArgument : EventArgument {
    PathCompletedEventArgument(int index, std::string pathName, std::string subModelName)
        : Index(index), PathName(std::move(pathName)), SubModelName(std::move(subModelName)) {}

    int Index;
    std::string PathName;
    std::string SubModelName;
};

struct PathResetEventArgument : EventArgument {
    PathResetEventArgument(std::string pathName, std::string subModelName)
        : PathName(std::move(pathName)), SubModelName(std::move(subModelName)) {}

    std::string PathName;
    std::string SubModelName;
};

struct ChooseYourPathPlayVideoEventArgument : EventArgument {
    ChooseYourPathPlayVideoEventArgument(std::string videoUrl, Ref<TextureAsset> coverAsset)
        : VideoUrl(std::move(videoUrl)), CoverAsset(std::move(coverAsset)) {}

    std::string VideoUrl;
    Ref<TextureAsset> CoverAsset;
};

/// A path's story, and its record in the progress store, which it changes in place.
class PathCardAbstraction : public BaseCardAbstraction {
public:
    explicit PathCardAbstraction(const PathCardCreateOptions& options);

    MekLib::SubBuild* const SubBuild;

    std::string GetPresentationName() const override { return "PathElement_" + Options.Name; }
    virtual PathCardTexts GetTexts() const { return _texts; }
    virtual bool GetImageFillsContainer() const { return _imageFillsContainer; }

    /// Empty for a path without a video.
    virtual std::string GetPathVideoAssetBundleURL() const;
    /// From the disk cache only.
    virtual Ref<TextureAsset> GetVideoCoverAsset() const;
    bool HasVideoData() const { return !GetPathVideoAssetBundleURL().empty(); }

    virtual std::string GetPathName() const { return _pathProgress->pathName; }
    virtual float GetProgress() const { return _pathProgress->GetPathProgress(); }
    virtual bool IsPathCompleted() const { return _pathProgress->IsCompleted(); }
    virtual bool GetIsUnlocked() const { return _pathProgress->unlocked; }
    /// Does not save.
    virtual void ResetPathProgress() { _pathProgress->ResetPathProgress(); }
    bool GetHasStartedCompletedAnimation() const { return StartedCompletedAnimation(); }
    bool GetHasFinishedCompletedAnimation() const { return FinishedCompletedAnimation(); }

    // These save.
    void LockProgression() { SaveLock(false); }
    void UnlockProgression() { SaveLock(true); }
    void SaveCompletedAnimation() { SaveFlag(StartedCompletedAnimation(), true); }
    void SaveFinishedCompletedAnimation() { SaveFlag(FinishedCompletedAnimation(), true); }

protected:
    virtual bool& StartedCompletedAnimation() const { return _pathProgress->startedCompletedAnimation; }
    virtual bool& FinishedCompletedAnimation() const { return _pathProgress->finishedCompletedAnimation; }
    virtual void SaveLock(bool unlocked);
    void SaveFlag(bool& flag, bool value);

    /// A card that stands for no single path has one of its own, which is never stored.
    PathProgress _pathProgress;

private:
    const EOAHVideoConfiguration* FindVideo() const;

    PathCardTexts _texts;
    bool _imageFillsContainer;
};

/// The card of one path: it shows its lock and progress, celebrates it once, resets it, and starts it on a tap.
class PathCardControl : public BaseCardControl {
public:
    PathCardControl(PathCardPresentation* presentation, PathCardAbstraction* abstraction, IMediator* parent,
                    IAudioManager* audioManager);

    const Ref<PathCardPresentation> Presentation;
    const Ref<PathCardAbstraction> Abstraction;
    /// After every refresh of the progress, whether or not the card shows a bar.
    Event<PathCardControl*> UpdateProgress;

    MekLib::SubBuild* GetSubBuild() const { return Abstraction->SubBuild; }
    bool HasPathProgress() const { return Abstraction->GetProgress() > 0; }
    bool IsCompleted() const { return Abstraction->IsPathCompleted(); }
    virtual bool IsUnlocked() const { return Abstraction->GetIsUnlocked(); }
    bool StartedPlayCompletedAnimation() const { return Abstraction->GetHasStartedCompletedAnimation(); }

    /// Both bring the record in line too.
    void SetLockedState(bool locked);
    void SetCompletedNoCheckMark();
    /// Whether the celebration has begun now. It plays once for each time that the path is completed.
    bool TriggerConfettiOnPathCompleted();
    void ToggleMainImage(bool show) { Presentation->ToggleMainImage(show); }

    bool HasVideoOption() const { return Abstraction->HasVideoData(); }
    void EnableVideoPlayButton() { Presentation->SetVideoPlayButtonActive(true); }
    void DisableVideoPlayButton() { Presentation->SetVideoPlayButtonActive(false); }

    /// Only a card with progress shows it.
    virtual void ShowResetToggleButton();
    virtual void HideResetToggleButton() { Presentation->SetResetToggleActive(false); }
    bool ResetToggleIsOn() const { return Presentation->ResetToggleIsOn(); }
    virtual void ResetProgress(bool noResetAnimation);
    virtual void ResetProgressAndLock();

protected:
    void Construct() override;
    void CardClicked() override;

    /// A tap outside the reset mode.
    virtual void Choose();
    virtual void OnEnable();
    virtual bool HasProgressBar() const { return true; }
    /// Reports the progress that is about to be lost, if there is any.
    virtual void NotifyProgressReset();
    void ClearAndLock();

private:
    void OnUpdateProgress();
    void RaisePathReset();
    void PlaySound(const char* id) const { _audioManager->PlaySfxForId(id); }

    Ref<IAudioManager> _audioManager;
};

using IPathCardControl = PathCardControl;

} // namespace QudaPlatform
