#pragma once

#include "framework/agents/Presentation.h"
#include "single-user/closing-moment/ClosingMomentHandle.h"
#include "single-user/closing-moment/IHoYMClosingMomentControl.h"

namespace Engine {
class ScrollView;
}

namespace QudaPlatform {

class HoYMClosingMomentAnimatorControl;
class ModelSelectionModelMenuButton;
class StatisticsCard;

/// The cards that the closing moment shows.
struct ClosingMomentCards {
    bool Survey = false;
    bool Video = false;
    std::optional<StatisticsData> Statistics;
    bool SoahVideo = false;
    bool Login = false;
    bool ChoiceSelection = false;
    bool ModelSelection = false;
};

/// A strip of cards that slides in from the right, over a dimmed hub.
class HoYMClosingMomentPresentation final : public Presentation {
public:
    static Ui::Node Template();

    Event<> HoYMHomeButtonClicked, HoYMNPSButtonClicked, HoYMStatisticsButtonClicked, HoYMLoginButtonClicked;
    Event<> HoYMVideoButtonClicked, SoahVideoButtonClicked, ModelSelectionClicked;
    Event<> BackButtonClicked, ShowModelSelectionMenuClicked;
    /// The panel has opened or closed.
    Event<bool> HoYMClosingMomentToggle;
    /// The area of the story choice has a new size.
    Event<> ScrollSizeChanged;

    Handle<ClosingMomentHandle> MenuHandle;

    using Presentation::Hide;
    using Presentation::Show;
    void Show(PanelState panelState);
    void Hide(PanelState panelState);
    void ShowAnimatedNoVideoClosingMoment();
    void HideCompletely();
    void AnimateClose();
    /// Places the handle at the foot of the right edge and shows it, whatever the panel shows, for something to fly
    /// into; gives its rectangle.
    RectTransform* InitializeHandleButtonOnRightSide();

    void SetCards(const ClosingMomentCards& cards);
    void HideNpsCard();
    /// Null leaves the card plain.
    void SetVideoCoverCardImage(Texture* texture);
    void SetSoahVideoCoverCardImage(Texture* texture);
    void AddModelMenuButton(const ModelSelectionColors& colors, const std::vector<ModelSelectionEntryInfo>& entries,
                            const std::optional<ModelSelectionEntryInfo>& highlighted);
    RectTransform* GetChoiceSelectionRectTransform() const { return _choiceSelection; }

private:
    using Self = HoYMClosingMomentPresentation;

    static Ui::Node Pressable(std::string name, Event<> Self::* clicked);
    static Ui::Node Invitation(Ui::Node card, Types::Icon icon, Handle<Text> Self::* text);
    static Ui::Node VideoCard(std::string name, Event<> Self::* clicked, Handle<RawImage> Self::* cover);
    static Ui::Node Cards();

    void OnCreate() override;
    void OnDisable() override { MenuHandle->Disable(); }
    void OnUpdate() override;
    void UpdateLocalizations() override;

    void OnBackClicked(PanelState state);
    void HandleHandlerButtonClicked();
    void Play(const std::string& state);
    void SlideIn(bool top);
    void SlideOut(bool top);
    void MoveStrip(Vector2 position, float duration, Ease ease);
    void UpdateScrollRectSize();
    void AskForFullRate() { TriggerHighRefreshRate(HighRefreshRateType::TwoDimensional); }

    Handle<HoYMClosingMomentAnimatorControl> _animator;
    Handle<RectTransform> _safeArea;
    Handle<ScrollView> _strip;
    Handle<ConfigurableButton> _homeButton, _backButton, _backButtonBottom;
    Handle<SceneObject> _npsCard, _videoCard, _soahVideoCard, _loginCard, _choiceCard;
    Handle<StatisticsCard> _statisticsCard;
    Handle<ModelSelectionModelMenuButton> _modelSelectionButton;
    Handle<RawImage> _videoCover, _soahVideoCover;
    Handle<Text> _surveyText, _loginText, _loginDescription, _statisticsText, _chooseModelText;
    Handle<RectTransform> _choiceSelection;

    PanelState _currentState = PanelState::Top;
    /// Against a second press while the panel moves.
    bool _backButtonClicked = false;
    bool _handlerButtonClicked = false;
    /// It holds the model menu.
    bool _leadsToOtherModels = false;
    Vector2 _previousChoiceSize;
    Tween _slide;
};

} // namespace QudaPlatform
