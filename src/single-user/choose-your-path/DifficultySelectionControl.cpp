/*
 * Shows a pop-up card on which one of up to three difficulties is picked, and announces the choice
 * as a card click. The view holds the toggles, a slider that serves as the sliding mark, and the
 * buttons; it only raises events. The control listens to them, tracks the presses, and answers
 * with either a click that carries the sub-model or a notice that the card was closed. It connects
 * its handlers first, then passes the offered difficulties to the view, then fades it in.
 */
#include "engine/text/Format.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/UiTweens.h"
#include "engine/ui/widgets/Widgets.h"
#include "framework/agents/AgentFactory.h"
#include "services/localization/LocalizationService.h"
#include "services/tracking/TrackingEvents.h"
#include "services/tracking/TrackingService.h"
#include "single-user/choose-your-path/IDifficultySelectionControl.h"
#include "single-user/progress/SkuProgressSettings.h"
#include "single-user/vocabulary/ModeEvents.h"
#include "ui-kit/Kit.h"

namespace QudaPlatform {
namespace {

// The order is a contract: a difficulty's position here is also its index in _toggles, _pictures
// and _names and its value on the slider, so the template must build its entries in the same
// order. Normal is 1 and Hard 2, whatever their enum values.
constexpr std::array DIFFICULTIES{BuildDifficulty::Easy, BuildDifficulty::Normal, BuildDifficulty::Hard};
constexpr float ANIMATION_DURATION = 0.2f;
constexpr float SELECTED_SCALE = 1.2f;
// Shared by the row of entries and the bar below it, so that the handle lines up with the entries.
constexpr float ENTRIES_WIDTH = 420;

/// A card with an entry for each difficulty, over a bar that slides under the chosen one.
class DifficultySelectionPresentation final : public Presentation {
public:
    // The bar is a Slider used as a display: it lets touches pass and its value is set from code.
    // Its handle has no size until Setup works out the width. The white pressed tint leaves the
    // dimmer's colour unchanged when it is tapped.
    static Ui::Node Template() {
        using namespace Kit;
        // clang-format off
        return Node().Screen().Group().Into(&Self::_canvasGroup).Children({
            Dimmer().With<Button>().Set(&Button::Colors, WidgetColors{.Pressed = Color::White})
                .Into(&Self::_backgroundButton),
            Card("Panel").Column({.Spacing = 12, .Padding = 24}).Fit().Children({
                Label("Title", Typography::HeadingMD).Width(ENTRIES_WIDTH - 80).Into(&Self::_title),
                Node("Entries").Width(ENTRIES_WIDTH).Row({.ExpandWidth = true}).With<ToggleGroup>().Children({
                    Entry("Easy", "looks_one", Colors::Green800),
                    Entry("Normal", "looks_two", Colors::Blue900),
                    Entry("Hard", "looks_3", Colors::Red900),
                }),
                Box("Indicator", Colors::Gray100, 4).Size(ENTRIES_WIDTH, 8).PassTouches().With<Slider>()
                    .Into(&Self::_slider).Children({
                    Node("SlideArea").Stretch().Children({
                        Box("Handle", Colors::Blue900, 4).Size(0, 0).Into(&Slider::HandleRect),
                    }),
                }),
                ActionButton("Build").Into(&Self::_buildButton),
                RoundButton("Close", Types::Icon::Close, Types::ColorStyle::SecondaryOnWhite).IgnoreLayout()
                    .At(Align::TopRight, {-12, -12}).Into(&Self::_closeButton),
            }),
        });
        // clang-format on
    }

    Event<BuildDifficulty> DifficultySelected;
    Event<> CloseClicked;

