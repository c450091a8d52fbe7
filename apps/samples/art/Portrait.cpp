/*
 * Renders bricks to a bitmap with a small software rasteriser. Portrait builds a Canvas, whose
 * constructor fixes the view and scale before anything is drawn, then sends it the parts and the
 * open studs. Draw moves vertices to the screen and DrawTriangle keeps the nearest surface in an
 * opaque or a clear layer, so meshes may come in any order. Resolve finally merges the layers and
 * averages the samples down to the requested size.
 */
#include "samples/art/Portrait.h"

#include "engine/core/Collections.h"
#include "samples/model/Framing.h"
#include "samples/parts/Meshes.h"

#include <cmath>
#include <unordered_set>

namespace QudaPlatform::Samples {
namespace {

// Samples per pixel along each axis, so memory and fill work grow with its square.
constexpr int SUPERSAMPLING = 2;
/// Keeps a print in front of the plastic under it.
constexpr float PRINT_LIFT = 0.02f;

struct ScreenVertex {
    /// Pixels, and centimetres towards the viewer.
    Vector3 Position;
    // Brightness factor for the colour, from 0.44 to 1.04 for a normal of length one.
    float Light = 0;
    Vector2 Uv;
};

struct Fragment {
    float Depth = Math::MIN_FLOAT;
    Color Shade;
};

// A tint with alpha below 1 sends the whole mesh to the clear layer. The picture is borrowed and
// must outlive the call to Draw.
struct Finish {
    Color Tint;
    const Bitmap* Picture = nullptr;
    /// The picture is all there is, and where it is transparent there is nothing.
    bool IsDecal = false;
};

/// A depth-buffered view that keeps the nearest opaque and the nearest clear surface of every pixel.
class Canvas {
public:
    Canvas(const Model& model, const BrickList& framed, const PortraitOptions& options)
        : _size(options.Size * SUPERSAMPLING), _opaque(_size.x * _size.y), _clear(_opaque.size()) {
        const Viewpoint view(options.Yaw, false);
        _toView =
            Matrix4x4(Vector4(view.Right()), Vector4(view.Up()), Vector4(view.Backwards()), {0, 0, 0, 1}).Transposed();
        // The bounds grow from the first brick, so `framed` needs at least one.
        Bounds seen = model.Bricks[framed.at(0)].Extent().Transformed(_toView);
        for (const int brick : framed) seen.Encapsulate(model.Bricks[brick].Extent().Transformed(_toView));
        // The tighter axis decides, which keeps proportions: on 400 by 400 samples, a view 10 by 5
        // with Fill 0.9 gets 0.9 * min(40, 80) = 36 samples per unit.
        const float scale = options.Fill * std::min(_size.x / seen.Size().x, _size.y / seen.Size().y);
        // Applied right to left: turn to the view, centre on the bricks, scale, move to the canvas
        // centre. Depth keeps scale 1, so PRINT_LIFT means the same at any zoom.
        _toScreen = Matrix4x4::Translate(Vector3(_size.ToVector2() / 2)) * Matrix4x4::Scale({scale, scale, 1}) *
                    Matrix4x4::Translate(-seen.Center) * _toView;
    }

    /// `poses` has one entry for a rigid mesh, and one a bone for a skinned one.
    void Draw(const BundleMesh& mesh, const std::vector<Matrix4x4>& poses, const Finish& finish) {
        // Given in view space, so the light stays put relative to the viewer whatever the yaw.
        static const Vector3 light = Vector3(0.25f, 0.8f, 0.55f).Normalized();
        std::vector<ScreenVertex> vertices(mesh.Vertices.size());
        for (std::size_t i = 0; i < vertices.size(); ++i) {
            const BundleSkinWeight skin =
                mesh.SkinWeights.empty() ? BundleSkinWeight{{}, {1, 0, 0, 0}} : mesh.SkinWeights[i];
            Vector3 position;
            // Stops at the first zero weight after the first, so weights must be packed to the
            // front.
            for (int k = 0; k < 4 && (k == 0 || skin.Weights[k] > 0); ++k) {
                position += poses[skin.Bones[k]].MultiplyPoint3x4(mesh.Vertices[i]) * skin.Weights[k];
            }
            // The normal follows the first bone alone, without blending.
            const Vector3 normal = _toView.MultiplyVector(poses[skin.Bones[0]].MultiplyVector(mesh.Normals[i]));
            vertices[i] = {_toScreen.MultiplyPoint3x4(position) + Vector3(0, 0, finish.IsDecal ? PRINT_LIFT : 0),
                           0.74f + 0.3f * Vector3::Dot(normal, light), finish.Picture ? mesh.Uvs[i] : Vector2()};
        }
        for (std::size_t i = 0; i < mesh.Indices.size(); i += 3) {
            DrawTriangle(vertices[mesh.Indices[i]], vertices[mesh.Indices[i + 1]], vertices[mesh.Indices[i + 2]],
                         finish);
        }
    }

