/*
 * Finds what a camera sees and puts it in drawing order. `Cull` tests batches and single renderers
 * against the view volume, and a `RendererList` turns what is left into draws with sort keys, one
 * or more for each material slot that passes its filter. `Draw` then joins neighbouring batch
 * members into instanced runs, whose poses are streamed before the first draw is issued. Shadow
 * casters go through the same list without a test against the view, and `ShadowCascade` fits the
 * light's projection to them or to a slice of the view. Batches may change between the making of a
 * list and its drawing, so the list holds on to the members that it was made with.
 */
#include "engine/graphics/pipeline/Culling.h"

#include "engine/core/Collections.h"
#include "engine/graphics/Graphics.h"

namespace Engine {
namespace {

std::array<Plane, 6> ViewVolume(const Camera& camera) {
    // Projection times view goes from world to clip space, so the planes come out in world space,
    // as the bounds are.
    return FrustumPlanes(camera.ProjectionMatrix() * camera.WorldToCameraMatrix());
}

/// Bits that sort as the number does.
uint32_t Sortable(float value) {
    const auto bits = std::bit_cast<uint32_t>(value);
    // Positive numbers get the top bit and so lie above the negative ones, whose bits are inverted
    // because they grow as the number falls. 1 turns from 0x3F800000 into 0xBF800000, -1 from
    // 0xBF800000 into 0x407FFFFF, and -2 from 0xC0000000 into 0x3FFFFFFF.
    return bits & 0x80000000 ? ~bits : bits | 0x80000000;
}

uint64_t Pack(uint32_t high, uint32_t low) { return static_cast<uint64_t>(high) << 32 | low; }

// The three words are compared in turn, so a later one matters only where the earlier ones are
// equal.
std::array<uint64_t, 3> SortKey(const VisibleRenderer& visible, const Material& material, int slot,
                                DrawSorting sorting) {
    // The last word settles ties by renderer and then by material slot, so the order does not vary
    // from frame to frame.
    const uint64_t creation = Pack(visible.Source->InstanceId(), slot);
    if (sorting == DrawSorting::None) return {0, 0, creation};
    // Flipping the top bit lets a signed order sort as unsigned: -1 becomes 0x7FFFFFFF and 0
    // becomes 0x80000000. The queue moves up 16 bits, which leaves the low ones free for the
    // shader below; it must therefore lie within 0 to 65535.
    const uint64_t stage =
        Pack(static_cast<uint32_t>(visible.Source->SortingOrder) ^ 0x80000000, material.RenderQueue() << 16);
    if (sorting == DrawSorting::FrontToBack) return {stage, Sortable(visible.Distance), creation};
    // Inverting the bits turns the order round, so the farthest is drawn first.
    if (sorting == DrawSorting::Transparent) return {stage, ~Sortable(visible.Distance), creation};
    // The remaining sorting groups by shader and then by material, so that state changes less
    // often, and goes from near to far within a material.
    return {stage | static_cast<uint16_t>(material.GetShader()->Index()),
            Pack(material.InstanceId(), Sortable(visible.Distance)), creation};
}

PropertyId CasterPass() {
    // Converted once, on the first call, and not during static initialisation.
    static const PropertyId CASTER_PASS = Shader::SHADOW_CASTER_PASS;
    return CASTER_PASS;
}

bool CastsShadow(const Renderer& renderer) {
    // Goes by this one material, where `HasPass` looks through the whole list.
    const Material* material = renderer.SharedMaterial();
    return renderer.CastShadows && material && material->GetShader()->FindPass(CasterPass()) >= 0;
}

bool HasPass(const Renderer& renderer, PropertyId tag) {
    return std::ranges::any_of(renderer.SharedMaterials(), [&](const Ref<Material>& material) {
        return material.IsAlive() && material->GetShader()->FindPass(tag) >= 0;
    });
}

} // namespace

CullingView::CullingView(const Camera& camera)
    : Volume(ViewVolume(camera)),
      Eye(camera.GetTransform()->Position()),
      Forward(camera.GetTransform()->Forward()),
      IsOrthographic(camera.Orthographic) {}

// Measured to the centre of the bounds. Without orthographic projection the distance stays
// squared, which sorts the same and saves a root; with it, depth along the view counts, and is
// negative behind the eye.
float CullingView::DistanceTo(const Bounds& bounds) const {
    const Vector3 offset = bounds.Center - Eye;
    return IsOrthographic ? Vector3::Dot(offset, Forward) : offset.SqrMagnitude();
}

CullingResults Cull(const Camera& camera, LayerMask layers, std::optional<PropertyId> passTag) {
    CullingResults results{.Lights = CullLights(camera), .View = CullingView(camera)};
    const CullingView& view = *results.View;
    for (int layer = 0; layer < Layers::COUNT; ++layer) {
        if (!Layers::Contains(layers, layer)) continue;
        const LayerRenderers& renderers = Renderer::EnabledOn(layer, passTag);
        for (const std::shared_ptr<RendererBatch>& batch : renderers.Batches) {
            // The bit is a quick first test and the materials then decide. The first member
            // answers for the whole batch, so a listed batch must have at least one.
            if (passTag && ((batch->PassTags & EnabledRenderer::TagBit(*passTag)) == 0 ||
                            !HasPass(*batch->Members()->front(), *passTag)))
                continue;
            const Bounds& bounds = batch->WorldBounds();
            // One touch lets the whole batch through; the list tests the members separately when
            // it draws them one by one.
            if (bounds.TouchesVolume(view.Volume)) results.Batches.push_back({batch, layer, view.DistanceTo(bounds)});
        }
        const std::vector<EnabledRenderer>& singles = renderers.Singles;
        // By index: building a mesh may enable further renderers.
        for (size_t i = 0; i < singles.size(); ++i) {
            const EnabledRenderer& entry = singles[i];
            // The tag first: it is in the list, where the materials are behind the renderer.
            if (passTag && !entry.MayHavePass(*passTag)) continue;
            // `MeshFor` below may grow the list and move its entries. `entry` is not read after
            // that call, and this reference is to the renderer itself.
            Renderer& renderer = *entry.Source;
            if (passTag && !HasPass(renderer, *passTag)) continue;
            const Bounds& bounds = renderer.WorldBounds();
            // Asked only once the bounds are in view, so no mesh is built for what cannot be seen.
            // A null mesh leaves the renderer out.
            Mesh* mesh = bounds.TouchesVolume(view.Volume) ? renderer.MeshFor(camera) : nullptr;
            if (mesh) results.Renderers.push_back({&renderer, mesh, layer, view.DistanceTo(bounds)});
        }
    }
    return results;
}

std::vector<Light*> CullLights(const Camera& camera) {
    const auto volume = ViewVolume(camera);
    return Filter(Light::AllEnabled(), [&](const Light* light) {
        // A cube with sides of twice the range encloses all that the light reaches. It may let
        // through a light whose corner alone touches the view, but does not lose one that matters.
        // Directional lights have no such limit and are kept.
        const Bounds reach(light->GetTransform()->Position(), Vector3::One * (2 * light->Range));
        return light->Kind == LightType::Directional || reach.TouchesVolume(volume);
    });
}

bool CanCull(const Camera& camera) {
    const Matrix4x4 projection = camera.ProjectionMatrix();
    // A NaN or an infinity in the matrix would spread into the planes and make their tests
    // meaningless. `Cull` does not check this itself.
    const bool isFinite =
        std::all_of(projection.Data(), projection.Data() + 16, [](float value) { return std::isfinite(value); });
    return isFinite && camera.PixelWidth() > 0 && camera.PixelHeight() > 0;
}

RendererList::RendererList(const CullingResults& visible, const RendererListFilter& filter) {
    // An estimate of one draw for each renderer or member. Several material slots can exceed it,
    // and the vector then grows.
    size_t expected = visible.Renderers.size();
    for (const VisibleBatch& entry : visible.Batches) expected += entry.Source->Members()->size();
    _draws.reserve(expected);
    for (const VisibleRenderer& entry : visible.Renderers) Add(entry, filter);
    for (const VisibleBatch& entry : visible.Batches) Add(entry, visible.View, filter);

    // The keys are sorted apart from the draws, which are large, and the draws then put in their order; the index
    // would settle a tie as the order of adding does.
    std::vector<std::pair<std::array<uint64_t, 3>, uint32_t>> order;
    order.reserve(_draws.size());
    for (size_t i = 0; i < _draws.size(); ++i) order.emplace_back(_draws[i].Key, static_cast<uint32_t>(i));
    std::ranges::sort(order);
    std::vector<Entry> sorted;
    sorted.reserve(_draws.size());
    for (const auto& [key, index] : order) sorted.push_back(_draws[index]);
    _draws = std::move(sorted);
}

void RendererList::Add(const VisibleRenderer& visible, const RendererListFilter& filter) {
    if (!Layers::Contains(filter.Layers, visible.Layer)) return;
    const auto& materials = visible.Source->SharedMaterials();
    for (int slot = 0; slot < Count(materials); ++slot) {
        // Also leaves the pass for this material in `_lastPass`, which has to be read before the
        // next call.
        const Material* material = DrawnMaterial(materials[slot], filter);
        if (!material) continue;
        // Slots beyond the last submesh draw that submesh again: slot 3 of a mesh with two
        // submeshes gives min(3, 1) = 1.
        _draws.push_back({SortKey(visible, *material, slot, filter.Sorting), visible.Source, visible.Geometry, material,
                          std::min(slot, visible.Geometry->SubMeshCount() - 1), _lastPass});
    }
}

void RendererList::Add(const VisibleBatch& visible, const std::optional<CullingView>& view,
                       const RendererListFilter& filter) {
    RendererBatch& batch = *visible.Source;
    if (!Layers::Contains(filter.Layers, visible.Layer) || batch.IsEmpty()) return;
    // In these two orders other draws may have to come between the members, so each gets an entry
    // and a key of its own. Otherwise one entry serves the whole batch.
    const bool isOneByOne = filter.Sorting == DrawSorting::None || filter.Sorting == DrawSorting::Transparent;
    Mesh* geometry = &batch.Geometry();
    const RendererBatch::MemberList& members = *batch.Members();
    bool isHeld = false;
    // The entries carry plain pointers to the batch and its member list, so `_held` keeps both for
    // the life of the list. They are added once, however many slots are drawn, and not at all if
    // none is.
    const auto hold = [&] {
        if (!std::exchange(isHeld, true)) _held.emplace_back(visible.Source, batch.Members());
    };
    const auto& materials = batch.Materials();
    for (int slot = 0; slot < Count(materials); ++slot) {
        const Material* material = DrawnMaterial(materials[slot], filter);
        if (!material) continue;
        hold();
        const int subMesh = std::min(slot, geometry->SubMeshCount() - 1);
        if (!isOneByOne) {
            // The earliest member stands for all: they share all that the key reads but the creation number.
            const VisibleRenderer first{members.front(), geometry, visible.Layer, visible.Distance};
            // No member number is given, which marks the entry as the whole batch for `Draw`.
            _draws.push_back({SortKey(first, *material, slot, filter.Sorting), first.Source, geometry, material,
                              subMesh, _lastPass, &batch, &members});
            continue;
        }
        const std::span<const Bounds> bounds = batch.MemberBounds();
        for (size_t i = 0; i < members.size(); ++i) {
            // The batch as a whole was in view, but this member may not be. Without a view, as for
            // shadow casters, each member stays, at distance 0.
            if (view && !bounds[i].TouchesVolume(view->Volume)) continue;
            const VisibleRenderer seen{members[i], geometry, visible.Layer, view ? view->DistanceTo(bounds[i]) : 0};
            _draws.push_back({SortKey(seen, *material, slot, filter.Sorting), seen.Source, geometry, material, subMesh,
                              _lastPass, &batch, &members, static_cast<int>(i)});
        }
    }
}

const Material* RendererList::DrawnMaterial(const Ref<Material>& material, const RendererListFilter& filter) {
    if (!material.IsAlive()) return nullptr;
    // Both ends of the queue range are included.
    if (material->RenderQueue() < filter.Queues.Min || material->RenderQueue() > filter.Queues.Max) return nullptr;
    // The pass is looked up only when the shader differs from the one before. That holds because a
    // list is built with a single filter, and so with a single pass tag.
    if (std::exchange(_lastShader, material->GetShader()) != material->GetShader())
        _lastPass = _lastShader->FindPass(filter.PassTag);
    return _lastPass < 0 ? nullptr : material.Get();
}

// Walks the draws twice: first to gather the runs with their poses and values, then to draw in
// sorted order.
void RendererList::Draw() const {
    struct Run {
        size_t First, End;
        int FirstPose;
        bool AreMirrored;
        /// Into the values of all runs, where its materials differ in them.
        std::optional<size_t> FirstValue;
    };
    std::vector<Run> runs;
    std::vector<Matrix4x4> poses;
    std::vector<Vector4> values;
    // Each draw adds at most one pose.
    if (!_held.empty()) poses.reserve(_draws.size());
    for (size_t i = 0; i < _draws.size();) {
        if (!_draws[i].IsMember()) {
            ++i;
            continue;
        }
        const int firstPose = Count(poses);
        bool areMirrored = false;
        const size_t end = RunEnd(i, poses, areMirrored);
        // A run of one is drawn plainly, so the pose it may have added is taken off again. With
        // draws 0 to 2 alike, 3 alone, and 4 and 5 alike, the second run still begins at pose 3.
        if (end - i > 1)
            runs.push_back({i, end, firstPose, areMirrored, AppendInstanceValues(i, end, values)});
        else
            poses.resize(firstPose);
        i = end;
    }
    // All at once: a write into a buffer that a draw of the frame has read waits for that draw.
    const Graphics::Instances streamed =
        runs.empty() ? Graphics::Instances() : Graphics::StreamInstances(poses, values);

    auto run = runs.begin();
    for (size_t i = 0; i < _draws.size();) {
        const Entry& draw = _draws[i];
        // The runs were found in the order of the draws, so one iterator keeps pace.
        if (run != runs.end() && run->First == i) {
            std::optional<size_t> valuesAt;
            // `FirstValue` counts vectors while the buffer wants bytes: value 5 lies 5 * 16 = 80
            // bytes past the start of the values.
            if (run->FirstValue) valuesAt = *streamed.Values + *run->FirstValue * sizeof(Vector4);
            Graphics::DrawMeshInstances(
                *draw.Geometry, draw.Geometry->GetSubMesh(draw.SubMesh),
                {streamed.Buffer, run->FirstPose, static_cast<int>(run->End - run->First), run->AreMirrored, valuesAt},
                *draw.Surface, draw.Pass);
            i = run++->End;
            continue;
        }
        // Single renderers, and members that joined no run, are drawn with their own property
        // block.
        if (!draw.Batch || draw.IsMember()) {
            Graphics::DrawMesh(*draw.Geometry, draw.SubMesh, PoseOf(draw), *draw.Surface, draw.Pass,
                               &draw.Source->PropertyBlockFor(draw.SubMesh));
        } else if (draw.IsBatchAsMade()) {
            draw.Batch->Draw(draw.SubMesh, *draw.Surface, draw.Pass);
        } else {
            // The batch has changed since: the members that it had then are drawn on their own.
            for (const Renderer* member : *draw.Members)
                Graphics::DrawMesh(*draw.Geometry, draw.SubMesh, member->ObjectToWorld(), *draw.Surface, draw.Pass,
                                   &member->PropertyBlockFor(draw.SubMesh));
        }
        ++i;
    }
}

const Matrix4x4& RendererList::PoseOf(const Entry& draw) {
    // The batch keeps the poses of its members, as long as they are the members that the list was made with.
    if (draw.IsMember() && draw.IsBatchAsMade()) return draw.Batch->Poses()[static_cast<size_t>(draw.Member)];
    return draw.Source->ObjectToWorld();
}

// Returns the index after the last draw that can share an instanced draw with `first`, and appends
// the pose of each draw accepted.
size_t RendererList::RunEnd(size_t first, std::vector<Matrix4x4>& poses, bool& areMirrored) const {
    const Entry& head = _draws[first];
    size_t end = first;
    for (; end < _draws.size(); ++end) {
        const Entry& draw = _draws[end];
        // A member given a property block since the list was made is drawn on its own.
        if (!draw.IsMember() || draw.Geometry != head.Geometry || draw.SubMesh != head.SubMesh ||
            draw.Pass != head.Pass || !head.Surface->DrawsLike(*draw.Surface) ||
            !draw.Source->PropertyBlockFor(draw.SubMesh).IsEmpty())
            break;
        const Matrix4x4& pose = PoseOf(draw);
        // Mirrored poses turn the front faces round, which holds for a whole draw.
        const bool isMirrored = draw.IsBatchAsMade() ? draw.Batch->IsMirrored(static_cast<size_t>(draw.Member))
                                                     : Graphics::IsMirroring(pose);
        // The first draw sets the direction, and the run ends at the first pose that differs from
        // it.
        if (end == first) areMirrored = isMirrored;
        if (isMirrored != areMirrored) break;
        poses.push_back(pose);
    }
    // A first draw with a property block ends the loop at once. The run still counts as one, or
    // the loop in `Draw` would never move on.
    return std::max(end, first + 1);
}

// Returns nothing when each draw has the same values as the first, whose material then serves for
// the whole run.
std::optional<size_t> RendererList::AppendInstanceValues(size_t first, size_t end, std::vector<Vector4>& values) const {
    const Material& head = *_draws[first].Surface;
    const std::span<const Vector4> own = head.InstanceValues();
    const auto isHeads = [&](const Entry& draw) {
        return draw.Surface == &head || std::ranges::equal(draw.Surface->InstanceValues(), own,
                                                           [](Vector4 a, Vector4 b) { return a.Equals(b); });
    };
    const auto run = std::span(_draws).subspan(first, end - first);
    if (std::ranges::all_of(run, isHeads)) return std::nullopt;
    // An index and not a pointer, since later runs may make the vector move.
    const size_t at = values.size();
    // One set for each draw, in the order of the poses: four draws with two values each add eight
    // vectors.
    for (const Entry& draw : run) Append(values, draw.Surface->InstanceValues());
    return at;
}

// No test against the view here: something outside it can still throw a shadow into it.
ShadowCasters ShadowCasters::Find(const Camera& camera, LayerMask layers) {
    ShadowCasters casters;
    CullingResults found;
    // Corners rather than a growing box, whose rounding would depend on the order of the renderers.
    Vector3 min = Vector3::One * std::numeric_limits<float>::infinity();
    Vector3 max = -min;
    const auto include = [&](const Bounds& bounds) {
        min = Vector3::Min(min, bounds.Min());
        max = Vector3::Max(max, bounds.Max());
    };
    for (int layer = 0; layer < Layers::COUNT; ++layer) {
        if (!Layers::Contains(layers, layer)) continue;
        const LayerRenderers& renderers = Renderer::EnabledOn(layer, CasterPass());
        for (const std::shared_ptr<RendererBatch>& batch : renderers.Batches) {
            if ((batch->PassTags & EnabledRenderer::TagBit(CasterPass())) == 0 ||
                !CastsShadow(*batch->Members()->front()))
                continue;
            found.Batches.push_back({batch, layer, 0});
            include(batch->WorldBounds());
        }
        // Works on a copy, because `MeshFor` may enable further renderers and so upset the loop.
        // Those that join meanwhile are left out of this copy.
        for (const EnabledRenderer& entry : std::vector(renderers.Singles)) {
            if (!entry.MayHavePass(CasterPass())) continue;
            Renderer* renderer = entry.Source;
            Mesh* mesh = CastsShadow(*renderer) ? renderer->MeshFor(camera) : nullptr;
            if (!mesh) continue;
            found.Renderers.push_back({renderer, mesh, layer, 0});
            include(renderer->WorldBounds());
        }
    }
    // With no casters the corners are still infinite, so the bounds keep their initial value.
    if (!found.Renderers.empty() || !found.Batches.empty()) casters.WorldBounds = Bounds::FromMinMax(min, max);
    // `found` has no view, so no member is dropped. It can go afterwards, as the list holds the
    // batches it draws.
    casters.Draws = RendererList(found, {Shader::SHADOW_CASTER_PASS});
    return casters;
}

// Fits a square projection along the light to one slice of the camera's view, or to the casters
// where their sphere is smaller.
ShadowCascade ShadowCascade::Compute(const Camera& camera, const Light& light, const Bounds& casters, float distance,
                                     int index, int count, Vector3 ratios) {
    // Room around the casters for a wide filter.
    constexpr float MARGIN = 1.08f;
    // The ratios are the fractions of the distance where slices meet. With distance 100, four
    // cascades and ratios 0.1, 0.3 and 0.6, slice 0 runs from the near plane to 10, slice 1 from
    // 10 to 30, and slice 3 from 60 to 100.
    const float start = index == 0 ? camera.NearClipPlane : distance * ratios[index - 1];
    const float end = index == count - 1 ? distance : distance * ratios[index];
    std::array<Vector3, 8> corners;
    // The bits of `i` choose the corner: 5 is binary 101, so right, bottom and far.
    for (int i = 0; i < Count(corners); ++i)
        corners[i] = camera.ViewportToWorldPoint({i & 1 ? 1.0f : 0.0f, i & 2 ? 1.0f : 0.0f, i & 4 ? end : start});
    const Vector3 center = Bounds::FromPoints(corners).Center;
    float radius = 0;
    for (const Vector3 corner : corners) radius = Math::Max(radius, Vector3::Distance(corner, center));

    // Spheres keep their size as the light turns, so the shadows keep their softness.
    const Matrix4x4 view = Matrix4x4::Scale({1, 1, -1}) * Matrix4x4::Rotate(light.GetTransform()->Rotation().Inverse());
    // The epsilon keeps the radius above zero for casters without extent, which would otherwise
    // give a projection of no width.
    const float casterRadius = casters.Extents.Magnitude() * MARGIN + VECTOR_EPSILON;
    const Vector3 casterCenter = view.MultiplyPoint3x4(casters.Center);
    // The smaller sphere wins, so few casters get more of the map: with radii of 12 for the
    // casters and 40 for the slice, the box is 24 wide and centred on the casters.
    const Vector3 middle = casterRadius < radius ? casterCenter : view.MultiplyPoint3x4(center);
    const float half = Math::Min(casterRadius, radius);
    // The view turns but does not move, and flips z, so what lies ahead has negative z. Casters at
    // z = -20 with radius 5 and a near plane of 0.2 give depths from 14.8 to 25. The depth covers
    // all casters, since one outside the slice can still shade it. The sphere returned is that of
    // the slice, in world space, even when the box was fitted to the casters.
    return {view,
            Matrix4x4::Ortho(middle.x - half, middle.x + half, middle.y - half, middle.y + half,
                             -casterCenter.z - casterRadius - light.ShadowNearPlane, -casterCenter.z + casterRadius),
            Vector4(center, radius)};
}

} // namespace Engine
