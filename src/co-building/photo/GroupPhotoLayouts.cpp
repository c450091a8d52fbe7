#include "co-building/photo/GroupPhotoLayouts.h"

#include "engine/storage/Resources.h"

namespace QudaPlatform::CoBuilding::GroupPhotoLayouts {
namespace {

/// A row for each count: spread evenly across the width, the odd ones a little higher, smaller and further back,
/// all tilted slightly towards the middle. `scale` sizes a full figure against the layout's reference width; the
/// figures' middles, not their head points, are spread evenly, so that the row stands in the middle of the picture.
template <class Preset>
Ref<Preset> Row(LayoutType type, float scale, float headHeight, float referenceWidth) {
    auto preset = Make<Preset>();
    preset->_layoutType = type;
    for (int count = 1; count <= AvatarLayoutManager::MAX_AVATARS; ++count) {
        AvatarCountConfiguration configuration{.AvatarCount = count};
        const float shrink = count > 5 ? 0.8f : 1;
        for (int i = 0; i < count; ++i) {
            const bool back = count > 1 && i % 2 == 1;
            const float x = (i + 1.0f) / (count + 1);
            const float figureScale = scale * shrink * (back ? 0.9f : 1);
            configuration.Placements.push_back({
                .Position = {x + AvatarLayoutManager::HeadPointShift(figureScale, referenceWidth),
                             headHeight + (back ? 0.06f : 0)},
                .Scale = figureScale,
                .Angle = (0.5f - x) * 16,
                .RenderOrder = back ? 1 : 0,
                .AnchorSide = AnchorSide::BL,
            });
        }
        preset->_configurations.push_back(std::move(configuration));
    }
    return preset;
}

const Resource<PolaroidAvatarLayoutPreset> POLAROID("PhotoMoment/PolaroidAvatarLayout", [] {
    return Row<PolaroidAvatarLayoutPreset>(LayoutType::Polaroid, 0.3f, 0.32f,
                                           AvatarLayoutManager::REFERENCE_WIDTH_POLAROID);
});
const Resource<CardAvatarLayoutPreset> CARD("PhotoMoment/CardAvatarLayout", [] {
    return Row<CardAvatarLayoutPreset>(LayoutType::Card, 0.3f, 0.32f, AvatarLayoutManager::REFERENCE_WIDTH_CARD);
});

} // namespace

Ref<AvatarLayoutConfiguration> Polaroid() { return POLAROID.Load(); }
Ref<AvatarLayoutConfiguration> Card() { return CARD.Load(); }

} // namespace QudaPlatform::CoBuilding::GroupPhotoLayouts
