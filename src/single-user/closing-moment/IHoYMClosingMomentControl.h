#pragma once

#include "framework/agents/IControl.h"
#include "single-user/statistics/IStatisticsControl.h"
#include "single-user/vocabulary/ModelSelectionEntryInfo.h"
#include "timeline/playback/InputLocker.h"

namespace Engine {
class RectTransform;
}

namespace QudaPlatform {

class IChoiceData;
class NetPromoterScoreController;
class PlatformAppSettingsController;
class SkuProgressController;
class TextureAsset;
struct LoginResult;

enum class PanelState {
    /// As it first opens: the cards raised above the home and back buttons.
    Top,
    /// As it reopens from its handle.
    Bottom,
    /// Only the handle shows.
    Collapsed,
};

/// Each card appears when what it needs is given here.
struct CreateHoYMClosingMomentOptions {
    Handle<QudaPlatform::FranchiseManager> FranchiseManager;
    Handle<PlatformAppSettingsController> PlatformAppSettings;
    Handle<NetPromoterScoreController> NpsConfiguration;
    Handle<QudaPlatform::SkuProgressController> SkuProgressController;
    bool HasStatisticsEnabled = false;
    bool IsLoginRequired = false;
    bool IsSubModelCompleted = false;
    std::shared_ptr<IChoiceData> ChoiceSelectionData;
    /// Asked whenever the statistics card is filled.
    Callback<QudaPlatform::StatisticsData()> StatisticsData;
    std::string VideoUrl;
    Ref<TextureAsset> CoverTexture;
    std::string SoahVideoUrl;
    Ref<TextureAsset> SoahVideoCoverAsset;
    std::optional<std::vector<ModelSelectionEntryInfo>> ModelSelectionEntryInfos;
    std::optional<ModelSelectionEntryInfo> SelectedModelSelectionEntryInfo;

    /// Whether both would give the same panel; the figures and the covers do not count.
    bool operator==(const CreateHoYMClosingMomentOptions& other) const;
};

struct HoYMHomeClickedArgument : EventArgument {};
struct StatisticsClickedArgument : EventArgument {};
struct LoginClickedEventArgument : EventArgument {};
struct ModelSelectionClickedEventArgument : EventArgument {};

struct HoYMClosingMomentToggleArgument : EventArgument {
    explicit HoYMClosingMomentToggleArgument(bool opened) : Opened(opened) {}

    bool Opened;
};

/// The hub's strip of cards that marks a finished model and offers what comes next, and the handle that reopens it.
class IHoYMClosingMomentControl : public virtual IControl, public virtual IInputLockable {
public:
    virtual void Show(PanelState panelState) = 0;
    virtual void Hide(PanelState panelState) = 0;
    virtual void ShowAnimatedNoVideoClosingMoment() = 0;
    virtual void HideCompletely() = 0;
    /// Switches the whole view on or off.
    virtual void Toggle(bool isOn) = 0;
    virtual void PlayVideo() = 0;

    /// The start-on-a-high card alone is not worth a panel.
    virtual bool HasAnyCards() = 0;
    /// The cards follow at the next showing.
    virtual void UpdateSubModelCompletion(bool isSubModelCompleted) = 0;
    virtual void HandleLoginResult(const LoginResult& loginResult) = 0;

    // The handle.
    virtual RectTransform* InitializeHandleButtonOnRightSide() = 0;
    /// A fade that has nothing to do does not call back.
    virtual void SetModelMenuButtonVisibility(bool visibility, bool immediate, Action<> onComplete = {}) = 0;
    virtual void PlayModelSelectionAnimation(bool visibility, bool immediate, Action<> onComplete = {}) = 0;
    virtual void PlayModelSelectionOnlyUpAnimation(bool visibility, bool immediate, Action<> onComplete = {}) = 0;
    virtual void PlayModelSelectionFlashAnimation(float duration, Action<> onComplete = {}) = 0;
};

} // namespace QudaPlatform
