/*
 * Builds a screen around a card stack by creating its settings panel, top bar, stack and video
 * player as child agents, then steers them from the events that arrive in Notify. The abstraction
 * keeps the creation options and computes answers from them, while the control holds the children
 * and a little state of its own: the interaction mode, a count of background taps and whether a
 * reset is on offer. Mode changes pass through SetInteractionMode, so that the stack and the top
 * bar switch together. Construct has to run before events are handled, since the handlers count on
 * its children, whereas the element list and the building stats are made on demand and disposed of
 * on closing.
 */
#include "agents/element-list/IElementListControl.h"
#include "agents/loading-screen/ILoadingScreenControl.h"
#include "agents/settings-panel/ISettingsPanelControl.h"
#include "agents/top-panel/ITopPanelControl.h"
#include "agents/touch-tracking/ITrackingTouchEventsControl.h"
#include "content/assets/AudioAsset.h"
#include "directing/contracts/IVideoPlayerControl.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"
#include "engine/graphics/Sprite.h"
#include "framework/agents/AgentFactory.h"
#include "rendering/cameras/PlatformMainCamera.h"
#include "services/events/PlatformDebugRequests.h"
#include "services/events/PlatformEvents.h"
#include "services/localization/LocalizationService.h"
#include "services/theming/FranchiseManager.h"
#include "single-user/cards/BuildingStatsCardControl.h"
#include "single-user/cards/PathCardControl.h"
#include "single-user/choose-your-path/ChooseYourPathPresentation.h"
#include "single-user/choose-your-path/IBuildingStatsControl.h"
#include "single-user/choose-your-path/IChooseYourPathCardStackControl.h"
#include "single-user/choose-your-path/IFakeDoorTestControl.h"
#include "single-user/progress/SkuProgressController.h"
#include "snapshots/ImageService.h"
#include "timeline/explosions/IExplosionsManager.h"

namespace QudaPlatform {
namespace {

constexpr int FAKE_DOOR_SORT_ORDER = 1000;
constexpr float MUSIC_FADE_IN = 2.5f;
// One length for both directions: down when the parental gate opens and up when it closes.
constexpr float PARENTAL_GATE_FADE = 1;
constexpr float ELEMENT_LIST_CAMERA_ANGLE = 31;
// Serves as the button's name and Id when the bar is built, and as the key by which
// OfferResetOfSelected finds it again, so the two places have to agree.
constexpr auto RESET_SELECTED = "CYPResetSelectedProgressButton";

// While Resetting, the top bar carries the two reset buttons, card clicks are dropped, and the
// back button or a background tap leaves the mode instead of doing its usual work.
enum class ChooseYourPathInteractionMode { Default, Resetting };

/// The screen's options, and what follows from them.
class ChooseYourPathAbstraction final : public Abstraction {
public:
    // The localization service comes from the agent factory and replaces whatever the caller had
    // put in the options. This happens before the control exists, so the options it hands on to
    // the card stack already carry the service.
    ChooseYourPathAbstraction(CreateChooseYourPathOptions options, ILocalizationService* localization)
        : Options(std::move(options)) {
        Options.LocalizationService = localization;
    }

    CreateChooseYourPathOptions Options;

    // Two sub-models give SubModel, one or none gives Single. OnBackClicked relies on this to tell
    // whether there is a list of sub-models to go back to.
    ChooseYourPathCardStackMode GetStackMode() const {
        return Options.SubModelInfos.size() > 1 ? ChooseYourPathCardStackMode::SubModel
                                                : ChooseYourPathCardStackMode::Single;
    }

    /// Null when the first asset of that name is of another kind.
    template <class T>
    T* FindEnrichmentAsset(const std::string& wanted) const {
        // The first asset of the wanted name ends the search, even when the cast then yields null:
        // a later one with the same name is not looked at. An empty wanted name matches nothing.
        for (const auto& [name, asset] : Options.EnrichmentAssets)
            if (!wanted.empty() && name == wanted) return asset.template As<T>();
        return nullptr;
    }