    /// Fewer than two are no choice, and give normal and hard.
    void Setup(std::vector<BuildDifficulty> offered) {
        // Sorting puts equal values side by side, which unique needs, and makes front and back the
        // easiest and the hardest.
        std::ranges::sort(offered);
        offered.erase(std::ranges::unique(offered).begin(), offered.end());
        // The count is taken after duplicates are gone, so Hard given twice is still one. The pair
        // put in here may have no sub-model behind it, which the control answers by closing.
        if (offered.size() < 2) offered = {BuildDifficulty::Normal, BuildDifficulty::Hard};
        for (int index = 0; index < Count(DIFFICULTIES); ++index)
            _toggles[index]->GetSceneObject()->SetActive(Contains(offered, DIFFICULTIES[index]));

        // For Normal and Hard the slider runs from 1 to 2.
        const int first = IndexOf(DIFFICULTIES, offered.front());
        // Raising the upper end first keeps the range from being empty in between, on a slider
        // that starts out from 0 to 1.
        _slider->SetMaxValue(IndexOf(DIFFICULTIES, offered.back()));
        _slider->SetMinValue(first);
        // Two entries give a handle of 210. Insetting the slide area by half of that, 105, on each
        // side lets the handle's centre run from 105 to 315, the middles of the two entries.
        const float handleWidth = ENTRIES_WIDTH / Count(offered);
        _slider->HandleRect->SetSizeDelta({handleWidth, 0});
        _slider->HandleRect->ParentRect()->Stretch({handleWidth / 2, 0});
        // The change this causes runs OnToggled, which records the easiest offered difficulty as
        // the choice and moves the mark to it.
        _toggles[first]->SetIsOn(true);
    }

    void Show(Action<> onComplete) override { Fade(0, 1, std::move(onComplete)); }
    void Hide(Action<> onComplete) override { Fade(1, 0, std::move(onComplete)); }

private:
    using Self = DifficultySelectionPresentation;

    // The name is more than a label for the node: UpdateLocalizations builds the text key from it.
    static Ui::Node Entry(std::string name, const std::string& glyph, Color color) {
        using namespace Kit;
        // clang-format off
        return Node(std::move(name)).Size(100, 120).GrowWidth().CatchTouches().With<Toggle>().Into(&Self::_toggles).Children({
            Picture("Picture", Sprites::Icon(glyph), color).Size(72).Offset({0, 14}).Into(&Self::_pictures),
            Label("Name", Typography::LabelMD).Dock(Align::Bottom, 28).Into(&Self::_names),
        });
        // clang-format on
    }

    void OnCreate() override {
        for (int index = 0; index < Count(DIFFICULTIES); ++index) {
            // The group on the row lets one toggle be on at a time and turns the former one off.
            _toggles[index]->SetGroup(_toggles[index]->GetComponentInParent<ToggleGroup>());
            _toggles[index]->OnValueChanged += Bind(this, [this, index](bool isOn) { OnToggled(index, isOn); });
        }
        _closeButton->OnClick += Bind(this, [this] { CloseClicked(); });
        _backgroundButton->OnClick += Bind(this, [this] { CloseClicked(); });
        // Sends whatever was chosen last; picking an entry alone does not raise the event.
        _buildButton->OnClick += Bind(this, [this] { DifficultySelected(_selectedDifficulty); });
    }

    void UpdateLocalizations() override {
        const ILocalizationService& texts = Require(GetLocalizationService());
        _title->SetText(texts.GetString("Difficulty/Title"));
        _buildButton->SetText(texts.GetString("Difficulty/Build"));
        // The entry named "Easy" gets the text "Difficulty/Easy".
        for (int index = 0; index < Count(DIFFICULTIES); ++index)
            _names[index]->SetText(texts.GetString("Difficulty/" + _toggles[index]->ObjectName()));
    }

    // Runs twice when the choice moves: with false for the entry that loses it, and with true for
    // the one that gains it.
    void OnToggled(int index, bool isOn) {
        // Only the picture grows, so the entry keeps its size in the row.
        Animate(Tweens::Scale(_pictures[index], isOn ? SELECTED_SCALE : 1, ANIMATION_DURATION));
        // The entry that was turned off only shrinks its picture; going on would make it the
        // choice again.
        if (!isOn) return;
        _selectedDifficulty = DIFFICULTIES[index];
        // Starts from the slider's present value, so a quick second pick carries on from where the
        // mark is. The choice itself is already recorded and does not wait for the slide.
        Tweens::Value(this, _slider->Value(), index, ANIMATION_DURATION, [this](float at) { _slider->SetValue(at); });
    }

