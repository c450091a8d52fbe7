/*
 * Shows a small card with the build time and average building speed of one sub-model, and reports
 * when the player closes it. The factory lambda makes the view, wraps the options in the
 * abstraction, and hands both to the control. The control turns the raw seconds and brick count
 * into display numbers once, during construction, so later changes to the options do not reach the
 * screen. A press on the close button travels from the view's event to the control, which raises a
 * close event and leaves the actual closing to whoever receives it.
 */
#include "engine/text/Format.h"
#include "framework/agents/AgentFactory.h"
#include "single-user/choose-your-path/IBuildingStatsControl.h"
#include "single-user/statistics/StatisticsTexts.h"
#include "ui-kit/Kit.h"

namespace QudaPlatform {
namespace {

class BuildingStatsPresentation final : public Presentation {
public:
    // Each Into call ties a node to a handle below, which OnCreate and the setters then use
    // without a null check.
    static Ui::Node Template() {
        using namespace Kit;
        using Self = BuildingStatsPresentation;
        // clang-format off
        return Node().Screen().CatchTouches().Children({
            Card("Card").Column({.Spacing = 16, .Padding = 32}).Fit().Children({
                Label("BuildTime", Typography::HeadingMD).Into(&Self::_buildTime),
                Label("SpeedTime", Typography::BodyLG).Into(&Self::_speedTime),
                RoundButton("Close", Types::Icon::Close, Types::ColorStyle::Primary).Into(&Self::_closeButton),
            }),
        });
        // clang-format on
    }

    Event<> ClosedPressed;

    // Zero hours drops the hour part altogether, and one hour gets the singular word: 0 and 12
    // give "Build time: 12 minutes", 1 and 5 give "Build time: 1 hour 5 minutes".
    void SetBuildTime(int hours, int minutes) {
        _buildTime->SetText(hours == 0   ? Format("Build time: {0} minutes", minutes)
                            : hours == 1 ? Format("Build time: {0} hour {1} minutes", hours, minutes)
                                         : Format("Build time: {0} hours {1} minutes", hours, minutes));
    }

    void SetAverageBuildSpeed(int bricksPerMinute) {
        _speedTime->SetText(Format("Average Building Speed: {0} bricks per minute", bricksPerMinute));
    }

private:
    void OnCreate() override {
        _closeButton->OnClick += Bind(this, [this] { ClosedPressed(); });
    }

    Handle<Text> _buildTime, _speedTime;
    Handle<ConfigurableButton> _closeButton;
};

const Ui::ViewTemplate<BuildingStatsPresentation> TEMPLATE{"Presentations/BuildingStats"};

// Inheriting the options lets the control read them as plain members of the abstraction.
struct BuildingStatsAbstraction final : Abstraction, BuildingStatsCreateOptions {
    explicit BuildingStatsAbstraction(BuildingStatsCreateOptions options) : BuildingStatsCreateOptions(options) {}
};

class BuildingStatsControl final : public Control<BuildingStatsPresentation, BuildingStatsAbstraction>,
                                   public virtual IBuildingStatsControl {
public:
    using Control::Control;

private:
    void Construct() override {
        Control::Construct();
        Presentation->ClosedPressed += Bind(this, [this] { Raise(BuildingStatsCloseEvent{}); });
        const float seconds = Abstraction->TimeSpentInSubModel;
        const StatisticsTexts::SessionTime time = StatisticsTexts::SessionTimeOf(seconds);
        Presentation->SetBuildTime(time.Hours, Math::Max(time.Minutes, 1));
        // The divisor is at least one minute, which avoids division by zero and inflated speeds
        // for very short builds. 300 bricks in 600 seconds give 300 / 10 = 30, while 300 bricks in
        // 30 seconds give 300 / 1 = 300, not 600.
        Presentation->SetAverageBuildSpeed(Math::RoundToInt(Abstraction->BricksCount / Math::Max(seconds / 60, 1.0f)));
    }
};

const AgentKind<IBuildingStatsControl, BuildingStatsCreateOptions> KIND([](AgentFactory& factory, auto& request) {
    auto* view = factory.View<BuildingStatsPresentation>(request);
    return Make<BuildingStatsControl>(view, Make<BuildingStatsAbstraction>(request.Options), request.Parent);
});

} // namespace
} // namespace QudaPlatform