    /// Those of the first sub-model, for null.
    std::vector<Ref<TimelineContext>> GetTimelineContexts(SubModelInfo* subModel) const {
        // A given sub-model must be a key of this map, and for null the map must have at least one
        // entry, since the first one is taken.
        const BuildingInstructionInfoMap& infos = Options.SubModelToBuildingInstructionInfos;
        std::vector<Ref<TimelineContext>> contexts;
        // One sub-model can have several instructions, and their contexts are joined in the order
        // of the instructions.
        for (const BuildingInstructionInfo* info : subModel ? infos.at(subModel) : infos.front().second)
            Append(contexts, info->TimelineContexts);
        return contexts;
    }

    /// Those of its largest sub-model: the others are built from the same bricks.
    int GetNumberOfBricksInSku() const {
        // A sub-model with 10 loose bricks, numbered bags of 50 and 60 and no colour-sorted ones
        // counts 120. Next to another of 90 the result is 120, not 210. Without sub-models it is
        // 0.
        int most = 0;
        for (SubModelInfo* subModel : Options.SkuInfo->SubModels) {
            // A sub-model without a building experience is not skipped here: Require insists on
            // one.
            const MekLib::BagStructure& bags = Require(subModel->BuildingExperience()).Bags;
            int count = Count(bags.Loose.Bricks);
            for (const MekLib::Bag& bag : bags.Numbered) count += Count(bag.Bricks);
            for (const MekLib::Bag& bag : bags.ColorSorted) count += Count(bag.Bricks);
            most = Math::Max(most, count);
        }
        return most;
    }

