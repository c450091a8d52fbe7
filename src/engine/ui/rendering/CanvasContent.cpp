/*
 * Flattens the objects under a root canvas into a sorted list of items, which serves both touches
 * and drawing. The walk hands sorting order, opacity and masks down from parent to child; batching
 * then appends the items' vertices in the root's space to one mesh, and starts a new submesh
 * wherever the state needed for drawing changes. List and batches are kept until their flags are
 * cleared, and the batches also until the glyph atlas changes its generation. The renderer at the
 * end copies the batches when the mesh has a new version, which keeps its materials and property
 * blocks in step with the submeshes.
 */
#include "engine/ui/rendering/CanvasContent.h"

#include "engine/core/Collections.h"
#include "engine/core/Log.h"
#include "engine/graphics/Camera.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Masks.h"
#include "engine/ui/PlainPart.h"
#include "engine/ui/text/GlyphAtlas.h"

namespace Engine {
namespace {

/// The glyph atlas may start afresh in the middle of a pass, and again if it is still too small.
constexpr int MAX_BATCHING_PASSES = 4;

/// The enabled components of one object that matter to a canvas.
struct Parts {
    Canvas* OwnCanvas = nullptr;
    CanvasGroup* Group = nullptr;
    Graphic* Shown = nullptr;
    Mask* Stencil = nullptr;
    SoftMask* Fader = nullptr;
    RectMask* Clipper = nullptr;
    PlainPart* Plain = nullptr;
    bool IsCanvasOff = false;

