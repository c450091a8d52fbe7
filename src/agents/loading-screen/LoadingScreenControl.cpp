/*
 * Drives one loading screen: it turns the reports of several progress sources into one bar value,
 * and a press on either back button into one raised event. A report travels from a source through
 * the abstraction, which adds the source's index, to the control, which stores it, averages the
 * stored values and hands the mean to the view. Both ways of showing the screen first rebuild the
 * top panel's button and swap the sources, then open the view. Franchise data is read only while
 * that button is built, so it has to be set before the screen is shown.
 */
#include <numeric>

#include "agents/loading-screen/ILoadingScreenControl.h"
#include "agents/loading-screen/LoadingScreenPresentation.h"
#include "agents/top-panel/ITopPanelControl.h"
#include "framework/agents/AgentFactory.h"
#include "services/audio/IAudioManager.h"
#include "services/events/PlatformEvents.h"

namespace QudaPlatform {
namespace {

using ProgressSources = std::vector<ILoadingScreenControl::ProgressSource>;

class LoadingScreenAbstraction final : public Abstraction {
public:
    /// With the index of the source.
    Event<float, int> OnProgressReported;

    int GetAmountOfProgressObjects() const { return Count(_progresses); }

    /// The earlier sources lose all their subscribers.
    void SetProgressObjects(ProgressSources sources) {
        // Clearing comes before the new subscriptions, so a source that is passed again keeps its
        // new one, and a late report of an old source cannot land in a new source's slot.
        for (const auto& source : _progresses) source->ClearSubscribers();
        _progresses = std::move(sources);
        for (int index = 0; index < Count(_progresses); ++index)
            _progresses[index]->OnReport +=
                Bind(this, [this, index](float value) { OnProgressReported(value, index); });
    }

private:
    // The sources themselves; the control's field of the same name holds their values.
    ProgressSources _progresses;
};

/// Averages the sources and reports the back button; when the screen goes is its parent's decision.
class LoadingScreenControl final : public Control<LoadingScreenPresentation, LoadingScreenAbstraction>,
                                   public virtual ILoadingScreenControl {
public:
    LoadingScreenControl(LoadingScreenPresentation* view, LoadingScreenAbstraction* data, IMediator* parent,
                         IAudioManager* audioManager)
        : Control(view, data, parent), _audioManager(audioManager) {}

    void ShowLoading(ProgressSources sources, Action<> onComplete) override {
        AddTopBackButton(false);
        InitProgress(std::move(sources));
        Presentation->Show(std::move(onComplete));
    }

    void Hide() override { Presentation->Hide({}); }
    void HideAnimated(Action<> onComplete) override { Presentation->HideAfterFinished(std::move(onComplete)); }

    Task<> HideAnimatedTask() override {
        // The task ends with the callback of HideAfterFinished, half a second in, while the screen
        // still covers everything; it does not wait for the fade. With an inactive view the
        // callback runs at once.
        const TaskCompletionSource<> done;
        HideAnimated(done.Completer());
        return done.GetTask();
    }

    Task<> ShowAnimatedLoadingScreen(ProgressSource source, Ref<Sprite> pathSprite, Vector2 imageSize,
                                     Vector2 startPosition, CancellationToken token) override {
        AddTopBackButton(true);
        InitProgress({std::move(source)});
        return Presentation->ShowAnimated(pathSprite, imageSize, startPosition, token);
    }

    Task<> CancelAnimatedLoad(Vector2 targetPosition) override {
        return Presentation->CancelAnimatedLoad(targetPosition);
    }

    void SetPadding(float padding) override { Presentation->SetPadding(padding); }
    void SetLoadingBarColors(Color full, Color empty) override { Presentation->SetLoadingBarColors(full, empty); }
    void SetBackgroundColor(Color color) override { Presentation->SetBackgroundColor(color); }
    void SetBackgroundImage(Texture* texture) override { Presentation->SetBackgroundImage(texture); }
    void SetProductImage(Sprite* image) override { Presentation->SetProductImage(image); }
    void SetFranchiseData(FranchiseData* franchiseData) override { _franchiseData = franchiseData; }

private:
    void Construct() override {
        Control::Construct();
        Abstraction->OnProgressReported += Bind(this, &LoadingScreenControl::OnProgressReported);
        Presentation->BackButtonClicked += Bind(this, [this] { GoBack(true); });
        _topPanel = CreateChild<ITopPanelControl>(SortOrderArgument::NoOverride());
    }

    void InitProgress(ProgressSources sources) {
        // Both lists change together, so the index that a report carries stays within _progresses.
        // The zeros make a silent source count as not started.
        Abstraction->SetProgressObjects(std::move(sources));
        _progresses.assign(Abstraction->GetAmountOfProgressObjects(), 0);
    }

    void OnProgressReported(float value, int index) {
        _progresses.at(index) = value;
        // Two sources at 1 and 0.5 give 0.75; if the second is still silent, they give 0.5. The
        // 0.0f keeps the sum in float, where an int would cut off the fractions. The count cannot
        // be zero here, because a report needs a source.
        Presentation->SetProgress(std::accumulate(_progresses.begin(), _progresses.end(), 0.0f) / Count(_progresses));
    }

    void AddTopBackButton(bool isAnimated) {
        // A listener may dispose this control while GoBack raises the event, so the top panel is
        // touched afterwards only if the control is still alive.
        const Action<> onClick = Bind(this, [this, isAnimated] {
            GoBack(isAnimated);
            if (!IsDisposed()) _topPanel->Show();
        });
        _topPanel->SetButtons({TopPanelConfigurableButtonData{
            {.AlignLeft = true, .Customization = _franchiseData, .Id = "BackButtonNaturalScale"},
            onClick,
            ButtonVariants::BackButton()}});
        _topPanel->ShowImmediate();
    }

    void GoBack(bool isAnimated) {
        _audioManager->PlaySfxForId(PlatformAudioIds::BuildBack);
        Raise(LoadingScreenBackButtonClickedEventArgument(isAnimated));
    }

    Ref<IAudioManager> _audioManager;
    Ref<ITopPanelControl> _topPanel;
    Handle<FranchiseData> _franchiseData;
    /// The latest report of each source.
    std::vector<float> _progresses;
};

// Each request makes its own abstraction, so two loading screens do not share their sources.
const AgentKind<ILoadingScreenControl> KIND([](AgentFactory& factory, auto& request) {
    auto* view = factory.View<LoadingScreenPresentation>(request);
    return Make<LoadingScreenControl>(view, Make<LoadingScreenAbstraction>(), request.Parent, factory.AudioManager);
});

} // namespace

} // namespace QudaPlatform
