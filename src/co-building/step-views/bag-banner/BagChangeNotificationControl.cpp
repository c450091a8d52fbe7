#include <algorithm>

#include "co-building/step-views/IBagChangeNotificationControl.h"
#include "co-building/step-views/bag-banner/BagChangeNotificationPresentation.h"
#include "co-building/timeline/VnExperienceData.h"
#include "co-building/vocabulary/VarnelAgentFactory.h"
#include "timeline/data/BiStep.h"

namespace QudaPlatform::CoBuilding {
namespace {

/// A step without bag numbers has none; it is not an error.
std::vector<int> BagsOf(const BiStep* step) { return step && step->CoreBiStep ? step->Bags() : std::vector<int>{}; }

bool OpensBags(const BiStep& step) {
    const auto* data = dynamic_cast<const VnExperienceData*>(step.ExperienceData.get());
    return data && !data->BagsToOpen().empty();
}

bool ShareABag(const std::vector<int>& some, const std::vector<int>& others) {
    return std::ranges::any_of(some, [&](int bag) { return std::ranges::find(others, bag) != others.end(); });
}

/// Decides whether a step moves the builder on to other bags, and shows the banner that says which.
class BagChangeNotificationControl final : public Control<IBagChangeNotificationPresentation>,
                                           public virtual IBagChangeNotificationControl {
public:
    using Control::Control;

    void ShowBagChangeNotification(BiStep* previousStep, BiStep* currentBiStep, Action<> action) override {
        if ((!previousStep && _lastSeenBags.empty()) || !currentBiStep) return action();
        std::vector<int> current = BagsOf(currentBiStep);
        if (previousStep && _lastSeenBags.empty()) {
            _lastSeenBags = BagsOf(previousStep);
            std::ranges::sort(_lastSeenBags);
        }
        const bool changed = !_lastSeenBags.empty() && !current.empty() && !ShareABag(_lastSeenBags, current) &&
                             currentBiStep->HasEopContent();
        std::ranges::sort(current);
        // A step that only mounts sub-builds neither shows a banner nor moves the memory on.
        if (currentBiStep->SubBuilds.empty() || !currentBiStep->Bricks.empty()) {
            _lastSeenBags = current;
            if (!OpensBags(*currentBiStep) && changed)
                return Presentation->ShowBagChangeNotification(Label(current), action);
        }
        action();
    }

    const std::vector<int>& LastSeenBags() const { return _lastSeenBags; }

private:
    /// "3" for one bag, "3-5" from the lowest to the highest of several.
    static std::string Label(const std::vector<int>& bags) {
        if (bags.size() == 1) return std::to_string(bags.front());
        return std::to_string(bags.front()) + "-" + std::to_string(bags.back());
    }

    std::vector<int> _lastSeenBags;
};

const AgentKind<IBagChangeNotificationControl, void, VarnelAgentFactory> KIND([](VarnelAgentFactory& factory,
                                                                                 auto& request) {
    auto* view = factory.View<BagChangeNotificationPresentation>(request);
    return Make<BagChangeNotificationControl>(view, Make<Abstraction>(), request.Parent);
});

} // namespace
} // namespace QudaPlatform::CoBuilding
