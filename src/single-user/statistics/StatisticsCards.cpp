/*
 * Defines four statistics cards, for time, steps, speed and height, that share one look and one
 * control. Frame lays out the picture, heading and figure, and each presentation supplies its own
 * figure and fills in the texts in Present. A CardKind ties a presentation to its interface and
 * options: it gets the view, presents the options once and wraps the view in a control. Texts
 * shrink to fit by themselves, and on the steps, speed and height cards EnsureRelativeResize then
 * brings the captions into proportion with the figure.
 */
#include "single-user/statistics/StatisticsCards.h"

#include "engine/text/Format.h"
#include "framework/agents/AgentFactory.h"
#include "services/localization/LocalizationService.h"
#include "single-user/statistics/StatisticsTexts.h"
#include "ui-kit/Kit.h"

namespace QudaPlatform {
namespace {

using namespace Kit;

/// A coloured card with a picture, a heading and a figure.
class StatisticsBaseCardPresentation : public Presentation {
protected:
    using Base = StatisticsBaseCardPresentation;

    // The anchors are fractions of the card, counted from the bottom, so the figure lies below the
    // heading and the picture above it. On a card of 400 by 256 the figure gets 0.88 * 400 = 352
    // by 0.4 * 256 = 102.4.
    static Node Frame(Color color, const std::string& glyph, Node figure) {
        // clang-format off
        return Card("Card", color).With<Canvas>().PassTouches().Size(ByDevice(400, 560), ByDevice(256, 420)).Children({
            Picture("Picture", Sprites::Icon(glyph), Colors::Yellow200).Anchors({0.3f, 0.66f}, {0.7f, 0.92f}),
            Caption("Heading").Anchors({0.06f, 0.48f}, {0.94f, 0.64f}).Into(&Base::_heading),
            figure.Anchors({0.06f, 0.08f}, {0.94f, 0.48f}),
        });
        // clang-format on
    }

    // The size given is the upper end of the range. EnsureRelativeResize later compares the
    // rendered size with it to tell whether a text had to shrink.
    static Node Shrinking(Node label, float size) {
        return label.Set(&Text::SetAutoSizeRange, 10.0f, size).Set(&Text::SetAutoSize, true);
    }
    static Node Caption(std::string name) {
        return Shrinking(Label(std::move(name), Typography::HeadingXS, Colors::White), ByDevice(20, 28));
    }
    // Without word wrap a long figure has to shrink to fit its width instead of breaking onto a
    // second line.
    static Node Value(std::string name = "Value") {
        return Shrinking(Label(std::move(name), Typography::Heading3XL, Colors::White), ByDevice(52, 80))
            .Set(&Text::SetWordWrap, false);
    }

    const ILocalizationService& Texts() const { return Require(GetLocalizationService()); }
    void SetHeading(const std::string& key) { _heading->SetText(Texts().GetString("Statistics/Frames/" + key)); }

    /// Where the figure has to shrink to fit, the captions shrink with it.
    void EnsureRelativeResize(Text* reference, std::vector<Handle<Text>> captions = {}) {
        // The heading is always scaled, so callers pass only the captions they have besides it.
        captions.push_back(_heading);
        // The texts have only just been set, so their rendered sizes are read a frame later, once
        // they have been fitted.
        NextFrame().OnCompleted(Bind(reference, [reference, captions] {
            const float largest = reference->GetFormat().FontSizeMax;
            // The figure fits at its full size, so the captions stay as they are. The small
            // tolerance absorbs rounding.
            if (largest - reference->RenderedFontSize() <= 0.0001f) return;
            for (Text* caption : captions) {
                // A figure shrunk from 80 to 60 takes a caption of 28 down to 28 * 60 / 80 = 21.
                // At 20 the result would be 7, and the minimum of 10 set in Shrinking holds
                // instead.
                const float size = caption->RenderedFontSize() * reference->RenderedFontSize() / largest;
                // Has to be off before the size is set, or the automatic fit would choose a size
                // again. Nothing here turns it back on, so the caption keeps this size.
                caption->SetAutoSize(false);
                caption->SetFontSize(std::max(caption->GetFormat().FontSizeMin, size));
            }
        }));
    }

    Handle<Text> _heading;
    Handle<Text> _value;
};

class StatisticsCardSessionTimePresentation final : public StatisticsBaseCardPresentation {
public:
    using Self = StatisticsCardSessionTimePresentation;

    static Node Template() {
        Node figure("Figure");
        std::vector<Node> columns;
        // Each column takes a third of the width. All three go into the same two vectors, so the
        // order here decides the index that SetUnit uses: 0 for hours, 1 for minutes, 2 for
        // seconds.
        for (const float left : {0.0f, 1 / 3.0f, 2 / 3.0f})
            columns.push_back(Node("Unit")
                                  .Anchors({left, 0}, {left + 1 / 3.0f, 1})
                                  .Children({
                                      Value().Anchors({0, 0.3f}, {1, 1}).Into(&Self::_numbers),
                                      Caption("Label").Anchors({0, 0}, {1, 0.3f}).Into(&Self::_units),
                                  }));
        return Frame(Colors::Blue1000, "timer", figure.Children(columns));
    }

