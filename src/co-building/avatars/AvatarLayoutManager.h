#pragma once

#include <string>
#include <vector>

#include "engine/graphics/Sprite.h"
#include "engine/scene/ObjectTemplate.h"
#include "engine/ui/RectTransform.h"

namespace QudaPlatform::CoBuilding {

using namespace Engine;

class AvatarFullImage;
class VarnelFranchiseData;

/// The corner that a placement is measured from.
enum class AnchorSide { TL, BL, BR };

/// One avatar's place in a group scene. Both coordinates are fractions of the container's width.
struct AvatarPlacement {
    Vector2 Position;
    float Scale = 1;
    /// Degrees counter-clockwise.
    float Angle = 0;
    /// A higher value is drawn further back.
    int RenderOrder = 0;
    AnchorSide AnchorSide = AnchorSide::BL;
};

struct AvatarCountConfiguration {
    int AvatarCount = 0;
    /// One for each avatar, in avatar order.
    std::vector<AvatarPlacement> Placements;
};

enum class LayoutType { Card, Polaroid, DuzE };

/// Where the avatars of a group scene stand, for each number of builders.
class AvatarLayoutConfiguration : public Object {
public:
    LayoutType _layoutType = LayoutType::Card;
    std::vector<AvatarCountConfiguration> _configurations;

    /// The first for that count, or null with a warning.
    const AvatarCountConfiguration* GetConfiguration(int avatarCount) const;
    const std::vector<AvatarPlacement>* GetPlacements(int avatarCount) const;
    const AvatarPlacement* GetAvatarPlacement(int avatarCount, int avatarIndex) const;
    /// Logs the first fault as an error.
    bool ValidateConfigurations() const;
};

class CardAvatarLayoutPreset final : public AvatarLayoutConfiguration {};
class PolaroidAvatarLayoutPreset final : public AvatarLayoutConfiguration {};
class DuzeAvatarLayoutPreset final : public AvatarLayoutConfiguration {};

namespace NormalizedCoordinateTransform {
/// From the container's bottom left corner, in layout units.
Vector2 NormalizedToPixelPosition(Vector2 normalizedPosition, const RectTransform* container, AnchorSide anchorSide);
} // namespace NormalizedCoordinateTransform

/// Puts the builders' full figures into a container as a layout configuration places them, and takes them away.
/// It keeps nothing: the caller keeps what an arrangement made and hands it back to `CleanUpAvatars`.
class AvatarLayoutManager {
public:
    static constexpr float REFERENCE_WIDTH_CARD = 264;
    static constexpr float REFERENCE_WIDTH_POLAROID = 264;
    static constexpr float REFERENCE_WIDTH_DUZE = 844;
    /// A group scene shows no more builders than this.
    static constexpr int MAX_AVATARS = 8;

    struct ArrangementConfig {
        std::vector<Ref<Sprite>> Avatars;
        /// At least one for each entry of `Avatars`.
        std::vector<int> AvatarIndexes;
        const AvatarLayoutConfiguration* LayoutConfiguration = nullptr;
        RectTransform* Container = nullptr;
        /// Must carry an `AvatarFullImage` on its root.
        const ObjectTemplate* AvatarPrefab = nullptr;
        /// The source of the figures' head and feet points; without it they stand on (0, 0).
        const VarnelFranchiseData* FranchiseData = nullptr;
        /// Scales the avatars with the container's width.
        bool UseDisplayScaleFactor = false;
        /// Carried for tablet layouts; it changes nothing in the arrangement.
        bool ApplyTabletAdjustment = false;
        std::string ComponentName = "AvatarLayoutManager";
    };

    struct ArrangementResult {
        std::vector<Handle<RectTransform>> AvatarParents;
        std::vector<Handle<AvatarFullImage>> AvatarImages;
        bool Success = false;
    };

    static ArrangementResult ArrangeAvatars(const ArrangementConfig& config);
    /// Destroys the objects of both lists and empties them.
    static void CleanUpAvatars(std::vector<Handle<RectTransform>>& avatarParents,
                               std::vector<Handle<AvatarFullImage>>& avatarImages);
    static float GetDisplayScaleFactor(float containerWidth, LayoutType layoutType);
    /// A figure hangs from its head point, which lies right of the figure's middle: the share of the container's
    /// width by which a placement must lie right of where the figure's middle is meant to stand, for a figure drawn
    /// `scale` times its size against the layout's reference width.
    static float HeadPointShift(float scale, float referenceWidth);
};

} // namespace QudaPlatform::CoBuilding
