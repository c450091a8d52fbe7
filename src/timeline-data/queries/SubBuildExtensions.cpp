/*
 * Flattens the tree of steps and mounted sub-builds into lists, and searches it by id or name. The
 * tree alternates between the two kinds: a sub-build has steps, and a step can mount further
 * sub-builds. Steps, bricks and sub-builds each have their own visiting order, so one list cannot
 * stand in for another. Lists are built anew on each call and point to objects that the model
 * owns.
 */
#include "timeline-data/queries/SubBuildExtensions.h"

#include "timeline-data/queries/StepExtensions.h"

namespace QudaPlatform {
namespace {

// `key` selects the member to compare, which lets the id and name searches share this code. The
// given sub-build is tried before anything below it.
MekLib::SubBuild* FindSubBuild(MekLib::SubBuild* subBuild, OptionalText MekLib::SubBuild::* key,
                               std::string_view text) {
    if (!subBuild) return nullptr;
    const auto& own = subBuild->*key;
    // A sub-build that has the key answers to that text alone, so "root" finds it only if the key
    // is "root".
    if (own ? *own == text : text.empty() || text == "root") return subBuild;

    std::vector<MekLib::SubBuild*> below;
    GetAllSubBuilds(subBuild, below);
    // Below the start, "root" is an ordinary text. With several matches, the first in depth-first
    // order wins.
    const auto match = std::ranges::find_if(below, [&](const auto* candidate) { return candidate->*key == text; });
    return match == below.end() ? nullptr : *match;
}

void AddViewVariants(std::vector<MekLib::Identifier>& list, const MekLib::View& view) {
    for (const auto* explode : view.Explosions) AddVariants(list, *explode);
}

} // namespace

// If the first step mounts a sub-build with steps a and b, the result starts a, b, first step.
std::vector<MekLib::Step*> SubBuildExtensions::GetSubBuildSteps(const MekLib::SubBuild* subBuild) {
    std::vector<MekLib::Step*> steps;
    if (!subBuild) return steps;
    for (auto* step : subBuild->Steps) {
        for (const auto* mounted : step->SubBuilds) Append(steps, GetSubBuildSteps(mounted));
        steps.push_back(step);
    }
    return steps;
}

BrickList SubBuildExtensions::GetBricks(const MekLib::SubBuild* subBuild) {
    BrickList bricks;
    if (!subBuild) return bricks;
    // Only the direct steps are visited, since the step query already descends into mounted
    // sub-builds; walking `GetSubBuildSteps` here would count their bricks again. A step's
    // in-bricks come before those of its mounted sub-builds, unlike in the step order.
    for (const auto* step : subBuild->Steps) Append(bricks, StepExtensions::GetBricks(*step));
    return bricks;
}

MekLib::Brick* SubBuildExtensions::GetBrickById(const MekLib::SubBuild* subBuild, std::string_view id) {
    for (auto* brick : GetBricks(subBuild)) {
        // The number is compared as decimal text, so "0123" does not find design 123.
        if (std::to_string(brick->Design.Id) == id) return brick;
    }
    return nullptr;
}

std::vector<MekLib::Part*> SubBuildExtensions::GetParts(const MekLib::SubBuild* subBuild) {
    OrderedSet<MekLib::Part*> parts;
    for (const auto* brick : GetBricks(subBuild)) parts.insert(brick->Parts.begin(), brick->Parts.end());
    return parts.values_container();
}

void SubBuildExtensions::AddVariants(std::vector<MekLib::Identifier>& list, const MekLib::Explode& explode) {
    for (const auto& part : explode.ExplodedParts) {
        if (part.Variant) list.push_back(*part.Variant);
    }
    for (const auto* child : explode.Explosions) AddVariants(list, *child);
}

std::vector<MekLib::Identifier> SubBuildExtensions::GetVariantsInSteps(const MekLib::SubBuild* subBuild) {
    auto steps = GetSubBuildSteps(subBuild);
    // Only the directly mounting step is added, not the steps further up.
    if (subBuild && subBuild->Parent) steps.push_back(subBuild->Parent);

    std::vector<MekLib::Identifier> variants;
    const auto addViews = [&](const auto& wrappers) {
        for (const auto* wrapper : wrappers) AddViewVariants(variants, *wrapper->View);
    };
    for (const auto* step : steps) {
        AddViewVariants(variants, step->MainView());
        // `subBuild` cannot be null here, because a null one yields no steps and the loop does not
        // run.
        addViews(subBuild->StartImageViews);
        addViews(step->ExtraViews);
        addViews(step->EndOnHighViews);
        addViews(step->RealSizeViews);
    }
    return variants;
}

MekLib::SubBuild* SubBuildExtensions::GetTopLevelSubBuild(const MekLib::SubBuild* subBuild, std::string_view name) {
    const int index = GetPathIndex(subBuild, name);
    // An index of 0 or more proves that the sub-build exists and has a first step, so `front()` is
    // valid.
    return index < 0 ? nullptr : subBuild->Steps.front()->SubBuilds[index];
}

int SubBuildExtensions::GetPathIndex(const MekLib::SubBuild* subBuild, std::string_view name) {
    // Taking the first step of an empty list would be undefined, so that case counts as an unknown
    // name.
    if (!subBuild || subBuild->Steps.empty()) return -1;
    return IndexOf(Map(subBuild->Steps.front()->SubBuilds, &MekLib::SubBuild::Name), name);
}

MekLib::SubBuild* SubBuildExtensions::GetSubBuildById(MekLib::SubBuild* subBuild, std::string_view id) {
    return FindSubBuild(subBuild, &MekLib::SubBuild::PersistentId, id);
}

MekLib::SubBuild* SubBuildExtensions::GetSubBuildByName(MekLib::SubBuild* subBuild, std::string_view name) {
    return FindSubBuild(subBuild, &MekLib::SubBuild::Name, name);
}

void SubBuildExtensions::GetAllSubBuilds(const MekLib::SubBuild* subBuild,
                                         std::vector<MekLib::SubBuild*>& allSubBuilds) {
    if (!subBuild) return;
    for (const auto* step : subBuild->Steps) {
        for (auto* mounted : step->SubBuilds) {
            // Added before the recursion, so a sub-build precedes what is mounted in it; the
            // starting one is not listed.
            allSubBuilds.push_back(mounted);
            GetAllSubBuilds(mounted, allSubBuilds);
        }
    }
}

} // namespace QudaPlatform