    Bitmap Resolve() const {
        Bitmap picture{_size.x / SUPERSAMPLING, _size.y / SUPERSAMPLING};
        for (int y = 0; y < picture.Height; ++y) {
            for (int x = 0; x < picture.Width; ++x) {
                Color sum;
                for (int i = 0; i < SUPERSAMPLING * SUPERSAMPLING; ++i) {
                    sum += Premultiplied((y * SUPERSAMPLING + i / SUPERSAMPLING) * _size.x + x * SUPERSAMPLING +
                                         i % SUPERSAMPLING);
                }
                // Dividing the colour by the summed alpha, not the sample count, stops edges from
                // darkening: two opaque red samples and two empty ones give pure red at coverage
                // 0.5.
                const float coverage = sum.a / (SUPERSAMPLING * SUPERSAMPLING);
                picture.Pixels.push_back(coverage > 0 ? Color32((sum / sum.a).WithAlpha(coverage))
                                                      : Color32(255, 255, 255, 0));
            }
        }
        return picture;
    }

private:
    void DrawTriangle(const ScreenVertex& a, const ScreenVertex& b, const ScreenVertex& c, const Finish& finish) {
        const auto edge = [](Vector3 from, Vector3 to, float x, float y) {
            return (to.x - from.x) * (y - from.y) - (to.y - from.y) * (x - from.x);
        };
        const float area = edge(a.Position, b.Position, c.Position.x, c.Position.y);
        // Drops triangles that face away or have no area, so the divisions below have a positive
        // divisor.
        if (area <= 0) return;
        const Vector3 min = Vector3::Min(Vector3::Min(a.Position, b.Position), c.Position);
        const Vector3 max = Vector3::Max(Vector3::Max(a.Position, b.Position), c.Position);
        // Rounding picks the rows whose centres lie within the triangle's extent: 2.3 to 5.4 gives
        // rows 2 to 4.
        for (int y = std::max(0, int(std::lround(min.y))); y < std::min(_size.y, int(std::lround(max.y))); ++y) {
            for (int x = std::max(0, int(std::lround(min.x))); x < std::min(_size.x, int(std::lround(max.x))); ++x) {
                // Each weight belongs to the corner opposite its edge, and the three add up to 1.
                // The projection is parallel, so they interpolate depth, light and Uv directly.
                const float u = edge(b.Position, c.Position, x + 0.5f, y + 0.5f) / area;
                const float v = edge(c.Position, a.Position, x + 0.5f, y + 0.5f) / area;
                const float w = edge(a.Position, b.Position, x + 0.5f, y + 0.5f) / area;
                if (u < 0 || v < 0 || w < 0) continue;
                const float depth = u * a.Position.z + v * b.Position.z + w * c.Position.z;
                Fragment& fragment = (finish.Tint.a < 1 ? _clear : _opaque)[y * _size.x + x];
                if (depth <= fragment.Depth) continue;
                const Color colour = ColourAt(finish, a.Uv * u + b.Uv * v + c.Uv * w);
                // A transparent spot leaves the depth alone too, so whatever lies behind it can
                // still show.
                if (colour.a > 0)
                    fragment = {depth, (colour * (u * a.Light + v * b.Light + w * c.Light)).WithAlpha(colour.a)};
            }
        }
    }

