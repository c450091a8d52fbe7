/*
 * Turns a group of avatar sprites into placed, scaled and turned figures inside a UI container.
 * The layout configuration is a table looked up by exact avatar count; NormalizedToPixelPosition
 * converts its fractional placements into layout units, and GetDisplayScaleFactor fits the
 * figures' size to the container's real width. ArrangeAvatars checks its input before it creates
 * anything, builds a parent rectangle with a figure for each avatar and then sorts the parents by
 * depth. The caller owns the result and later passes its two lists to CleanUpAvatars.
 */
#include "co-building/avatars/AvatarLayoutManager.h"

#include <algorithm>

#include "co-building/avatars/AvatarFullImage.h"
#include "co-building/themes/AvatarArt.h"
#include "co-building/themes/AvatarDataManager.h"
#include "co-building/themes/VarnelFranchiseData.h"
#include "engine/core/Log.h"
#include "engine/scene/SceneObject.h"
#include "engine/text/Format.h"

namespace QudaPlatform::CoBuilding {

// The match is exact: a table with entries for 2 and 4 avatars gives null for 3, not a
// neighbouring entry. The pointer leads into _configurations, so it holds only until that vector
// changes.
const AvatarCountConfiguration* AvatarLayoutConfiguration::GetConfiguration(int avatarCount) const {
    if (_configurations.empty()) {
        Log::Warning("No configurations defined.");
        return nullptr;
    }
    for (const AvatarCountConfiguration& configuration : _configurations)
        if (configuration.AvatarCount == avatarCount) return &configuration;
    Log::Warning(Format("No configuration found for {0} avatars.", avatarCount));
    return nullptr;
}

// Null means that GetConfiguration has already logged the reason. The list is not checked against
// avatarCount here, so callers compare its size themselves.
const std::vector<AvatarPlacement>* AvatarLayoutConfiguration::GetPlacements(int avatarCount) const {
    const AvatarCountConfiguration* configuration = GetConfiguration(avatarCount);
    return configuration ? &configuration->Placements : nullptr;
}

const AvatarPlacement* AvatarLayoutConfiguration::GetAvatarPlacement(int avatarCount, int avatarIndex) const {
    const std::vector<AvatarPlacement>* placements = GetPlacements(avatarCount);
    if (!placements) return nullptr;
    // The bound is the real number of placements, not avatarCount: an entry for 4 avatars with 3
    // placements refuses index 3.
    if (avatarIndex < 0 || avatarIndex >= static_cast<int>(placements->size())) {
        Log::Warning(
            Format("Avatar index {0} is out of range for {1} avatars configuration.", avatarIndex, avatarCount));
        return nullptr;
    }
    return &(*placements)[avatarIndex];
}

// Checks the entries one by one and does not compare them: two entries for the same count pass,
// and lookups then use the first. An entry with more placements than avatars fails here, although
// ArrangeAvatars would accept it.
bool AvatarLayoutConfiguration::ValidateConfigurations() const {
    if (_configurations.empty()) {
        Log::Error("No configurations defined.");
        return false;
    }
    for (const AvatarCountConfiguration& configuration : _configurations) {
        if (configuration.AvatarCount < 1) {
            Log::Error(Format("Invalid avatar count: {0}. Must be greater than 0.", configuration.AvatarCount));
            return false;
        }
        if (static_cast<int>(configuration.Placements.size()) != configuration.AvatarCount) {
            Log::Error(Format("Configuration for {0} avatars has {1} placements. Expected {2}.",
                              configuration.AvatarCount, configuration.Placements.size(), configuration.AvatarCount));
            return false;
        }
    }
    return true;
}

Vector2 NormalizedCoordinateTransform::NormalizedToPixelPosition(Vector2 normalizedPosition,
                                                                 const RectTransform* container,
                                                                 AnchorSide anchorSide) {
    if (!container) {
        Log::Error("NormalizedToPixelPosition: no container");
        return {};
    }
    const float width = container->Width(), height = container->Height();
    const Vector2 p = normalizedPosition;
    switch (anchorSide) {
    // Width scales y as well, so a layout keeps its proportions at any container height; the
    // height only locates the top edge. In a container 200 wide and 300 high, (0.25, 0.1) becomes
    // (50, 280) from the top left, (150, 20) from the bottom right and (50, 20) from the bottom
    // left.
    case AnchorSide::TL: return {p.x * width, height - p.y * width};
    case AnchorSide::BR: return {width - p.x * width, p.y * width};
    default: return {p.x * width, p.y * width};
    }
}

float AvatarLayoutManager::GetDisplayScaleFactor(float containerWidth, LayoutType layoutType) {
    // A factor of zero or less would make the figures vanish or mirror them, so such a width
    // leaves their size as it is.
    if (containerWidth <= 0) {
        Log::Warning(Format("Invalid container width: {0}. Returning scale factor of 1.0", containerWidth));
        return 1;
    }
    switch (layoutType) {
    // A card 528 wide gives 528 / 264 = 2, so a placement scale of 0.5 ends up as 1.
    case LayoutType::Card: return containerWidth / REFERENCE_WIDTH_CARD;
    case LayoutType::Polaroid: return containerWidth / REFERENCE_WIDTH_POLAROID;
    default: return containerWidth / REFERENCE_WIDTH_DUZE;
    }
}

float AvatarLayoutManager::HeadPointShift(float scale, float referenceWidth) {
    // If the head point lay 30 units right of the art's middle, a scale of 0.5 and a reference
    // width of 264 would give 15 / 264, about 0.057.
    return (AvatarArt::SPEECH_BUBBLE_POINT.x - AvatarArt::FULL_WIDTH / 2) * scale / referenceWidth;
}

void AvatarLayoutManager::CleanUpAvatars(std::vector<Handle<RectTransform>>& avatarParents,
                                         std::vector<Handle<AvatarFullImage>>& avatarImages) {
    // Off the screen and out of the container now; the memory goes at the end of the frame.
    const auto discard = [](SceneObject* object) {
        // Detaching matters when the caller arranges anew in the same frame: the old parents then
        // take no part in the new sibling order.
        object->SetActive(false);
        object->GetTransform()->SetParent(nullptr, false);
        object->Destroy();
    };
    // The lists are emptied before the first object goes, so a second call with them does nothing.
    // Figures go before the parents they hang from, and empty handles are skipped.
    for (const Handle<AvatarFullImage>& image : std::exchange(avatarImages, {}))
        if (image) discard(image->GetSceneObject());
    for (const Handle<RectTransform>& parent : std::exchange(avatarParents, {}))
        if (parent) discard(parent->GetSceneObject());
}

// Every failed check returns empty lists with Success false, so a failed call leaves the caller
// nothing to clean up.
AvatarLayoutManager::ArrangementResult AvatarLayoutManager::ArrangeAvatars(const ArrangementConfig& config) {
    ArrangementResult result;
    const std::string& name = config.ComponentName;
    if (config.Avatars.empty()) {
        Log::Warning("[" + name + "] No avatars provided");
        return result;
    }
    if (!config.LayoutConfiguration) {
        Log::Error("[" + name + "] AvatarLayoutConfiguration is not assigned!");
        return result;
    }
    if (!config.Container || !config.AvatarPrefab) {
        Log::Error("[" + name + "] " + (config.Container ? "Avatar template" : "Container") + " is not assigned!");
        return result;
    }
    // Avatars beyond the limit are dropped without a message: ten sprites use the layout for 8 and
    // show the first eight.
    const int count = std::min(static_cast<int>(config.Avatars.size()), MAX_AVATARS);
    const std::vector<AvatarPlacement>* placements = config.LayoutConfiguration->GetPlacements(count);
    if (!placements || placements->empty()) {
        Log::Warning(Format("[{0}] No avatar placement configuration found for {1} avatars.", name, count));
        return result;
    }
    // A configuration or an index list shorter than the avatars is no arrangement at all.
    if (static_cast<int>(placements->size()) < count || static_cast<int>(config.AvatarIndexes.size()) < count) {
        Log::Error(Format("[{0}] {1} placements and {2} avatar indexes for {3} avatars.", name, placements->size(),
                          config.AvatarIndexes.size(), count));
        return result;
    }
    // Without the display scale a placement's Scale applies as it stands, while its position still
    // follows the container's width.
    const float scaleFactor =
        config.UseDisplayScaleFactor
            ? GetDisplayScaleFactor(config.Container->Width(), config.LayoutConfiguration->_layoutType)
            : 1;
    const IAvatarsData* avatars = config.FranchiseData ? config.FranchiseData->GetAvatarsData() : nullptr;
    std::vector<std::pair<RectTransform*, int>> order;
    for (int i = 0; i < count; ++i) {
        const AvatarPlacement& placement = (*placements)[i];
        SceneObject* parentObject = SceneObject::Create<RectTransform>(Format("AvatarParent_{0}", i), config.Container);
        parentObject->SetLayer(Layers::UI);
        auto* parent = static_cast<RectTransform*>(parentObject->GetTransform());
        // The anchor is the container's bottom left corner, the origin that
        // NormalizedToPixelPosition measures from. Any other anchor would shift the figures.
        parent->SetAnchors({0, 0}, {0, 0});
        parent->SetPivot({0.5f, 0.5f});
        parent->SetAnchoredPosition(NormalizedCoordinateTransform::NormalizedToPixelPosition(
            placement.Position, config.Container, placement.AnchorSide));
        // The parent is a mere point that carries position, scale and angle; the figure is
        // attached to it by its head.
        parent->SetSizeDelta({0, 0});
        parent->SetLocalScale(Vector3::One * (placement.Scale * scaleFactor));
        parent->SetLocalEulerAngles({0, 0, placement.Angle});
        // Recorded before the template is instantiated, so that the clean-up on failure below also
        // finds this parent. The new instance goes with it as its child.
        result.AvatarParents.push_back(parent);

        auto* image = config.AvatarPrefab->Instantiate(parent)->GetComponent<AvatarFullImage>();
        if (!image) {
            Log::Error("[" + name + "] The avatar template has no AvatarFullImage");
            CleanUpAvatars(result.AvatarParents, result.AvatarImages);
            return result;
        }
        // The icon data is chosen by the index from the list, not by the loop position: the first
        // figure may well use icon 5.
        const int avatarIndex = config.AvatarIndexes[i];
        const AvatarIconData* icon = avatars ? &avatars->GetIcon(avatarIndex) : nullptr;
        image->Configure({.avatarIndex = avatarIndex,
                          .sprite = config.Avatars[i],
                          .headAnchorPoint = icon ? icon->FullSpeechBubblePosition : Vector2{},
                          .feetAnchorPoint = icon ? icon->BottomMiddleFeetPosition : Vector2{},
                          .anchorMode = AnchorMode::AnchorToHead});
        result.AvatarImages.push_back(image);
        order.emplace_back(parent, placement.RenderOrder);
    }
    // Highest render order first, so that it is drawn furthest back; equals keep their creation order.
    std::stable_sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
    // Render orders 0, 2 and 1 for avatars 0, 1 and 2 give the child order 1, 2, 0, with avatar 0
    // nearest. Indexes start at 0, so the parents also come before whatever children the container
    // already had.
    for (int k = 0; k < static_cast<int>(order.size()); ++k) order[k].first->SetSiblingIndex(k);
    result.Success = true;
    return result;
}

} // namespace QudaPlatform::CoBuilding
