/*
 * Finds the light bricks of an instruction step, and the behaviours that the active bricks of its
 * view call for, by asking a brick service about item numbers. The factory function at the end
 * puts that service into the abstraction, where both queries read it. Building and clearing
 * transitions is left to the presentation.
 */
#include "framework/agents/AgentFactory.h"
#include "framework/agents/ShowHideControl.h"
#include "instructions/model/Brick.h"
#include "scene/SceneBrick.h"
#include "timeline/data/BiStep.h"
#include "timeline/data/ViewInfo.h"
#include "timeline/services/LumoProximityBrickService.h"
#include "visualizer/lights/LumoProximityBrickManagerPresentation.h"

namespace QudaPlatform {
namespace {

std::string ItemNumberOf(const SceneBrick* brick) {
    // A missing brick, model or number ends in an empty string, and the service is asked about
    // that like any other number.
    return brick && brick->Brick ? brick->Brick->ItemNos.value_or("") : "";
}

} // namespace

struct LumoProximityBrickManagerAbstraction final : Abstraction {
    Ref<ILumoProximityBrickService> BrickService;
};

/// Finds the light bricks of a step, and what the bricks around them make them do.
class LumoProximityBrickManagerControl final
    : public ShowHideControl<LumoProximityBrickManagerPresentation, LumoProximityBrickManagerAbstraction>,
      public virtual ILumoProximityBrickManagerControl {
public:
    using ShowHideControl::ShowHideControl;

    std::optional<SceneBrickList> GetLumoLightBricks(TimelineStep* toStep) const override {
        const auto* step = dynamic_cast<const ZemoraStep*>(toStep);
        // The cast gives null for a null step as well as for another kind of step. An empty list,
        // by contrast, means an instruction step without enabled light bricks.
        if (!step) return std::nullopt;
        return Filter(step->Bricks, [&](const Handle<SceneBrick>& brick) {
            return brick && !step->DisabledBricks.contains(brick) &&
                   Abstraction->BrickService->IsLumoLightBrick(ItemNumberOf(brick));
        });
    }

    std::optional<LumoBehaviourMap> GetLumoProximityBrickTransitions(TimelineStep* toStep,
                                                                     bool /*instant*/) const override {
        const auto* step = dynamic_cast<const ZemoraStep*>(toStep);
        if (!step) return std::nullopt;
        LumoBehaviourMap map;
        const ViewInfo* view = step->CurrentView ? step->CurrentView : step->MainView;
        // Without any view the answer is an empty map rather than nothing, because the step is
        // still an instruction.
        if (!view) return map;
        for (SceneBrick* brick : view->ActiveBricks) {
            const auto* definition =
                brick ? Abstraction->BrickService->GetLumoProximityBrickDefinition(ItemNumberOf(brick)) : nullptr;
            if (!definition) continue;
            auto behaviours = Abstraction->BrickService->GetLumoProximityBrickBehaviours(*definition);
            // Bricks without behaviours are left out, so no entry in the map has an empty list.
            if (!behaviours.empty()) map[brick] = std::move(behaviours);
        }
        return map;
    }

    Sequence BuildTransition(SceneBrick* lightBrick, const LumoBehaviourMap& behaviourMap, bool contextIsInstant,
                             Camera* viewCamera) override {
        return Presentation->BuildTransition(lightBrick, behaviourMap, contextIsInstant, viewCamera);
    }

    void Cleanup() override { Presentation->Cleanup(); }

private:
    void Construct() override {
        Control::Construct();
        // The control starts out hidden.
        Presentation->HideImmediate();
    }
};

namespace {

const AgentKind<ILumoProximityBrickManagerControl, CreateLumoProximityBrickManagerOption> KIND([](AgentFactory& factory,
                                                                                                  auto& request) {
    auto* view = factory.View<LumoProximityBrickManagerPresentation>(request);
    const auto data = Make<LumoProximityBrickManagerAbstraction>();
    // Set before the control is made, since its queries use the service without testing for null.
    data->BrickService = request.Options.LumoProximityBrickService;
    return Make<LumoProximityBrickManagerControl>(view, data, request.Parent);
});

} // namespace
} // namespace QudaPlatform