    static Color ColourAt(const Finish& finish, Vector2 uv) {
        if (!finish.Picture) return finish.Tint;
        const Bitmap& picture = *finish.Picture;
        // Clamping catches a Uv of exactly 1, which would land one past the last pixel.
        const Color ink = picture.At(Math::Clamp(int(uv.x * picture.Width), 0, picture.Width - 1),
                                     Math::Clamp(int(uv.y * picture.Height), 0, picture.Height - 1));
        if (finish.IsDecal) return ink.WithAlpha(ink.a > 0.5f ? 1 : 0);
        // Ink covers the tint by its own alpha, but the tint's alpha stays, so printed clear
        // plastic remains clear.
        return Color::Lerp(finish.Tint, ink.WithAlpha(finish.Tint.a), ink.a);
    }

    Color Premultiplied(int pixel) const {
        const Fragment& opaque = _opaque[pixel];
        const Fragment& clear = _clear[pixel];
        // Clear surfaces behind the opaque one are hidden. Over an empty pixel, a clear shade of
        // alpha 0.4 becomes 0.4 times its colour with alpha 0.4, which is the premultiplied form
        // Resolve sums.
        if (clear.Depth <= opaque.Depth) return opaque.Shade;
        return Color::Lerp(opaque.Shade, clear.Shade.WithAlpha(1), clear.Shade.a);
    }

    // Keep this order: the constructor sizes `_opaque` from `_size` and `_clear` from `_opaque`,
    // and members initialise as declared.
    Vector2Int _size;
    Matrix4x4 _toView;
    Matrix4x4 _toScreen;
    std::vector<Fragment> _opaque;
    std::vector<Fragment> _clear;
};

void DrawPart(Canvas& canvas, const PlacedBrick& brick, const DesignPart& part) {
    const PartShape& shape = brick.ShapeOf(part);
    std::vector<Matrix4x4> poses{brick.PoseOf(part).Matrix()};
    // Bone 0 is the part's own pose, used without a bind pose; rigid meshes read that entry alone.
    for (int bone = 1; bone < Count(brick.Bones); ++bone) {
        poses.push_back(brick.PoseOf(part, bone).Matrix() * shape.Shell.BindPoses[bone]);
    }
    // Slot 0 colours the shell and slot i + 1 colour surface i, so ColourSlots needs one entry
    // more than ColourSurfaces.
    const auto tint = [&](int surface) { return PlasticOf(brick.ColourIn(part.ColourSlots[surface])).Tint; };
    const Bitmap* picture = brick.Item.Picture ? &PictureOf(*brick.Item.Picture) : nullptr;

    // The shell carries the picture itself only when the shape has no print surfaces.
    canvas.Draw(shape.Shell, poses,
                {tint(0), shape.PrintSurfaces.empty() ? picture : nullptr, brick.StuckTo.has_value()});
    for (int i = 0; i < Count(shape.ColourSurfaces); ++i) canvas.Draw(shape.ColourSurfaces[i], poses, {tint(i + 1)});
    // White is opaque, so prints enter the opaque layer even on clear plastic, and their lift
    // brings them in front of it.
    if (!picture) return;
    for (const PrintSurface& surface : shape.PrintSurfaces)
        canvas.Draw(surface.Mesh, poses, {Color::White, picture, true});
}

} // namespace

Bitmap Portrait(const Model& model, const BrickList& bricks, const PortraitOptions& options) {
    static const BundleMesh stud = Meshes::Lathe({{STUD_RADIUS, 0}, {STUD_RADIUS, STUD_HEIGHT}, {0, STUD_HEIGHT}}, 12);
    // Holds the joints taken by feet of the bricks being drawn. A stud under a brick left out of
    // `bricks` is therefore still drawn.
    std::unordered_set<std::int64_t> covered;
    for (const int brick : bricks) {
        for (const PlacedJoint& foot : model.FeetOf(brick)) covered.insert(foot.Key());
    }

    // Framed affects the view alone; `bricks` decides what is drawn.
    Canvas canvas(model, options.Framed.empty() ? bricks : options.Framed, options);
    for (const int index : bricks) {
        const PlacedBrick& brick = model.Bricks[index];
        for (const DesignPart& part : brick.Parts()) DrawPart(canvas, brick, part);
        for (const PlacedJoint& seat : model.SeatsOf(index)) {
            if (seat.Kind != JointKind::Stud || covered.contains(seat.Key())) continue;
            canvas.Draw(stud, {seat.Place.Matrix()}, {PlasticOf(brick.Main).Tint});
        }
    }
    return canvas.Resolve();
}

} // namespace QudaPlatform::Samples
