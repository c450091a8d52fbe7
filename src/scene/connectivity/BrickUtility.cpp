/*
 * Supplies the layers, the collider buffer and the box arithmetic that connection queries share.
 * An overlap query writes its hits into the span from `ColliderBuffer`, and `InCreationOrder` then
 * sorts the filled front of that same memory and returns a view of it. The view therefore holds
 * good only until the next query writes to the buffer.
 */
#include "scene/connectivity/BrickUtility.h"

#include <algorithm>

#include "scene/BoundsUtils.h"
#include "scene/RenderConstants.h"

namespace QudaPlatform {

const Matrix4x4 BrickUtility::LU_5_OFFSET = Matrix4x4::Translate({-LU_5, 0, -LU_5});

int BrickUtility::LayerOf(std::string_view layerName) {
    RenderConstants::PrepareLayers();
    return Layers::FromName(layerName);
}

LayerMask BrickUtility::ConnectivityConnectorMask() { return RenderConstants::CONNECTIVITY_CONNECTOR_LAYER.Bit(); }

LayerMask BrickUtility::ConnectivityReceptorMask() { return RenderConstants::CONNECTIVITY_RECEPTOR_LAYER.Bit(); }

LayerMask BrickUtility::ConnectivityMask() { return ConnectivityConnectorMask() | ConnectivityReceptorMask(); }

std::span<Collider*> BrickUtility::ColliderBuffer() {
    static std::array<Collider*, COLLIDER_BUFFER_SIZE> buffer{};
    return buffer;
}

std::span<Collider*> BrickUtility::InCreationOrder(std::span<Collider*> hits, int count) {
    // `count` must lie between 0 and the size of `hits`; entries past it are left over from
    // earlier queries and stay out of the sort.
    const std::span<Collider*> taken = hits.first(static_cast<size_t>(count));
    std::ranges::stable_sort(taken, std::less{}, &Collider::CreationOrder);
    return taken;
}

Bounds BrickUtility::ComputeBounds(const SceneBrickList& bricks, const Matrix4x4& /*transformation*/) {
    RendererHandles renderers;
    for (const SceneBrick* brick : bricks)
        if (brick) Append(renderers, brick->Renderers);
    return BoundsUtils::CalculateVerticesBounds(renderers);
}

Bounds BrickUtility::ComputeBounds(const SceneBrickList& bricks) { return ComputeBounds(bricks, Matrix4x4::Identity); }

std::array<Vector3, 8> BrickUtility::GetBoundingCorners(const Bounds& bounds, const Matrix4x4& transformation) {
    // In the result, entry 0 is the mapped minimum and entry 7 the mapped maximum; entries 1 to 3
    // take one coordinate from the maximum and 4 to 6 take two.
    const Vector3 a = transformation.MultiplyPoint(bounds.Min());
    const Vector3 b = transformation.MultiplyPoint(bounds.Max());
    return {{{a.x, a.y, a.z},
             {b.x, a.y, a.z},
             {a.x, b.y, a.z},
             {a.x, a.y, b.z},
             {b.x, b.y, a.z},
             {b.x, a.y, b.z},
             {a.x, b.y, b.z},
             {b.x, b.y, b.z}}};
}

void BrickUtility::GetMinMax(std::span<const Vector3> positions, Vector3& min, Vector3& max) {
    // With no positions both outputs keep the caller's values, so the caller must set them
    // beforehand.
    if (positions.empty()) return;
    // Starting from the first position keeps the origin out of the result: x values 2 and 5 give 2
    // to 5, not 0 to 5.
    min = max = positions.front();
    for (const Vector3 position : positions) {
        min = Vector3::Min(min, position);
        max = Vector3::Max(max, position);
    }
}

} // namespace QudaPlatform
