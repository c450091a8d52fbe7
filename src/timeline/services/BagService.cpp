/*
 * Answers which bags a step still has to have opened, what a bag holds and which loose elements
 * are needed while building with the step's bags. The loose elements are found by collecting the
 * bricks that first appear in a window of steps and pairing each with one element. `Init` supplies
 * the bag contents, the elements, the timeline and the list of opened bags that the queries read.
 */
#include "timeline/services/BagService.h"

#include "engine/text/Format.h"
#include "engine/text/Strings.h"
#include "scene/SceneBrick.h"
#include "timeline-data/queries/BrickExtensions.h"
#include "timeline/data/BiStep.h"
#include "timeline/playback/InstructionsTimeline.h"

namespace QudaPlatform {

namespace {

bool IsSameDesignAndMaterial(const MekLib::Brick& brick, const MekLib::Brick& element) {
    if (&brick == &element) return true;
    if (brick.Design.Id != element.Design.Id) return false;
    // Equal item numbers settle the match, but different or empty ones do not rule it out: the
    // tags are compared next.
    if (!Strings::IsNullOrEmpty(brick.ItemNos) && brick.ItemNos == element.ItemNos) return true;
    return UniqueEOPTag(brick) == UniqueEOPTag(element);
}

/// The position of the first building step from `start` on that needs one of the bags.
std::optional<int> FirstStepNeeding(const std::vector<int>& bags, const TimelineSteps& steps, int start) {
    const auto isWanted = [&](int bag) { return Contains(bags, bag); };
    // A negative `start`, as for a step that is not in the list, searches from the beginning. An
    // empty `bags` finds nothing.
    for (int index = std::max(start, 0); index < Count(steps); ++index) {
        const auto* step = steps[index]->As<ZemoraStep>();
        if (step && std::ranges::any_of(step->Bags(), isWanted)) return index;
    }
    return std::nullopt;
}

/// What the building steps from `begin` up to `end` show.
BrickSet BricksShownIn(const TimelineSteps& steps, int begin, int end) {
    BrickSet bricks;
    const auto add = [&](const auto& sceneBricks) {
        for (const SceneBrick* sceneBrick : sceneBricks)
            if (sceneBrick) bricks.insert(sceneBrick->Brick);
    };
    // `end` itself is left out, and a range that ends at or before `begin` gives an empty set.
    for (int index = begin; index < end; ++index) {
        const auto* step = steps[index]->As<ZemoraStep>();
        if (!step) continue;
        add(step->MainView->ActiveBricks);
        add(step->ActualBricksInMultiBuilds);
    }
    return bricks;
}

} // namespace

void BagService::Init(BagBrickMap bagBrickMap, std::vector<BrickInfo> looseElements, IInstructionsTimeline* timeline,
                      std::shared_ptr<std::vector<int>> openedBags) {
    _bagBrickMap = std::move(bagBrickMap);
    _looseElements = std::move(looseElements);
    _timeline = timeline;
    // The list is shared, not copied, so a bag that its other holder adds counts from the next
    // query on. Null gets a fresh list.
    _openedBags = openedBags ? std::move(openedBags) : std::make_shared<std::vector<int>>();
}

std::vector<int> BagService::GetBagIndexToShow(const BiStep* step) const {
    return Filter(Require(step).Bags(), [this](int bag) { return bag >= 1 && !Contains(*_openedBags, bag); });
}

const std::vector<BrickInfo>& BagService::GetBricksForBag(int bagNumber) const {
    const auto* bricks = Find(_bagBrickMap, bagNumber);
    if (!bricks) throw KeyNotFoundException(Format("There is no bag {0}.", bagNumber));
    return *bricks;
}

std::vector<BrickInfo> BagService::GetLooseBricks(const BiStep* step) const {
    return BagServiceUtils::GetLooseBricks(_looseElements, step, _timeline->Timeline(), _bagBrickMap, *_openedBags);
}

std::vector<BrickInfo> BagServiceUtils::GetLooseBricks(const std::vector<BrickInfo>& looseElements, const BiStep* step,
                                                       const TimelineSteps& steps,
                                                       const IBagService::BagBrickMap& bagBrickMap,
                                                       const std::vector<int>& openedBags) {
    if (looseElements.empty()) return {};

    std::vector<int> unopenedBags;
    // The current step's own bags do not count as unopened, or the window could end at the step
    // itself.
    for (const auto& [bag, bricks] : bagBrickMap)
        if (!Contains(openedBags, bag) && !Contains(Require(step).Bags(), bag)) unopenedBags.push_back(bag);

    const int position = IndexOf(steps, step);
    // Say steps 0 to 3 need bag 1, steps 4 to 7 bag 2 and step 8 bag 3, with bag 1 opened and step
    // 4 current. The window then runs from 4 up to, but not including, 8, and bricks already shown
    // in steps 0 to 3 are taken out.
    const int windowStart = FirstStepNeeding(Require(step).Bags(), steps, 0).value_or(0);
    const int windowEnd = FirstStepNeeding(unopenedBags, steps, position).value_or(Count(steps) - 1);
    const BrickSet earlier = BricksShownIn(steps, 0, position);
    BrickList candidates = Filter(BricksShownIn(steps, windowStart, windowEnd),
                                  [&](MekLib::Brick* brick) { return !earlier.contains(brick); });

    std::vector<BrickInfo> needed;
    for (const BrickInfo& element : looseElements) {
        const auto match = std::ranges::find_if(
            candidates, [&](const MekLib::Brick* brick) { return IsSameDesignAndMaterial(*brick, *element.Brick); });
        if (match == candidates.end()) continue;
        // Each brick uses up one element: with two equal loose elements and one matching brick,
        // just the first is returned.
        candidates.erase(match);
        needed.push_back(element);
    }
    return needed;
}

} // namespace QudaPlatform