    void Fade(float from, float to, Action<> onComplete) {
        // A choice must not follow the closing.
        _canvasGroup->SetInteractable(to > 0);
        // The starting value is forced, so a Hide during the fade-in begins at full opacity.
        Animate(Tweens::Fade(_canvasGroup, to, ANIMATION_DURATION).From(from).OnComplete(std::move(onComplete)));
    }

    // Asks for the high refresh rate at each step of the tween, and so stops asking when the tween
    // ends.
    void Animate(const Tween& tween) {
        tween.OnUpdate(Bind(this, [this] { TriggerHighRefreshRate(HighRefreshRateType::TwoDimensional); }));
    }

    Handle<CanvasGroup> _canvasGroup;
    Handle<Text> _title;
    Handle<Slider> _slider;
    Handle<Button> _backgroundButton;
    Handle<ConfigurableButton> _closeButton, _buildButton;
    /// One of each for every difficulty.
    std::vector<Handle<Toggle>> _toggles;
    std::vector<Handle<RectTransform>> _pictures;
    std::vector<Handle<Text>> _names;
    BuildDifficulty _selectedDifficulty = BuildDifficulty::Normal;
};

const Ui::ViewTemplate<DifficultySelectionPresentation> TEMPLATE{"Presentations/DifficultySelection"};

struct DifficultySelectionAbstraction final : Abstraction, DifficultySelectionOptions {
    DifficultySelectionAbstraction(DifficultySelectionOptions options, ITrackingService* trackingService)
        : DifficultySelectionOptions(std::move(options)), TrackingService(trackingService) {}

    Handle<ITrackingService> TrackingService;

    // Null means either that the difficulty was not offered or that it came without a sub-model;
    // callers need not tell these apart.
    SubModelInfo* GetSubModel(BuildDifficulty wanted) const {
        for (const auto& [difficulty, subModel] : BuildDifficultyOptions)
            if (difficulty == wanted) return subModel;
        return nullptr;
    }
};

class DifficultySelectionControl final
    : public Control<DifficultySelectionPresentation, DifficultySelectionAbstraction>,
      public virtual IDifficultySelectionControl {
public:
    using Control::Control;

private:
    void Construct() override {
        Control::Construct();
        // Connected before Setup and Show, so no event of the view can go unheard.
        Presentation->CloseClicked += Bind(this, &DifficultySelectionControl::CloseClicked);
        Presentation->DifficultySelected += Bind(this, &DifficultySelectionControl::DifficultySelected);
        Presentation->Setup(Map(Abstraction->BuildDifficultyOptions, [](const auto& option) { return option.first; }));
        Presentation->Show({});
    }

    // Tracking sits here and not in Close, which also serves a choice without a sub-model and must
    // not count as a press of the close button.
    void CloseClicked() {
        Abstraction->TrackingService->TrackEvent(ButtonClick{.Label = "DifficultySelectionCloseButton"});
        Close();
    }

    void Close() {
        // The notice goes out only when the fade has finished.
        Presentation->Hide(Bind(this, [this] { Raise(DifficultySelectionClosedEventArgument{}); }));
    }

    void DifficultySelected(BuildDifficulty difficulty) {
        // Tracked before the lookup, so a choice that leads nowhere is recorded too.
        Abstraction->TrackingService->TrackEvent(
            ButtonClick{.Label = Format("DifficultySelectionDifficultySelectedButton difficulty: {0}", difficulty)});
        CardClickedEventArgument click;
        click.SubModelInfo = Abstraction->GetSubModel(difficulty);
        if (!click.SubModelInfo) return Close();
        // The click names the sub-model's first path, so there has to be at least one; a path
        // without a name gives an empty text.
        click.PathName = PathsOf(*click.SubModelInfo).at(0)->Name.value_or("");
        // No fade is started here, unlike in Close.
        Notify(click);
    }
};

const AgentKind<IDifficultySelectionControl, DifficultySelectionOptions> KIND([](AgentFactory& factory, auto& request) {
    auto* view = factory.View<DifficultySelectionPresentation>(request);
    const auto data = Make<DifficultySelectionAbstraction>(request.Options, factory.Get<ITrackingService>());
    return Make<DifficultySelectionControl>(view, data, request.Parent);
});

} // namespace
} // namespace QudaPlatform
