/*
 * Turns a step into a list of bag numbers and a loose-brick flag and hands both to the view.
 * SetBiBadges derives them from the step's bricks, while SetBags takes them ready-made; both end
 * in ShowBadges.
 */
#include "agents/badges/BadgesWidgetPresentation.h"
#include "agents/badges/IBadgesWidgetControl.h"
#include "framework/agents/AgentFactory.h"
#include "instructions/model/Bag.h"
#include "scene/SceneBrick.h"
#include "timeline/data/BiStep.h"

namespace QudaPlatform {
namespace {

std::vector<int> BagsOf(const BiStep& step) {
    // Such a step's own list is taken as it is, without a look at the bricks.
    if (step.As<ZemoraStep>() && !step.ActualBricksInMultiBuilds.empty()) return step.Bags();
    OrderedSet<int> bags;
    for (const SceneBrick* brick : step.Bricks) {
        if (!brick || !brick->Bag || brick->IsStickerBrick) continue;
        const auto number = static_cast<int>(brick->Bag->Number);
        // A bag counts only if the step lists it too, and once however many bricks it gave: with
        // bags 3 and 4 listed and bricks from 4, 4 and 7, the result is just 4.
        if (Contains(step.Bags(), number)) bags.insert(number);
    }
    return ToVector(bags);
}

/// Works out where the bricks of a step come from.
class BadgesWidgetControl final : public Control<BadgesWidgetPresentation>, public virtual IBadgesWidgetControl {
public:
    using Control::Control;

    void SetBiBadges(const BiStep* step) override {
        const auto isLoose = [](const SceneBrick* brick) {
            return brick && brick->IsLooseBrick && !brick->IsStickerBrick;
        };
        SetBags(BagsOf(Require(step)), std::ranges::any_of(step->Bricks, isLoose));
    }

    void SetBags(std::vector<int> bags, bool showLooseBricksBadge) override {
        Presentation->ShowBadges(std::move(bags), showLooseBricksBadge);
    }

    bool IsEmpty() const override { return Presentation->IsEmpty(); }
    void SetMaxWidth(float maxWidth) override { Presentation->SetMaxWidth(maxWidth); }
};

const AgentKind<IBadgesWidgetControl> KIND([](AgentFactory& factory, auto& request) {
    return Make<BadgesWidgetControl>(factory.View<BadgesWidgetPresentation>(request), Make<Abstraction>(),
                                     request.Parent);
});

} // namespace
} // namespace QudaPlatform
