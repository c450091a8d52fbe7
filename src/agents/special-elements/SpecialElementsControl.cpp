#include "agents/special-elements/ISpecialElementsControl.h"

#include "agents/aid-parts/AidButtonSubscriber.h"
#include "directing/contracts/IVideoPlayerControl.h"
#include "engine/text/Strings.h"
#include "framework/agents/AgentFactory.h"
#include "framework/agents/ShowHideControl.h"
#include "framework/helpers/UiHelpers.h"
#include "scene/SceneBrick.h"
#include "services/settings/PlatformAppSettingsController.h"
#include "services/tracking/TrackingService.h"
#include "timeline-data/side-data/ElementsData.h"
#include "timeline/data/BiStep.h"
#include "ui-kit/Kit.h"
#include "visualizer/navigation/StepNavigationEvents.h"

namespace QudaPlatform {
namespace {

/// A card for the video player over the step, which leaves the step's own buttons within reach.
class SpecialElementsPresentation final : public Presentation {
public:
    static Ui::Node Template() {
        using namespace Kit;
        using Self = SpecialElementsPresentation;
        constexpr float FRAME = 8;
        const Vector2 PLAYER_SIZE{ByDevice(448, 704), ByDevice(252, 396)};
        const float PLAYER_SCALE = ByDevice(0.6f, 0.54f);
        // clang-format off
        return Node().Screen().Group().Into(&Self::_canvasGroup).Children({
            // The room beside the open parts panel, which takes 18% of the screen and its margin, and whose handle
            // sticks out beyond it; on a phone also clear of the column of the close and Next buttons.
            Node("Room").Anchors({0.18f, 0}, {1, 1}, {ByDevice(58, 50), ByDevice(128, 0), 0, 0}).Into(&Self::_stepRoom)
                .Children({
                // In the room's bottom left corner, between the Back button and the progress bar, so that the model,
                // which the step frames in the middle of the room above the row of buttons, shows above and beside
                // the film; a card in the middle of the room hid it. Also below the badges along the top of the parts
                // shown over the whole screen.
                Card("VideoCard", Colors::White, BorderRadius::Sm)
                    .Size(PLAYER_SIZE.x * PLAYER_SCALE + 2 * FRAME, PLAYER_SIZE.y * PLAYER_SCALE + 2 * FRAME)
                    .At(Align::BottomLeft, {0, StepRoomBottom()}).Into(&Self::_card).Children({
                    // The player is laid out as large as a film over the step needs for its buttons and words, and
                    // drawn smaller.
                    Node("Frame").Stretch(FRAME).Clip().Children({
                        Node("Player").At(Align::Center).Size(PLAYER_SIZE.x, PLAYER_SIZE.y).Scale(PLAYER_SCALE)
                            .Into(&Self::_playerRoot),
                    }),
                }),
            }),
            // Parts shown over the whole screen stand in its middle, as tall as it allows, so that a card in the room's
            // corner covered the lower half of a single element on a phone, and its foot on a tablet. There the card
            // stands in the free column on the left instead, between the bag's badge and the Back button, and smaller.
            Node("PartsRoom").Stretch({PARTS_ROOM_LEFT, 0, PARTS_ROOM_TOP, PARTS_ROOM_BOTTOM}).Into(&Self::_partsRoom),
        });
        // clang-format on
    }

    RectTransform* PlayerRoot() const { return _playerRoot; }

    void FitBesideParts(bool besideParts) {
        if (std::exchange(_isBesideParts, besideParts) == besideParts) return;
        _card->SetParent(besideParts ? _partsRoom : _stepRoom, false);
        _card->SetAnchorsAndPivot(besideParts ? Vector2{0, 0.5f} : Vector2::Zero);
        _card->SetAnchoredPosition({0, besideParts ? 0 : StepRoomBottom()});
        _card->SetLocalScale(Vector3::One * (besideParts ? Kit::ByDevice(0.85f, 0.75f) : 1));
    }

    void ShowImmediate() override { Utils::ToggleCanvasGroup(_canvasGroup, true); }
    void HideImmediate() override { Utils::ToggleCanvasGroup(_canvasGroup, false); }
    bool IsShowing() const override { return _canvasGroup->Alpha() > 0; }
    bool IsHidden() const override { return !IsShowing(); }

    void Show(Action<> onComplete) override {
        ShowImmediate();
        onComplete();
    }

    void Hide(Action<> onComplete) override {
        HideImmediate();
        onComplete();
    }

private:
    static constexpr float PARTS_ROOM_LEFT = 16;
    static constexpr float PARTS_ROOM_TOP = 78;
    static constexpr float PARTS_ROOM_BOTTOM = 84;

    static float StepRoomBottom() { return Kit::ByDevice(12, 24); }

    Handle<CanvasGroup> _canvasGroup;
    Handle<RectTransform> _playerRoot;
    Handle<RectTransform> _card;
    Handle<RectTransform> _stepRoom;
    Handle<RectTransform> _partsRoom;
    bool _isBesideParts = false;
};

const Ui::ViewTemplate<SpecialElementsPresentation> TEMPLATE{"Presentations/SpecialElements"};

/// Puts a button on the entries of elements that have a video.
class SpecialElementsEopItemIconSubscriber final : public AidButtonSubscriber {
public:
    SpecialElementsEopItemIconSubscriber(IMediator* owner, ITrackingService* trackingService, bool enabled)
        : AidButtonSubscriber(owner, trackingService, "ElementOverviewSpecialElements"), _enabled(enabled) {}

