#pragma once

#include <string>
#include <vector>

#include "engine/core/Collections.h"
#include "timeline-data/side-data/MiscData.h"

namespace QudaPlatform {

/// Turns what each accessory part touches into the attachments of a toy figure, keeping only chains that end on the
/// figure itself. Targets are locator names or the persistent ids of other accessory parts, deepest contact first.
namespace FigureAttachments {

using TargetLists = Engine::OrderedMap<std::string, std::vector<std::string>>;

bool IsLocator(const std::string& target);
/// Whether following the assignments from the part reaches a locator; a loop or an unassigned part does not.
bool LeadsToNamedLocator(const std::string& partId, const Engine::OrderedMap<std::string, std::string>& assignments);
/// The parts are assigned in the order of the lists: a foot always wins, and no pair of parts hangs from each other
/// nor anything from a part that hangs from a foot.
AttachmentData Resolve(const TargetLists& targets);

} // namespace FigureAttachments

} // namespace QudaPlatform