    // The first enabled component of a kind wins. A canvas is noted even when it is off, because
    // the walk then has to leave out everything below it.
    explicit Parts(const SceneObject& object) {
        for (const Ref<Component>& component : object.Components()) {
            if (auto* canvas = component.As<Canvas>()) {
                OwnCanvas = canvas;
                IsCanvasOff = !canvas->Enabled();
            } else if (component->Enabled() && component.As<CanvasElement>()) {
                if (!Shown) Shown = component.As<Graphic>();
                if (!Group) Group = component.As<CanvasGroup>();
                if (!Stencil) Stencil = component.As<Mask>();
                if (!Fader) Fader = component.As<SoftMask>();
                if (!Clipper) Clipper = component.As<RectMask>();
                if (!Plain) Plain = component.As<PlainPart>();
            }
        }
    }
};

// The result is the upright box around the transformed area, so it grows when that is turned: a
// square of side 2 turned by 45 degrees gives a side of about 2.83.
Rect Transformed(Rect area, const Matrix4x4& matrix) {
    const Bounds bounds = Bounds(Vector3(area.Center()), Vector3(area.Size())).Transformed(matrix);
    return Rect::FromMinMax(bounds.Min().XY(), bounds.Max().XY());
}

// No outer area means no limit, which differs from an empty one that lets nothing through.
Rect Within(const std::optional<Rect>& outer, Rect area) { return outer ? Rect::Intersection(*outer, area) : area; }

Vector4 Corners(Rect area) { return {area.x, area.y, area.XMax(), area.YMax()}; }

/// One piece of a graphic whose mesh is a single quad over `area`, as `AddQuad` makes it: the plain part, or what is
/// left of the quad around or inside it. Nothing when the mesh is no such quad, for which the whole is drawn at once.
std::optional<UiMesh> PieceOf(const UiMesh& quad, Rect area, Rect plainArea, bool isAround, float pixelsPerUnit,
                              bool isPlain) {
    const std::vector<std::uint32_t> QUAD_INDICES{0, 1, 2, 0, 2, 3};
    // The margin below divides by the pixels per unit, so a canvas that reports 0 for them gets no
    // division into pieces.
    if (quad.Vertices.size() != 4 || quad.Indices != QUAD_INDICES || pixelsPerUnit <= 0 || area.IsEmpty()) return {};
    const UiVertex& low = quad.Vertices[0];
    const UiVertex& high = quad.Vertices[2];
    // The pieces are rebuilt from two opposite corners and one colour, so the quad has to fill the
    // area exactly and must not have a gradient.
    if (low.Position != area.Min() || high.Position != area.Min() + area.Size() ||
        std::ranges::any_of(quad.Vertices, [&](const UiVertex& vertex) { return vertex.Color != low.Color; }))
        return {};

    // A pixel's margin, for the smoothing of edges that a shader works out from its neighbours.
    const float margin = (isAround ? 1 : -1) / pixelsPerUnit;
    // The plain area is given in fractions. For 0.25 to 0.75 of a width of 100 at 2 pixels per
    // unit, the inner part runs from 24.5 to 75.5 if the plain part lies around it, and from 25.5
    // to 74.5 if it lies inside. Either way the plain part gives up the margin.
    const Rect inner =
        Rect::Intersection(Rect::FromMinMax(area.Min() + plainArea.Min() * area.Size() - Vector2::One * margin,
                                            area.Min() + plainArea.Max() * area.Size() + Vector2::One * margin),
                           area);
    // True for the plain part when that lies around, and for the rest when the plain part lies
    // inside.
    const bool isAroundPiece = isAround == isPlain;
    // An empty mesh means that this piece has nothing to draw; returning no mesh would instead
    // tell the caller that the quad cannot be divided.
    if (inner.IsEmpty()) return isAroundPiece ? quad : UiMesh{};
    UiMesh piece;
    const auto add = [&](Rect part) {
        if (part.IsEmpty()) return;
        const auto uvAt = [&](Vector2 point) {
            return low.Uv + (high.Uv - low.Uv) * ((point - area.Min()) / area.Size());
        };
        // The texture coordinates are interpolated over the whole quad, so the picture runs on
        // unbroken from piece to piece.
        piece.AddQuad(part, Rect::FromMinMax(uvAt(part.Min()), uvAt(part.Max())), low.Color);
    };
    if (isAroundPiece) {
        // Below, above, left and right of the inner part.
        const Vector2 min = area.Min(), max = area.Min() + area.Size();
        // The lower and upper strips take the full width and the side strips just the inner
        // height. No two overlap, as blending would show a pixel that is drawn twice.
        add(Rect::FromMinMax(min.x, min.y, max.x, inner.y));
        add(Rect::FromMinMax(min.x, inner.YMax(), max.x, max.y));
        add(Rect::FromMinMax(min.x, inner.y, inner.x, inner.YMax()));
        add(Rect::FromMinMax(inner.XMax(), inner.y, max.x, inner.YMax()));
    } else {
        add(inner);
    }
    return piece;
}

/// The values of one soft mask in "include/Interface.glsl", which the keyword SOFT_MASK reads.
struct FadeIds {
    PropertyId Texture, ToPlace, Uv, Shape;
};

// The names are put together once, on first use, and the list stays unchanged after that, so the
// returned reference remains valid. A depth outside the list throws.
const FadeIds& FadeIdsAt(int depth) {
    static const std::vector<FadeIds> ids = [] {
        std::vector<FadeIds> all;
        for (int i = 0; i < SoftMask::MAX_DEPTH; ++i) {
            const std::string n = std::to_string(i);
            all.push_back({"_SoftMask" + n, "_CanvasToSoftMask" + n, "_SoftMaskUv" + n, "_SoftMaskShape" + n});
        }
        return all;
    }();
    return ids.at(depth);
}

} // namespace

void CanvasContent::Collect() {
    if (std::exchange(_isCollected, true)) return;
    _items.clear();
    _layerCount = 0;
    // Must be set before the walk, which uses it to bring mask areas into the root's space.
    _worldToRoot = _root->GetTransform()->WorldToLocalMatrix();
    Visit(*_root->GetTransform(), {_root, _root->SortingOrder()});
    // Stability matters: within the same order and layer, items keep the order of the walk, so a
    // mask's opening and closing items still enclose its children.
    std::ranges::stable_sort(_items, {}, [](const Item& item) { return std::pair(item.SortingOrder, item.Layer); });
}

// The context is passed by value, so what an object changes in it reaches its children but not its
// siblings. An inactive object or a canvas that is off ends the walk for everything below.
void CanvasContent::Visit(const Transform& transform, Context context) {
    const Parts parts(*transform.GetSceneObject());
    if (!transform.GetSceneObject()->ActiveInHierarchy() || parts.IsCanvasOff) return;
    // Reading the pose also makes the transform report its next change.
    const Matrix4x4& toWorld = transform.LocalToWorldMatrix();

    if (parts.OwnCanvas) {
        context.Owner = parts.OwnCanvas;
        // A canvas with its own sorting starts without the masks of its parents but keeps their
        // opacity. The new layer number keeps its items together when another canvas has the same
        // sorting order.
        if (parts.OwnCanvas->OverrideSorting())
            context = {parts.OwnCanvas, parts.OwnCanvas->SortingOrder(), ++_layerCount, context.Alpha};
    }
    // Opacities multiply: a group at 0.5 inside another at 0.5 gives 0.25, or 0.5 if it ignores
    // its parents.
    if (parts.Group) context.Alpha = parts.Group->Alpha() * (parts.Group->IgnoreParentGroups() ? 1 : context.Alpha);

    // Copied before the object's own masks are added to the context, so these affect its children
    // and not its own graphic.
    Item own{context, parts.Shown};
    if (parts.Plain) {
        own.PlainArea = parts.Plain->Area();
        own.IsPlainAround = parts.Plain->IsAround();
    }
    if (parts.Shown && !parts.Shown->Maskable()) own.Masks = {};
    const bool opensMask = parts.Shown && parts.Stencil;
    if (opensMask) {
        // Brings the outer masks back even for a graphic that is not maskable, since the stencil
        // count of the children builds on theirs. The depth is raised for the children alone.
        own.Masks = context.Masks;
        own.Part = parts.Stencil->ShowMaskGraphic() ? Role::OpenMask : Role::OpenHiddenMask;
        ++context.Masks.StencilDepth;
        context.Masks.TouchArea = Within(
            context.Masks.TouchArea, Transformed(parts.Shown->GetRectTransform()->GetRect(), _worldToRoot * toWorld));
    }
    const bool opensFade = parts.Shown && parts.Fader;
    // A hidden item is skipped when drawing but stays in the list, so it can still take touches. A
    // graphic that opens a stencil mask keeps its role, because it has to write the stencil.
    if (opensFade && !opensMask && !parts.Fader->ShowMaskGraphic()) own.Part = Role::Hidden;
    if (parts.Shown) _items.push_back(own);
    if (opensFade) AddFade(context.Masks, *parts.Fader, *parts.Shown);
    if (parts.Clipper) Restrict(context.Masks, *parts.Clipper);

    for (int i = 0; i < transform.ChildCount(); ++i) Visit(*transform.GetChild(i), context);

    // Draws the same graphic once more after its children, to take the mask off the stencil again.
    own.Part = Role::CloseMask;
    if (opensMask) _items.push_back(own);
}

void CanvasContent::Restrict(Masking& masks, RectMask& mask) const {
    const RectTransform* rect = mask.GetRectTransform();
    const Rect padded = mask.Padding().Shrink(rect->GetRect());
    // Padding that uses up the whole rectangle leaves an area of zero, so that nothing of the
    // children shows.
    const Rect area = padded.IsEmpty() ? Rect::Zero : Transformed(padded, _worldToRoot * rect->LocalToWorldMatrix());
    masks.Clip = Within(masks.Clip, area);
    masks.TouchArea = Within(masks.TouchArea, area);
    // The clip is an upright box, which is not enough for a turned, rounded or soft mask. There is
    // room for one such shape, so an inner one replaces an outer one, whose box still counts
    // through the clip.
    const bool isTurned = rect->Rotation() != _root->GetTransform()->Rotation();
    if (isTurned || mask.CornerRadius() > 0 || mask.Softness() != Vector2::Zero) masks.Shape = &mask;
}

void CanvasContent::AddFade(Masking& masks, SoftMask& mask, Graphic& shape) const {
    // A mask beyond the limit is left out entirely, so its children are neither faded nor clipped
    // by it.
    if (masks.FadeCount == SoftMask::MAX_DEPTH) {
        Log::Warning("The soft mask on " + mask.ObjectName() + " lies inside too many others, and is left out.");
        return;
    }
    // Outer masks come first, and the place in this array selects the shader values that the mask
    // fills later.
    masks.Fades[masks.FadeCount++] = {&mask, &shape};
    // Nothing shows beyond the mask's picture, nor takes touches there.
    const Rect area =
        Transformed(shape.SoftMaskSource().Area, _worldToRoot * shape.GetTransform()->LocalToWorldMatrix());
    masks.Clip = Within(masks.Clip, area);
    masks.TouchArea = Within(masks.TouchArea, area);
}

// Hits are appended in drawing order, so among equals a later one was drawn on top. Opacity plays
// no part here.
void CanvasContent::Raycast(Vector2 screenPoint, std::vector<GraphicHit>& hits) {
    Collect();
    Camera* camera = _root->EventCamera();
    if (!camera && !_root->IsOverlay()) return;
    for (const Item& item : _items) {
        // The closing item repeats the graphic that opened the mask and would report it twice.
        if (item.Part == Role::CloseMask || !item.Graphic || !item.Graphic->RaycastTarget()) continue;
        const RectTransform* rect = item.Graphic->GetRectTransform();
        if (!rect->ContainsScreenPoint(screenPoint, camera, item.Graphic->RaycastPadding())) continue;

        const Vector3 point = *rect->ScreenToWorldPoint(screenPoint, camera);
        // Touch areas are kept in the root's space, so the point is taken there before the
        // comparison.
        if (item.Masks.TouchArea && !item.Masks.TouchArea->Contains(_worldToRoot.MultiplyPoint3x4(point).XY()))
            continue;
        // The raycaster on the item's nearest canvas decides, not the one on the root.
        const auto* raycaster = item.Owner->GetComponent<GraphicRaycaster>();
        if (!raycaster || !raycaster->Enabled() || !CanvasGroup::AllowsRaycasts(*rect)) continue;
        // Measured to the root canvas, so it is the same for all hits of one call.
        const float distance = camera ? camera->WorldToScreenPoint(_root->GetTransform()->Position()).z : 0;
        hits.push_back({item.Graphic, camera, distance, item.SortingOrder});
    }
}

const std::vector<CanvasContent::Batch>& CanvasContent::Batches() {
    for (int pass = 0; pass < MAX_BATCHING_PASSES; ++pass) {
        if (_isBatched && _atlasGeneration == GlyphAtlas::Generation()) break;
        Collect();
        _isBatched = true;
        // Noted before building, because laying out text may restart the atlas. The generation
        // then differs, and the next pass builds again with the glyphs' new places; noted
        // afterwards, the change would go unseen.
        _atlasGeneration = GlyphAtlas::Generation();
        BuildBatches();
    }
    return _batches;
}

void CanvasContent::BuildBatches() {
    ++CanvasStatistics::Current().BatchRebuilds;
    if (!_mesh) _mesh = Make<Mesh>();
    MeshData& mesh = _mesh->Edit();
    mesh.Clear();
    _batches.clear();

    std::optional<BatchKey> open;
    for (const Item& item : _items) {
        // A mask's opening and closing items have the same opacity, so they are skipped together
        // and the stencil stays balanced.
        if (!item.Graphic || item.Alpha <= 0 || item.Part == Role::Hidden) continue;
        // Items that open or close a mask stay whole, as they have to cover the same pixels on the
        // stencil both times.
        const bool isDivided = item.Part == Role::Draw && item.PlainArea;
        for (const Piece piece : isDivided ? std::vector{Piece::Varying, Piece::Plain} : std::vector{Piece::Whole}) {
            const int firstIndex = Count(mesh.Indices);
            AppendMesh(item, piece, mesh);
            // An item that adds nothing must not open a batch, or it would part two neighbours
            // that can be drawn together.
            if (Count(mesh.Indices) == firstIndex) continue;

            const BatchKey key{item.SortingOrder, MaterialOf(*item.Graphic), item.Graphic->MainTexture(), item.Part,
                               item.Masks,        piece == Piece::Plain};
            // Compares with the batch before and no further back, since drawing order must hold:
            // textures A, B, A give three batches.
            if (key != open) {
                open = key;
                // Batch and submesh are added together, so they share an index.
                _batches.push_back(MakeBatch(key));
                mesh.SubMeshes.push_back({firstIndex});
            }
            mesh.SubMeshes.back().IndexCount += Count(mesh.Indices) - firstIndex;
        }
    }
}

void CanvasContent::AppendMesh(const Item& item, Piece piece, MeshData& mesh) const {
    Graphic& graphic = *item.Graphic;
    const Rect area = graphic.GetRectTransform()->GetRect();
    Matrix4x4 toRoot = _worldToRoot * graphic.GetTransform()->LocalToWorldMatrix();
    // Leaves out what lies wholly outside the clip. An empty rectangle says nothing about where
    // its mesh lies, so it is dropped only by an empty clip.
    if (item.Masks.Clip &&
        (item.Masks.Clip->IsEmpty() || (!area.IsEmpty() && !item.Masks.Clip->Overlaps(Transformed(area, toRoot)))))
        return;
    const Color tint = graphic.Tint() * Color::White.WithAlpha(item.Alpha);
    // Does not hold for masks: a fully transparent one still has to write the stencil.
    if (item.Part == Role::Draw && tint.a * graphic.GetColor().a <= 0) return;

    const float pixelsPerUnit = PixelsPerUnitFor(toRoot);
    if (graphic.IsPixelAligned() && pixelsPerUnit > 0) {
        const Vector2 corner = _root->GetRectTransform()->GetRect().Min();
        // Rounds the origin to whole pixels, counted from the canvas's lower left corner: at a
        // scale factor of 2, an origin 10.3 units away is at pixel 20.6, is moved to 21 and ends
        // up at 10.5 units.
        const Vector2Int pixel = Vector2Int::Round((toRoot.Position().XY() - corner) * _root->ScaleFactor());
        toRoot.SetColumn(3,
                         Vector4(Vector3(corner + pixel.ToVector2() / _root->ScaleFactor(), toRoot.Position().z), 1));
    }

    const UiMesh& whole = graphic.MeshFor(pixelsPerUnit);
    const std::optional<UiMesh> divided =
        piece == Piece::Whole
            ? std::nullopt
            : PieceOf(whole, area, *item.PlainArea, item.IsPlainAround, pixelsPerUnit, piece == Piece::Plain);
    // If the quad cannot be divided, the varying piece draws all of it, so the plain one must add
    // nothing.
    if (piece == Piece::Plain && !divided) return;
    const UiMesh& source = divided ? *divided : whole;
    const auto firstVertex = static_cast<std::uint32_t>(mesh.Vertices.size());
    // The lower bound avoids a division by zero for a rectangle without width or height.
    const Vector2 size = Vector2::Max(area.Size(), Vector2::One * VECTOR_EPSILON);
    for (const UiVertex& vertex : source.Vertices) {
        const Vector2 place = (vertex.Position - area.Min()) / size;
        mesh.Vertices.push_back(toRoot.MultiplyPoint3x4(Vector3(vertex.Position)));
        mesh.Colors.emplace_back(vertex.Color * tint);
        // The last two values are the place across the rectangle, from 0 to 1, whatever part of a
        // texture the first two point at.
        mesh.Uvs[0].emplace_back(vertex.Uv.x, vertex.Uv.y, place.x, place.y);
    }
    // A graphic's indices count from its own first vertex, so they are moved on by what the mesh
    // already holds.
    for (const std::uint32_t index : source.Indices) mesh.Indices.push_back(firstVertex + index);
}

float CanvasContent::PixelsPerUnitFor(const Matrix4x4& toRoot) const {
    if (_root->RenderMode() == CanvasRenderMode::World) return 0;
    // The scale is taken in coarse steps, or every frame of a zoom would rasterise a new set of glyphs.
    constexpr float STEPS = 4;
    const float scale = toRoot.GetColumn(1).XYZ().Magnitude();
    // Rounds to quarters with a lower bound of a half: a scale of 1.1 becomes 1, 1.2 becomes 1.25
    // and 0.01 becomes 0.5.
    return _root->ScaleFactor() * Math::Max(Math::Round(scale * STEPS), STEPS / 2) / STEPS;
}

// Graphics without a material of their own share one per shader, because a different material
// would start a new batch.
Material* CanvasContent::MaterialOf(const Graphic& graphic) {
    if (Material* own = graphic.MaterialForRendering()) return own;
    for (Material* material : _defaultMaterials)
        if (material->GetShader()->Name() == graphic.DefaultShader()) return material;
    return _defaultMaterials.emplace_back(Make<Material>(graphic.DefaultShader()));
}

CanvasContent::Batch CanvasContent::MakeBatch(const BatchKey& key) const {
    Batch batch{key.SortingOrder, key.Material};
    MaterialPropertyBlock& values = batch.Values;
    if (key.Texture && !key.Texture->IsDestroyed()) values.SetTexture("_MainTex", key.Texture);
    if (key.Masks.Clip) {
        values.SetVector("_ClipRect", Corners(*key.Masks.Clip));
        values.EnableKeyword("CLIP_RECT");
    }
    if (const RectMask* shape = key.Masks.Shape) {
        // This area is in the mask's own space, where it is upright even if the mask is turned;
        // the matrix below takes points from the root's space there.
        const Rect area = shape->Padding().Shrink(shape->GetRectTransform()->GetRect());
        values.SetMatrix("_CanvasToMask",
                         shape->GetTransform()->WorldToLocalMatrix() * _root->GetTransform()->LocalToWorldMatrix());
        values.SetVector("_MaskRect", Corners(area));
        values.SetVector("_MaskShape", {shape->Softness().x, shape->Softness().y, shape->CornerRadius(), 1});
        values.EnableKeyword("RECT_MASK");
    }
    SetFadeValues(key.Masks, values);
    if (key.IsPlain) values.EnableKeyword("PLAIN_PART");

    // The stencil counts the masks that cover a pixel: each adds one where all outer ones do, and takes it off again.
    const bool closes = key.Part == Role::CloseMask;
    // For an outermost mask, the opening item expects 0 and raises it to 1, its children expect 1,
    // and the closing item, which has depth 0, expects 0 + 1 and lowers it again. Plain drawing
    // outside of masks sets no stencil values.
    if (key.Masks.StencilDepth > 0 || key.Part != Role::Draw) {
        values.SetInt("_Stencil", key.Masks.StencilDepth + (closes ? 1 : 0));
        values.SetInt("_StencilComp", static_cast<int>(CompareFunction::Equal));
    }
    if (key.Part != Role::Draw) {
        values.EnableKeyword("STENCIL_MASK");
        values.SetInt("_StencilOp",
                      static_cast<int>(closes ? StencilOp::DecrementSaturate : StencilOp::IncrementSaturate));
        // Closing writes no colour, or the mask's graphic would be painted over its children.
        values.SetInt("_ColorMask", key.Part == Role::OpenMask ? ColorWriteMask::All : 0);
    }
    return batch;
}

void CanvasContent::SetFadeValues(const Masking& masks, MaterialPropertyBlock& values) const {
    for (int i = 0; i < masks.FadeCount; ++i) {
        const Fade& fade = masks.Fades[i];
        // A skipped mask leaves its slot unset, and the others keep theirs.
        if (!fade.Mask || !fade.Shape) continue;
        const MaskSource source = fade.Shape->SoftMaskSource();
        const Vector2 size = Vector2::Max(source.Area.Size(), Vector2::One * VECTOR_EPSILON);
        // From the root's space to places from 0 to 1 across the mask's picture.
        const Matrix4x4 toPlace =
            Matrix4x4::Scale(Vector3(Vector2::One / size, 1)) * Matrix4x4::Translate(Vector3(-source.Area.Min())) *
            fade.Shape->GetTransform()->WorldToLocalMatrix() * _root->GetTransform()->LocalToWorldMatrix();
        const FadeIds& ids = FadeIdsAt(i);
        // For a picture from 10 to 60, a point at 35 in the shape's space gets the place (35 - 10)
        // / 50 = 0.5.
        values.SetMatrix(ids.ToPlace, toPlace);
        if (source.Texture && !source.Texture->IsDestroyed()) values.SetTexture(ids.Texture, source.Texture);
        values.SetVector(ids.Uv, {source.Uv.x, source.Uv.y, source.Uv.width, source.Uv.height});
        values.SetVector(ids.Shape, {fade.Mask->Softness(), fade.Shape->GetColor().a, fade.Mask->Alpha(), 1});
        values.EnableKeyword("SOFT_MASK");
    }
}

Mesh* CanvasRenderer::CurrentMesh() {
    if (!_content) return nullptr;
    const auto& batches = _content->Batches();
    // Asked for after the batches, since building them is what creates the mesh.
    Mesh& mesh = _content->GetMesh();
    // The exchange stores the new version and returns the old one, so the copying below is done
    // once per change of the mesh.
    if (std::exchange(_meshVersion, mesh.Version()) != mesh.Version()) {
        _batches = batches;
        SetSharedMaterials(Map(batches, &CanvasContent::Batch::Material));
    }
    return batches.empty() ? nullptr : &mesh;
}

// Refuses a camera only if the canvas is in camera mode and set to another one. The object must
// have a canvas, which is used without a check.
Mesh* CanvasRenderer::MeshFor(const Camera& camera) {
    const Canvas* canvas = GetComponent<Canvas>();
    const bool belongsToAnother = canvas->RenderMode() == CanvasRenderMode::Camera && canvas->WorldCamera() != &camera;
    return belongsToAnother ? nullptr : CurrentMesh();
}

// Reads the copy that was taken with the current mesh, so the mesh has to be asked for first; an
// index without a batch throws.
const MaterialPropertyBlock& CanvasRenderer::PropertyBlockFor(int subMesh) const { return _batches.at(subMesh).Values; }

} // namespace Engine