    void Present(const StatisticsCardSessionTimeOptions& options) {
        const auto [hours, minutes, seconds] = StatisticsTexts::SessionTimeOf(options.TimeSpentInSubModel);
        SetHeading("BuildingTime/YouBuiltThisSetIn");
        SetUnit(0, hours, "Hour");
        SetUnit(1, minutes, "Minute");
        SetUnit(2, seconds, "Second");
    }

private:
    void SetUnit(int index, int count, const std::string& unit) {
        // Pads to two digits, so 5 becomes "05".
        _numbers[index]->SetText(Format("{0:D2}", count));
        // Only a count of exactly 1 takes the singular key: 1 gives "Minute", while 0 and 2 give
        // "Minutes".
        _units[index]->SetText(Texts().GetString("Generic/DateTime/Time/" + unit + (count == 1 ? "" : "s")));
    }

    std::vector<Handle<Text>> _numbers;
    std::vector<Handle<Text>> _units;
};

class StatisticsCardStepsCountPresentation final : public StatisticsBaseCardPresentation {
public:
    static Node Template() {
        return Frame(Colors::Green900, "stairs", Value().Into(&StatisticsCardStepsCountPresentation::_value));
    }

    void Present(const StatisticsCardStepsCountOptions& options) {
        SetHeading("StepsCompleted/YouJustCompleted");
        _value->SetText(StatisticsTexts::Steps(options.StepsCount, Texts()));
        EnsureRelativeResize(_value);
    }
};

class StatisticsCardAverageSpeedPresentation final : public StatisticsBaseCardPresentation {
public:
    using Self = StatisticsCardAverageSpeedPresentation;

    static Node Template() {
        return Frame(Colors::Red900, "speed",
                     Node("Figure").Children({
                         Value().Anchors({0, 0.3f}, {1, 1}).Into(&Self::_value),
                         Caption("Footer").Anchors({0, 0}, {1, 0.3f}).Into(&Self::_footer),
                     }));
    }

    void Present(const StatisticsCardAverageSpeedOptions& options) {
        // The values follow the field order of StatisticsData: time, steps, height, bricks. This
        // card's options are not asked for a height, so 0 stands in its place.
        const int speed =
            StatisticsTexts::BricksPerMinute({options.TimeSpentInSubModel, options.StepsCount, 0, options.BricksCount});
        SetHeading("BricksPerMinute/YouAssembled");
        _value->SetText(Format("{0} {1}", speed, Texts().GetString("Statistics/Frames/BricksPerMinute/Bricks")));
        _footer->SetText(Texts().GetString("Statistics/Frames/BricksPerMinute/PerMinuteOnAverage"));
        // The footer reads on from the figure, so it shrinks along with the heading.
        EnsureRelativeResize(_value, {_footer});
    }

private:
    Handle<Text> _footer;
};

class StatisticsCardHeightPresentation final : public StatisticsBaseCardPresentation {
public:
    static Node Template() {
        return Frame(Colors::Purple1000, "height", Value().Into(&StatisticsCardHeightPresentation::_value));
    }

    void Present(const StatisticsCardHeightOptions& options) {
        SetHeading("StackedBricks/StackingBricksWillReach");
        _value->SetText(StatisticsTexts::Height(options.Height, Texts()));
        EnsureRelativeResize(_value);
    }
};

/// The cards differ only in their views, so one control serves them all.
template <class TInterface, class TPresentation>
class StatisticsBaseCardControl final : public Control<TPresentation>, public virtual TInterface {
public:
    using Control<TPresentation>::Control;
};

// The view's path is made from the presentation's type name, so renaming the class changes the
// path too. Template is declared before Kind and is therefore constructed first.
template <class TInterface, class TOptions, class TPresentation>
struct CardKind {
    ViewTemplate<TPresentation> Template{"Presentations/" + TypeOf<TPresentation>().Name()};
    AgentKind<TInterface, TOptions> Kind{[](AgentFactory& factory, auto& request) {
        auto* view = factory.View<TPresentation>(request);
        // The options are used up here: the control gets a plain Abstraction without data, so a
        // card does not change after it is made.
        view->Present(request.Options);
        return Make<StatisticsBaseCardControl<TInterface, TPresentation>>(view, Make<Abstraction>(), request.Parent);
    }};
};

// A further card needs its own presentation with a static Template and a Present that takes its
// options, and one more constant like these.
const CardKind<IStatisticsCardSessionTimeControl, StatisticsCardSessionTimeOptions,
               StatisticsCardSessionTimePresentation>
    TIME;
const CardKind<IStatisticsCardStepsCountControl, StatisticsCardStepsCountOptions, StatisticsCardStepsCountPresentation>
    STEPS;
const CardKind<IStatisticsCardAverageSpeedControl, StatisticsCardAverageSpeedOptions,
               StatisticsCardAverageSpeedPresentation>
    SPEED;
const CardKind<IStatisticsCardHeightControl, StatisticsCardHeightOptions, StatisticsCardHeightPresentation> HEIGHT;

} // namespace
} // namespace QudaPlatform
