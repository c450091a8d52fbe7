#pragma once

#include "co-building/launcher/BaseLauncherScreen.h"

namespace QudaPlatform {
class ConfigurableButton;
}

namespace QudaPlatform::CoBuilding {

/// The host's first stop after hosting: a picture and the number of the builders who are in, the party code for the
/// others beneath, and the way on. Portrait and landscape lay the same elements out apart.
class PreLobbyPresentation final : public BaseLauncherScreenPresentation {
public:
    static Ui::Node Template();

    Event<> StartClicked;

    /// A count outside the pictures logs an error; the number still reads true, under the nearest picture.
    void SetBuildersCount(int count);
    int GetPinViewerOrderIndex() const;
    RectTransform* GetPinViewerRectTransform() const { return _pinViewerPanel; }

    int BuildersCount() const { return _buildersCount; }
    const std::string& ShownCount() const;
    const Sprite* ShownPicture() const;
    bool IsPortrait() const { return _isPortrait; }

protected:
    void UpdateLayout() override;
    void OnFirstFrame() override;
    void OnUpdateFranchiseData() override;
    LauncherBackgroundOptions GetPhoneBackgroundOptions() override;
    LauncherBackgroundOptions GetTabletBackgroundOptions() override;
    bool ShouldShowFallingBricksEffect() const override { return false; }

private:
    /// One variant of the screen's elements; both have the same names.
    static Ui::Node Layout(std::string name, bool portrait);
    static Ui::Node SheetParts(bool forTablet);

    void Refresh();

    Handle<ConfigurableButton> _startButton;
    Handle<RectTransform> _portraitLayoutParent;
    Handle<RectTransform> _landscapeLayoutParent;
    Handle<Image> _buildersImage;
    std::vector<Ref<Sprite>> _builderImages;
    Handle<Text> _buildersCountText;
    Handle<RectTransform> _pinViewerPanel;
    Handle<RectTransform> _pinViewerSortOrderObject;
    bool _isPortrait = true;
    int _buildersCount = 0;
    Vector2 _gradientSizeLandscape{0.7f, 1};
    float _gradientEndLandscape = 0.79f;
};

using IPreLobbyPresentation = PreLobbyPresentation;

} // namespace QudaPlatform::CoBuilding
