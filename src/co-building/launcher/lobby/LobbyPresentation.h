#pragma once

#include "co-building/launcher/BaseLauncherScreen.h"

namespace QudaPlatform {
class ConfigurableButton;
}

namespace QudaPlatform::CoBuilding {

/// The recommended number of builders of a model, as a small label with an icon.
class RecommendedBuildersTag final : public UiComponent {
public:
    static Ui::Node Template(std::string name = "RecommendedBuildersTag");

    /// "1-4" for 1 and 4.
    void SetBuildersCount(int buildersMin, int buildersRecommended);
    void SetTextColor(Color color);
    void SetLocalizedText(const std::string& text);
    const std::string& Range() const;

private:
    Handle<Text> _buildersText;
    Handle<Text> _buildersNumberText;
    Handle<Image> _buildersImage;
};

/// Where the builders gather until the host starts: who is in, the party code for more, and the host's start button
/// or everyone else's wait. Portrait and landscape hold the same elements under the same names.
class LobbyPresentation final : public BaseLauncherScreenPresentation {
public:
    static Ui::Node Template();

    Event<> StartClicked;
    /// Once after this device has become the host; nothing listens to it.
    Event<> NewHost;

    void SetIsHost(bool isHost);
    bool IsHost() const { return _isHost; }
    void SetBuilderCountToStart(int builderCountToStart);
    int GetPinViewerOrderIndex() const;
    RectTransform* GetPartyViewerRectTransform() const;
    RectTransform* GetAvatarLayoutRectTransform() const { return _avatarLayout; }
    void RefreshLobbyState();
    /// Stores the count only.
    void SetCurrentBuildersCount(int builderCount) { _currentBuildersCount = builderCount; }
    void SetRecommendedBuilders(int recommendedBuilders);

    ConfigurableButton* StartButton() const { return _startButton; }
    ConfigurableButton* WaitButton() const { return _waitButton; }
    const std::string& SubTitle() const;
    RecommendedBuildersTag* Tag() const { return _recommendedBuildersTag; }

    void ToggleLoading(bool loading) override;

protected:
    void UpdateLayout() override;
    void UpdateLocalizations() override;
    void OnUpdate() override;
    LauncherBackgroundOptions GetPhoneBackgroundOptions() override;
    LauncherBackgroundOptions GetTabletBackgroundOptions() override;
    bool ShouldShowFallingBricksEffect() const override { return false; }

private:
    static Ui::Node Layout(std::string name);
    static Ui::Node SheetParts(bool forTablet);

    void RefreshSubTitleText();
    void RefreshStartButton();
    std::string Localized(const char* key) const;

    Handle<ConfigurableButton> _startButton;
    Handle<ConfigurableButton> _waitButton;
    Handle<RectTransform> _avatarLayout;
    Handle<RectTransform> _pinViewerSortOrderObject;
    Handle<LayoutElement> _subTitle;
    Handle<Text> _subTitleText;
    Handle<RecommendedBuildersTag> _recommendedBuildersTag;
    Handle<RectTransform> _portraitLayoutParent;
    Handle<RectTransform> _landscapeLayoutParent;
    int _builderCountToStart = 2;
    bool _isHost = false;
    int _currentBuildersCount = 0;
    bool _showHostPopUp = false;
};

using ILobbyPresentation = LobbyPresentation;

} // namespace QudaPlatform::CoBuilding
