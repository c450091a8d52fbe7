/*
 * Picks one target for each part from its ordered contact list, then keeps the parts whose chain
 * of targets ends on a locator. Resolve builds the assignments in one pass and filters them in a
 * second, because whether a chain ends well is known only once all parts are assigned.
 */
#include "tools/toy-figure/FigureAttachments.h"

#include <algorithm>
#include <unordered_set>

#include "visualizer/figure/TokkelinAnimationUtility.h"

namespace QudaPlatform::FigureAttachments {
namespace {

using Assignments = Engine::OrderedMap<std::string, std::string>;

template <std::size_t Count>
bool IsOneOf(const std::string& target, const std::array<std::string_view, Count>& names) {
    return std::ranges::find(names, target) != names.end();
}

bool IsFoot(const std::string& target) { return IsOneOf(target, TokkelinAnimationUtility::NotAllowedChainLocators); }

} // namespace

bool IsLocator(const std::string& target) { return IsOneOf(target, TokkelinAnimationUtility::AllLocatorIdentifiers); }

bool LeadsToNamedLocator(const std::string& partId, const Assignments& assignments) {
    std::unordered_set<std::string> visited;
    for (const std::string* current = &partId;;) {
        const auto found = assignments.find(*current);
        if (found == assignments.end()) return false;
        if (IsLocator(found->second)) return true;
        // Coming back to a part already seen means a loop. With a on b and b on a, the walk visits
        // a, then b, and stops at a again with false.
        if (!visited.insert(*current).second) return false;
        current = &found->second;
    }
}

AttachmentData Resolve(const TargetLists& targets) {
    Assignments assignments;
    for (const auto& [partId, list] : targets) {
        // A foot carries its part whatever else it touches, and a part on a foot carries nothing further.
        if (const auto foot = std::ranges::find_if(list, IsFoot); foot != list.end()) {
            assignments[partId] = *foot;
            continue;
        }
        // Takes the first target that does not hang from this very part. Longer rings still pass:
        // a on b, b on c, c on a is accepted here and dropped by the filter below.
        const auto allowed = std::ranges::find_if(list, [&](const std::string& target) {
            const auto taken = assignments.find(target);
            return taken == assignments.end() || (taken->second != partId && !IsFoot(taken->second));
        });
        if (allowed != list.end()) assignments[partId] = *allowed;
    }

    AttachmentData result;
    for (const auto& [partId, target] : assignments)
        if (LeadsToNamedLocator(partId, assignments)) result.Attachments->push_back({partId, target});
    return result;
}

} // namespace QudaPlatform::FigureAttachments