    bool ShouldProcess(const Item& eopItem) override { return _enabled && !eopItem->IsAssembly() && VideoOf(*eopItem); }

    void Refresh(SceneObject* eopItemInstance, const Item& eopItem, IBricksWidgetPresentation* bricksWidget) override {
        if (!eopItem->BiStep) return;
        WireButton(*eopItemInstance, eopItem, bricksWidget, Bind(this, [this, eopItem] { Report(*eopItem); }));
    }

private:
    static const SpecialElementModel* VideoOf(const ElementOverviewGroupEntry& entry) {
        if (!entry.BiStep || entry.Bricks.empty()) return nullptr;
        const auto element = ValueOr(entry.BiStep->SpecialElements(), entry.Bricks.front()->Id());
        return element && !Strings::IsBlank(element->VideoUrl) ? &*element : nullptr;
    }

    void Report(const ElementOverviewGroupEntry& entry) {
        if (const SpecialElementModel* video = VideoOf(entry))
            _owner->Raise(SpecialElementsEventArgument(entry.Bricks.front(), video->VideoUrl, video->CoverUrl));
    }

    const bool _enabled;
};

struct SpecialElementsAbstraction final : Abstraction {
    SpecialElementsAbstraction(IPlatformAppSettingsController* settings, ITrackingService* trackingService)
        : PlatformAppSettingsController(settings), TrackingService(trackingService) {}

    Ref<IPlatformAppSettingsController> PlatformAppSettingsController;
    Handle<ITrackingService> TrackingService;
};

/// Plays each element's video once by itself, and again whenever its button is tapped.
class SpecialElementsControl final : public ShowHideControl<SpecialElementsPresentation, SpecialElementsAbstraction>,
                                     public virtual ISpecialElementsControl {
public:
    using ShowHideControl::ShowHideControl;

    void Notify(EventArgument& event) override {
        if (const auto* tapped = event.As<SpecialElementsEventArgument>())
            return PlaySpecialElementsVideo(tapped->CoverUrl, tapped->VideoUrl, true);
        if (event.Is<VideoClosedEventArgument>()) return CloseVideo();
        Control::Notify(event);
    }

    IEopItemIconSubscriber* SetupEopItemSubscriber(bool appSettingsEnableSpecialElements, FranchiseData*) override {
        if (!_subscriber)
            _subscriber = Make<SpecialElementsEopItemIconSubscriber>(this, Abstraction->TrackingService,
                                                                     appSettingsEnableSpecialElements);
        return _subscriber;
    }

    void MarkVideoFinished(const VideoClosedEventArgument&) override {
        if (std::exchange(_isVideoPending, false)) RaiseToParent(ShowStepNavigationEventArgument(true));
    }

    void PlaySpecialElementsVideo(const std::string& coverUrl, const std::string& videoUrl,
                                  bool playIfAlreadySeen) override {
        if (!_videosMarkedAsSeen.insert(videoUrl).second && !playIfAlreadySeen) return;
        _isVideoPending = true;
        _videoPlayer->SetVideoMuted(!Abstraction->PlatformAppSettingsController->GetVideoAudioStatus());
        _videoPlayer->SetSubtitlesVisible(Abstraction->PlatformAppSettingsController->GetVideoSubtitlesStatus());
        _videoPlayer->Show(VideoPlayerConfiguration{.ContentPath = videoUrl,
                                                    .ContentName = "Video",
                                                    .CoverUrl = coverUrl,
                                                    .AnimateIn = false,
                                                    .ShowMuteButton = false,
                                                    .ShowCloseButton = false,
                                                    .ShowSubtitleButton = false,
                                                    .VideoCanBePaused = false});
        Presentation->ShowImmediate();
    }

    void StopVideo() override {
        if (_isVideoPending) CloseVideo();
    }

    void FitBesideParts(bool partsCoverTheScreen) override { Presentation->FitBesideParts(partsCoverTheScreen); }

private:
    void Construct() override {
        Control::Construct();
        // As a part of this view's canvas, the player is clipped to the card.
        _videoPlayer = CreateChild<IVideoPlayerControl>(
            CreateVideoPlayerOptions{.SettingsController = Abstraction->PlatformAppSettingsController},
            SortOrderArgument::NoOverride(), Presentation->PlayerRoot());
        CloseVideo();
    }

    void CloseVideo() {
        _videoPlayer->Hide();
        Presentation->HideImmediate();
    }

    Ref<SpecialElementsEopItemIconSubscriber> _subscriber;
    Ref<IVideoPlayerControl> _videoPlayer;
    OrderedSet<std::string> _videosMarkedAsSeen;
    /// From a start until `MarkVideoFinished`, whether or not the video still shows.
    bool _isVideoPending = false;
};

const AgentKind<ISpecialElementsControl, CreateSpecialElementsOptions> KIND([](AgentFactory& factory, auto& request) {
    auto* view = factory.View<SpecialElementsPresentation>(request);
    const auto data =
        Make<SpecialElementsAbstraction>(factory.PlatformAppSettingsController, factory.Get<ITrackingService>());
    return Make<SpecialElementsControl>(view, data, request.Parent);
});

} // namespace
} // namespace QudaPlatform