    /// For null, in the completed sub-model that was built last.
    float GetTimeSpentInSubModel(const SubModelInfo* current) const {
        const ISkuProgressController& store = *Options.SkuProgressController;
        if (current) return store.GetTimeSpentInSubModel(current);
        // Starting at the epoch lets the first completed sub-model win whatever its date, and
        // leaves the time at 0 when none is completed.
        DateTime latest = DateTime::UnixEpoch();
        float timeSpent = 0;
        for (const SubModelInfo* subModel : Options.SkuInfo->SubModels) {
            // With A completed on day 3 after 40 units of time, B completed on day 5 after 25, and
            // C active on day 7 but unfinished, the result is 25. On equal dates the later one in
            // the list wins, because only a strictly older one is skipped.
            if (!store.IsSubModelCompleted(subModel) || store.GetLastActivityInSubModel(subModel) < latest) continue;
            latest = store.GetLastActivityInSubModel(subModel);
            timeSpent = store.GetTimeSpentInSubModel(subModel);
        }
        return timeSpent;
    }
};

/// Surrounds the card stack with its top bar, settings, videos, element list, music and confetti.
class ChooseYourPathControl final : public Control<ChooseYourPathPresentation, ChooseYourPathAbstraction>,
                                    public virtual IChooseYourPathControl {
public:
    using Control::Control;

    void Show(Action<> onComplete) override {
        // Background taps are counted afresh for each showing.
        _touchCountBackground = 0;
        // The path just left may have been begun, or a path's progress deleted meanwhile.
        if (_interactionMode == InteractionMode::Default && HasBegunAnyPath() != _offersReset) RefreshTopPanel();
        Raise(SetScreenRefreshEventArgument(ScreenRefreshRate::Full));
        Presentation->ShowImmediate();
        // The view itself appears at once. The callback goes to the card stack, which thus decides
        // when the showing is complete.
        _cardStack->Show(std::move(onComplete));
    }

    void Hide(Action<> onComplete) override {
        // A card click switches that card's image off. It is switched on again here, so that the
        // card is whole when the screen comes back.
        SetLastSelectedPathImageEnabled(true);
        // The view takes its confetti with it.
        _topPanel->HoldBackKey(false);
        Presentation->Hide(std::move(onComplete));
    }

    // Both immediate variants run the ordinary ones, so nothing here promises that onComplete has
    // been called by the time they return.
    void ShowImmediate(Action<> onComplete) override { Show(std::move(onComplete)); }
    void HideImmediate(Action<> onComplete) override { Hide(std::move(onComplete)); }
    void Refresh() override { _cardStack->Refresh(); }
    // Null unless the element list is open or still on its way out.
    IElementListControl* GetElementListControl() const override { return _elementList; }

    void SetLastSelectedPathImageEnabled(bool enabled) override {
        _cardStack->SetCardImageEnabled(_cardStack->GetLastSelectedCardIndex(), enabled);
    }

    // An event is acted on here first and then passed to the base, which therefore sees the state
    // already changed. The one exception is a card click while resetting.
    void Notify(EventArgument& event) override {
        if (event.Is<CardClickedEventArgument>()) {
            // The click ends here: the card keeps its image, no taps are reported and the base
            // does not hear of it.
            if (_interactionMode == InteractionMode::Resetting) return;
            SetLastSelectedPathImageEnabled(false);
            NotifyTouchTracking();
        } else if (const auto* video = event.As<ChooseYourPathPlayVideoEventArgument>()) {
            PlayVideo(video->VideoUrl, video->CoverAsset);
        } else if (event.Is<VideoClosedEventArgument>()) {
            _videoPlayer->Stop();
            _videoPlayer->Hide();
        } else if (event.Is<PathCardResetToggledEventArgument>()) {
            OfferResetOfSelected();
        } else if (event.Is<ChooseYourPathStackProgressResetEventArgument>()) {
            // Leaving the mode rebuilds the top bar, which looks at the progress again: if nothing
            // begun is left, the button that starts a reset is gone as well.
            SetInteractionMode(InteractionMode::Default);
        } else if (const auto* enrichment = event.As<ChooseYourPathEnrichmentDataEventArgument>()) {
            SetBackgroundAudioFromEnrichment(enrichment->Configuration);
            SetBackgroundImageFromEnrichment(enrichment->Configuration);
        } else if (event.Is<HideSettingsPanelEventArgument>()) {
            _settingsPanel->Hide();
        } else if (event.Is<ShowSettingsPanelEventArgument>()) {
            _settingsPanel->Show();
        } else if (const auto* exit = event.As<ElementListExitedEventArgument>()) {
            // An exit that carries an exception counts as a failure, for which the loading screen
            // is taken down too.
            CloseElementList(exit->ExitException != nullptr);
        } else if (const auto* particles = event.As<CardParticleCameraEventArgument>()) {
            SetConfetti(particles->EnableParticleCamera);
        } else if (event.Is<ShowParentalGateEventArgument>()) {
            // The music is faded to silence rather than stopped, so that closing the gate can
            // bring it back by raising the volume.
            FadeMusicTo(0);
        } else if (event.Is<CloseParentalGateEventArgument>()) {
            FadeMusicTo(1);
        } else if (event.Is<BuildingStatsCloseEvent>()) {
            DisposeChild(_buildingStatsControl);
        } else if (event.Is<BuildingStatsShowEvent>()) {
            CreateBuildingStatsAgent();
        }
        Control::Notify(event);
    }

private:
    using InteractionMode = ChooseYourPathInteractionMode;
    using Feature = ISettingsPanelControl::Feature;

    const CreateChooseYourPathOptions& Options() const { return Abstraction->Options; }
    FranchiseData& Theme() const { return Require(Options().FranchiseManager->CurrentFranchiseData()); }

    std::string CurrentSubModelName() const {
        const SubModelInfo* subModel = _cardStack->GetCurrentSubModel();
        return subModel ? subModel->Name : "";
    }

    // The order of creation matters. The settings panel comes before the top bar, which takes its
    // sort order from it, and RefreshTopPanel comes last, since it asks the fake door test for its
    // button and fills the top bar.
    void Construct() override {
        Control::Construct();
        Presentation->BackgroundTap += Bind(this, &ChooseYourPathControl::OnPresentationBackgroundTap);
        ApplyFranchising();

        _fakeDoorTestControl = CreateChild<IFakeDoorTestControl>(
            FakeDoorTestCreateOptions{Options().LanguageLocale, "SpeedBuilding_FakeDoor", Options().SkuInfo->Id},
            SortOrderArgument::Force(FAKE_DOOR_SORT_ORDER), Options().ExperienceRootTransform);
        // The loading screen is optional. Without one, the settings panel is given a null order to
        // stand below.
        const ILoadingScreenControl* loadingScreen = Options().LoadingScreen;
        _settingsPanel = CreateChild<ISettingsPanelControl>(
            CreateSettingsPanelOptions{.SettingsController = Options().PlatformAppSettings,
                                       .FeaturePanelActiveStates = {{Feature::BrickPreview, false},
                                                                    {Feature::Music, true},
                                                                    {Feature::Sfx, true}}},
            SortOrderArgument::Bellow(loadingScreen ? loadingScreen->GetUIPresentationSortOrder() : nullptr));
        _topPanel = CreateChild<ITopPanelControl>(
            CreateTopPanelOptions{}, SortOrderArgument::Bellow(_settingsPanel->GetUIPresentationSortOrder()));
        _cardStack = CreateChild<IChooseYourPathCardStackControl>(
            CreateChooseYourPathCardStackOptions{Options(), Abstraction->GetStackMode()},
            SortOrderArgument::Above(GetUIPresentationSortOrder()), Presentation->GetCardStackHolder());
        CreateVideoPlayer();
        RefreshTopPanel();
    }

    void CreateVideoPlayer() {
        const Ref<PlatformAppSettingsController>& settings = Options().PlatformAppSettings;
        _videoPlayer = CreateChild<IVideoPlayerControl>(CreateVideoPlayerOptions{settings, Options().FranchiseManager},
                                                        SortOrderArgument::Top(), Options().NaturalScaleRootCanvas);
        _videoPlayer->Hide();
        // The setting says whether there is sound and the player asks whether it is muted, hence
        // the negation. Both settings are read here once: this class does not pass on later
        // changes.
        _videoPlayer->SetVideoMuted(!settings->GetVideoAudioStatus());
        _videoPlayer->SetSubtitlesVisible(settings->GetVideoSubtitlesStatus());
    }

    // Null leaves other requests unanswered. A request may also come before Construct has made the
    // card stack, and is then answered with a null sub-model.
    DebugAnswer OnHandleDebugRequest(const DebugRequest& request) override {
        if (!request.As<DebugRequestCurrentSubModel>()) return nullptr;
        return DebugRequestResult<Ref<SubModelInfo>>::Of(_cardStack ? _cardStack->GetCurrentSubModel() : nullptr);
    }

    void ApplyFranchising() {
        const Ref<Sprite> image = Theme().LoadCYPBackgroundImage();
        // A theme without an image falls back to a plain colour, and the image handling below is
        // skipped.
        if (!image) return Presentation->SetBackgroundImageColor(Theme().CypBackgroundColor());
        // Tiling follows the texture's horizontal wrap mode, except for the one image named here,
        // which is not repeated whatever its mode.
        const bool repeat = image->Name != "gfx_background_gravo" && image->Texture->WrapU == TextureWrapMode::Repeat;
        Presentation->SetBackgroundImage(image, repeat);
    }

    // Replaces the whole set of buttons to suit the current mode, so it has to run again whenever
    // the mode or the answer of HasBegunAnyPath changes.
    void RefreshTopPanel() {
        std::vector<AnyTopPanelElementData> buttons;
        // The name doubles as the Id by which a button can be found later. The handler may be a
        // lambda or a member function, as Bind takes either, and the back button alone is aligned
        // left.
        const auto add = [&](std::string name, std::string text, auto onClick, bool isBack = false) {
            buttons.push_back(TopPanelButtonData{{.ButtonName = name,
                                                  .AlignLeft = isBack,
                                                  .Customization = &Theme(),
                                                  .Id = name,
                                                  .Text = std::move(text),
                                                  .IsBack = isBack},
                                                 Bind(this, onClick)});
        };
        const ILocalizationService& texts = *Options().LocalizationService;
        if (_interactionMode == InteractionMode::Resetting) {
            add(RESET_SELECTED, texts.GetString("Reset/ResetSelected"),
                [this] { _cardStack->ResetProgressForSelected(); });
            add("CYPResetAllProgressButton", texts.GetString("Reset/ResetAll"),
                [this] { _cardStack->ResetProgressForAll(); });
        } else {
            if (_fakeDoorTestControl->ShouldShowFakeDoorTest()) {
                // Goes out each time the bar is built with this button, not when the button is
                // pressed.
                _fakeDoorTestControl->TriggerExposureEvent();
                add("SpeedBuildingTopPanelButton", "Speed building", [this] { _fakeDoorTestControl->Show(); });
            }
            // A product that nothing has been built of has nothing to start over.
            _offersReset = HasBegunAnyPath();
            // Show compares the stored answer with a new one to see whether the bar is out of
            // date, so the answer has to be stored in the same place where the button is decided
            // on.
            if (_offersReset)
                add("CYPResetProgressButton", texts.GetString("Reset/Reset"),
                    [this] { SetInteractionMode(InteractionMode::Resetting); });
            add("ElementListButton", "", &ChooseYourPathControl::OpenElementList);
        }
        // These last two buttons are there in both modes. What the back button does depends on the
        // mode at the time of the press.
        add("BackButton", "", &ChooseYourPathControl::OnBackClicked, true);
        add("CYPSettingsButton", "", [this] { Raise(ShowSettingsPanelEventArgument{}); });
        _topPanel->SetButtons(std::move(buttons));
        // Has to follow SetButtons, because it enables or disables a button that must already be
        // in the bar.
        if (_interactionMode == InteractionMode::Resetting) OfferResetOfSelected();
        _topPanel->ShowImmediate();
    }

    /// Only once a card is ticked is there something to reset.
    void OfferResetOfSelected() {
        // The button exists in this mode alone, and the tick events that lead here are not
        // filtered by mode beforehand.
        if (_interactionMode != InteractionMode::Resetting) return;
        if (_cardStack->HasSelectedForReset())
            _topPanel->EnableButton(RESET_SELECTED);
        else
            _topPanel->DisableButton(RESET_SELECTED);
    }

    // Reads the stored progress record, not the cards. One path above 0 in one sub-model is
    // enough: progress of 0 and 0.2 gives true, while empty lists give false.
    bool HasBegunAnyPath() const {
        const SkuProgressSettings& record = Options().SkuProgressController->DataModel();
        return std::ranges::any_of(record.submodelsProgressList, [](const SubmodelProgress& subModel) {
            return std::ranges::any_of(subModel->pathsProgressList,
                                       [](const PathProgress& path) { return path->GetPathProgress() > 0; });
        });
    }

    void SetInteractionMode(InteractionMode mode) {
        // Setting the mode that is already on does nothing, so the bar is not rebuilt for it. From
        // Default to Resetting, the exchange returns Default, which differs, and the work below
        // goes ahead.
        if (std::exchange(_interactionMode, mode) == mode) return;
        // The stack is told before the bar is rebuilt, since the rebuild asks it whether a card is
        // selected for reset.
        _cardStack->SetResetModeEnabled(mode == InteractionMode::Resetting);
        RefreshTopPanel();
    }

    // Goes back one level at a time: out of the reset mode, then from a sub-model to the list of
    // sub-models, then out of the screen.
    void OnBackClicked() {
        Log::Info("On back clicked");
        if (_interactionMode == InteractionMode::Resetting) return SetInteractionMode(InteractionMode::Default);

        const SubModelInfo* subModel = _cardStack->GetCurrentSubModel();
        // In Single mode a current sub-model does not count as a level of its own, so going back
        // leaves the screen.
        const bool isInsideSubModel = subModel && Abstraction->GetStackMode() == ChooseYourPathCardStackMode::SubModel;
        const ProgressType status =
            isInsideSubModel ? _cardStack->GetSubmodelProgressType(subModel) : _cardStack->GetSkuProgressType();
        // Raised before the branches below, because the event needs the sub-model's name and the
        // time tracked so far, and they restart or stop the timer and may clear the sub-model.
        Raise(ChooseYourPathTrackingEventArgument(CurrentSubModelName(), _cardStack->GetTrackingTime(), status));
        if (isInsideSubModel) {
            // The list of sub-models gets a timing of its own, apart from the one just reported.
            _cardStack->StartTrackingTimer();
            _cardStack->ClearSubModel();
        } else {
            _cardStack->StopTrackingTimer();
            Raise(ExitChooseYourPathEventArgument{});
        }
    }

    void OnPresentationBackgroundTap() {
        // A tap that ends the reset mode has had an effect, so it is neither counted nor passed to
        // the stack.
        if (_interactionMode == InteractionMode::Resetting) return SetInteractionMode(InteractionMode::Default);
        _cardStack->InvokeBackgroundTap();
        ++_touchCountBackground;
    }

    // Reports the background taps gathered so far as a single event: after three taps it carries
    // 3, and a second call straight afterwards sends nothing.
    void NotifyTouchTracking() {
        if (_touchCountBackground < 1) return;
        // The count is cleared while the event is made, so a call that comes back here during
        // Notify finds nothing left to report.
        InputWithoutResponseEvent touches("CYP", 0, std::exchange(_touchCountBackground, 0));
        touches.SubModelName = CurrentSubModelName();
        Notify(touches);
    }

    void SetBackgroundAudioFromEnrichment(const EnrichmentConfiguration& configuration) {
        const auto* music = Abstraction->FindEnrichmentAsset<AudioAsset>(configuration.AmbientMusic);
        // Without a matching asset or its clip, whatever is playing goes on.
        if (!music || !music->Clip) return;
        // What loops already is ended first, so that it does not play on under the new music.
        Options().AudioManager->KillLoopingSounds();
        Options().AudioManager->PlayMusic(music->Clip, true, MUSIC_FADE_IN);
        _settingsPanel->SetFeaturePanelActive(Feature::Music, true);
        Raise(ChooseYourPathMusicPlaybackBeginEventArgument{});
    }

    void SetBackgroundImageFromEnrichment(const EnrichmentConfiguration& configuration) {
        // Without a colour theme, or without a texture of the name it gives, the background stays
        // as ApplyFranchising or an earlier enrichment left it.
        if (!configuration.ColorTheme) return;
        const std::string name = configuration.ColorTheme->CypBackgroundImageName.value_or("");
        const auto* picture = Abstraction->FindEnrichmentAsset<TextureAsset>(name);
        if (picture && picture->Texture) Presentation->SetBackgroundImage(Make<Sprite>(picture->Texture), false);
    }

    void FadeMusicTo(float volume) const {
        IAudioManager& audio = *Options().AudioManager;
        // The current music is looked up at each call, so a piece that began after the fade down
        // is the one that is faded up.
        audio.FadeAudioTo(audio.GetCurrentMusicId(), volume, PARENTAL_GATE_FADE);
    }

    void SetConfetti(bool isOn) {
        // A press of the back key while a finished path is cheered is as likely to be meant for the step that has just
        // closed as for the cards: it leaves the cards up, as it leaves a bag up in a step.
        _topPanel->HoldBackKey(isOn);
        if (isOn)
            Presentation->ShowParticleEffects(Theme().PrimaryColor(), Theme().SecondaryColor());
        else
            Presentation->HideParticleEffects();
    }

    void PlayVideo(const std::string& videoUrl, TextureAsset* coverAsset) {
        const Color primary = Theme().PrimaryColor();
        const Color secondary = Theme().SecondaryColor();
        // The third spinner colour lies halfway between the other two: components of 0.2 and 0.8
        // give 0.5.
        const VideoPlayerConfiguration configuration{
            .ContentPath = videoUrl,
            .CoverAsset = coverAsset,
            .ProgressBarColor = primary,
            .LoadingSpinnerColors = {primary, secondary, Color::Lerp(primary, secondary, 0.5f)}};
        // Playing starts from the callback of Show, not right after the call, so that the player
        // has finished appearing.
        _videoPlayer->Show(configuration, Bind(this, [this] { _videoPlayer->OnPlay(true); }));
    }

    void OpenElementList() {
        // The reference stays set until the list has finished hiding, so a press during that time
        // is ignored too.
        if (_elementList) return;
        // Taps are reported before the list opens, since CloseElementList sets their count to 0.
        NotifyTouchTracking();
        SubModelInfo* subModel = _cardStack->GetCurrentSubModel();
        const std::vector<Ref<TimelineContext>> contexts = Abstraction->GetTimelineContexts(subModel);
        // Takes the last camera found, so there has to be at least one in the scene.
        PlatformMainCamera* camera = FindComponents<PlatformMainCamera>(true).back();
        // The image service uses the explosions manager of the first context, so the list must not
        // be empty: at(0) throws otherwise. For a null sub-model the contexts are those of the
        // first one, while the options still carry the null.
        const ElementListCreateOptions options{.subModelInfo = subModel,
                                               .renderingCameraOverlayColor = Theme().EopBackgroundColor(),
                                               .renderingCameraAngle = ELEMENT_LIST_CAMERA_ANGLE,
                                               .SkuNumber = Options().SkuInfo->Id,
                                               .ImageService =
                                                   Make<ImageService>(camera, contexts.at(0)->ExplosionsManager.Get()),
                                               .EnableBrickView = false,
                                               .TimelineContexts = contexts,
                                               .BaseCustomerSupportUrl = Options().BaseCustomerSupportUrl};
        _elementList = CreateChild<IElementListControl>(options, SortOrderArgument::Above(GetUIPresentationSortOrder()),
                                                        Options().NaturalScaleRootCanvas);
        // Hides the view alone. This control's own Hide would also switch the last card's image on
        // and let go of the back key.
        Presentation->HideImmediate();
        _elementList->Show();
    }

    void CloseElementList(bool hasFailed) {
        if (hasFailed && Options().LoadingScreen) Options().LoadingScreen->Hide();
        // Disposal waits for the end of the hiding, as the list is still needed until then. The
        // view below comes back without waiting for it.
        if (_elementList) _elementList->Hide(Bind(this, [this] { DisposeChild(_elementList); }));
        Presentation->ShowImmediate();
        _touchCountBackground = 0;
    }

    void CreateBuildingStatsAgent() {
        // A second request while the stats are open replaces them with newly computed ones instead
        // of adding another panel.
        DisposeChild(_buildingStatsControl);
        // The two numbers differ in scope: the bricks are those of the whole product, the time is
        // that of the current sub-model or, without one, of the completed one with the latest
        // activity.
        const BuildingStatsCreateOptions options{Abstraction->GetNumberOfBricksInSku(),
                                                 Abstraction->GetTimeSpentInSubModel(_cardStack->GetCurrentSubModel())};
        _buildingStatsControl =
            CreateChild<IBuildingStatsControl>(options, SortOrderArgument::Top(), Presentation->GetSafeAreaContainer());
    }

    // These five are made in Construct and kept for the life of the control.
    Ref<IChooseYourPathCardStackControl> _cardStack;
    Ref<ITopPanelControl> _topPanel;
    Ref<IVideoPlayerControl> _videoPlayer;
    Ref<ISettingsPanelControl> _settingsPanel;
    Ref<IFakeDoorTestControl> _fakeDoorTestControl;
    /// These two exist only while they are open.
    Ref<IElementListControl> _elementList;
    Ref<IBuildingStatsControl> _buildingStatsControl;
    // To be changed through SetInteractionMode, or the stack and the top bar fall out of step with
    // it.
    InteractionMode _interactionMode = InteractionMode::Default;
    /// Whether the top bar offers "Start over", which it does once something has been built.
    bool _offersReset = false;
    // Taps since the screen was shown, the element list was closed or the last report was sent,
    // whichever came last.
    int _touchCountBackground = 0;
};

// Makes the view and the data first, because the control takes both in its constructor. The
// request supplies the options and the parent, the factory the localization service.
const AgentKind<IChooseYourPathControl, CreateChooseYourPathOptions> KIND([](AgentFactory& factory, auto& request) {
    auto* view = factory.View<ChooseYourPathPresentation>(request);
    const auto data = Make<ChooseYourPathAbstraction>(request.Options, factory.LocalizationService);
    return Make<ChooseYourPathControl>(view, data, request.Parent);
});

} // namespace
} // namespace QudaPlatform
