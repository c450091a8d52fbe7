#pragma once

#include "co-building/launcher/BaseLauncherScreen.h"
#include "co-building/launcher/build-selector/SubModelCardView.h"

namespace QudaPlatform::CoBuilding {

class BuildSelectorConfirmButton;

/// The host's choice of what the party builds: a carousel of the product's sub-models under a question, and a
/// confirm button that reads whether the card in focus can be built.
class BuildSelectorPresentation final : public BaseLauncherScreenPresentation {
public:
    static Ui::Node Template();

    /// With the id of the card in focus.
    Event<const std::string&> OnSelectClicked;
    /// After the cards are set; nothing listens to it.
    Event<> CalculatedCardHeight;

    void SetSubModels(const std::vector<SubModelCardData>& subModels);
    void ToggleLoading(bool loading) override;
    void Show(Action<> onComplete) override;
    void ShowImmediate() override;

    SubModelCardView* Carousel() const { return _subModelCardView; }
    BuildSelectorConfirmButton* ConfirmButton() const { return _confirmButton; }

protected:
    void OnFirstFrame() override;
    /// The covers are what the host looks at here.
    bool ShouldShowFallingBricksEffect() const override { return false; }
    void OnUpdateFranchiseData() override;
    void UpdateLocalizations() override;

private:
    void OnFocusedCardChanged(SubModelCard* card);
    void OnConfirmClicked();
    std::string Localized(const std::string& term) const;

    Handle<SubModelCardView> _subModelCardView;
    Handle<BuildSelectorConfirmButton> _confirmButton;
    Handle<RectTransform> _currentView;
    Handle<Text> _title;
};

using IBuildSelectorPresentation = BuildSelectorPresentation;

} // namespace QudaPlatform::CoBuilding
