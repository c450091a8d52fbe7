/*
 * Condenses instructions into checksums from the bottom up: view hashes go into step hashes, and
 * those into a path's checksum together with the checksum of the flow's dependencies. Each level
 * hands a list of texts to GetCombinedHash, so their order counts as well as their content.
 */
#include "single-user/progress/ProgressUtils.h"

#include "engine/text/Encoding.h"

namespace QudaPlatform::ProgressUtils {

using namespace Engine;
namespace MekLib = Tavo::MekLib;

std::string GetCombinedHash(const std::vector<std::string>& texts) {
    constexpr std::size_t HASH_BYTES = 16;
    Sha256 hash;
    // With their terminators, so that "ab", "c" differs from "a", "bc".
    for (const std::string& text : texts) hash.Add(AsBytes({text.c_str(), text.size() + 1}));
    // The first 16 of the digest's 32 bytes make the 32 digits.
    return ToHex(ByteView(hash.Finish()).first(HASH_BYTES));
}

std::string GetViewHash(const MekLib::View* view) {
    // Null hashes like a view that has no id and no bricks.
    if (!view) return GetCombinedHash({""});
    std::vector<std::string> texts{MekLib::OptionalText(view->PersistentId).value_or("")};
    const auto addBricks = [&texts](const auto& entries) {
        // A missing brick or id still adds an empty text, so the number of entries counts.
        for (const auto& entry : entries) texts.push_back(entry.Brick ? entry.Brick->PersistentId.value_or("") : "");
    };
    addBricks(view->AddedBricks);
    addBricks(view->RemovedBricks);
    addBricks(view->GhostedBricks);
    return GetCombinedHash(texts);
}

std::string GetStepHash(const MekLib::Step& step) {
    std::vector<std::string> texts{step.Name.value_or(""), GetViewHash(step.View)};
    for (const MekLib::ExtraView* extra : step.ExtraViews) texts.push_back(GetViewHash(extra->View));
    texts.push_back(std::to_string(step.ChronologicalIndex));
    texts.push_back(step.Parent ? step.Parent->PersistentId.value_or("") : "");
    return GetCombinedHash(texts);
}

std::string GetPathChecksum(const MekLib::SubBuild& path, const std::string& dependencyChecksum) {
    // This goes into every path, so one changed edge in the flow changes the checksums of all
    // paths of the sub-model.
    std::vector<std::string> texts{dependencyChecksum};
    for (const MekLib::Step* step : path.Steps) texts.push_back(GetStepHash(*step));
    return GetCombinedHash(texts);
}

std::string GetDepedencyChecksum(const std::vector<MekLib::Dependency>& dependencies) {
    std::vector<std::string> texts;
    for (const auto& [predecessor, successor] : dependencies)
        for (const MekLib::BaseNode* node : {predecessor, successor}) texts.push_back(node ? node->PersistentId : "");
    return GetCombinedHash(texts);
}

} // namespace QudaPlatform::ProgressUtils
