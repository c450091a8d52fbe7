// The knobs, tubes and pins that part models only mark, and their normal maps. Lengths are centimetres; each detail
// stands on its marker and rises along +y.

#include <cmath>

#include "content/assets/AssetCache.h"
#include "engine/graphics/renderers/Renderer.h"
#include "engine/scene/SceneObject.h"
#include "engine/storage/Resources.h"

namespace QudaPlatform {
namespace {

constexpr int SEGMENTS = 20;
/// Details under a brick are seldom seen, and there are many.
constexpr int HIDDEN_SEGMENTS = 14;
constexpr float BEVEL = 0.022f;
constexpr float BRICK_CAVITY = 0.86f;
constexpr float PLATE_CAVITY = 0.22f;
constexpr int NORMAL_MAP_SIZE = 128;

constexpr Vector2 OUTWARDS = Vector2::Right;
constexpr Vector2 INWARDS = Vector2::Left;

/// A point of an outline that is turned about the y axis; x is the distance from the axis.
struct ProfilePoint {
    Vector2 Position;
    Vector2 Normal;
};

/// The outline runs counter-clockwise around the material. UVs are the view from above.
MeshData Lathe(const std::vector<ProfilePoint>& profile, int segments) {
    const float radius = std::ranges::max(Map(profile, [](const ProfilePoint& point) { return point.Position.x; }));
    MeshData mesh;
    for (const auto& [position, normal] : profile) {
        for (int segment = 0; segment < segments; ++segment) {
            const float angle = 2 * Math::PI * segment / segments;
            const Vector3 outwards{std::cos(angle), 0, std::sin(angle)};
            mesh.Vertices.push_back(outwards * position.x + Vector3::Up * position.y);
            mesh.Normals.push_back(outwards * normal.x + Vector3::Up * normal.y);
            const Vector2 uv = Vector2::Half + outwards.XZ() * (position.x / radius / 2);
            mesh.Uvs[0].emplace_back(uv.x, uv.y, 0, 0);
        }
    }
    for (int ring = 0; ring + 1 < Count(profile); ++ring) {
        for (int segment = 0; segment < segments; ++segment) {
            const uint32_t here = ring * segments + segment;
            const uint32_t next = ring * segments + (segment + 1) % segments;
            if (profile[ring].Position.x > 0) Append(mesh.Indices, std::array{here, here + segments, next});
            if (profile[ring + 1].Position.x > 0)
                Append(mesh.Indices, std::array{next, here + segments, next + segments});
        }
    }
    return mesh;
}

MeshData KnobShape(float scale) {
    const float radius = 0.24f * scale;
    const float height = 0.17f * scale;
    const float bevel = BEVEL * scale;
    return Lathe({{{radius, 0}, OUTWARDS},
                  {{radius, height - bevel}, OUTWARDS},
                  {{radius - bevel, height}, Vector2::Up},
                  {{0, height}, Vector2::Up}},
                 SEGMENTS);
}

MeshData TubeShape(float height) {
    constexpr float INNER = 0.24f;
    constexpr float OUTER = 0.325f;
    return Lathe({{{INNER, height}, INWARDS},
                  {{INNER, BEVEL}, INWARDS},
                  {{INNER + BEVEL, 0}, Vector2::Down},
                  {{OUTER - BEVEL, 0}, Vector2::Down},
                  {{OUTER, BEVEL}, OUTWARDS},
                  {{OUTER, height}, OUTWARDS}},
                 HIDDEN_SEGMENTS);
}

MeshData PinShape(float height) {
    constexpr float RADIUS = 0.16f;
    return Lathe({{{0, 0}, Vector2::Down},
                  {{RADIUS - BEVEL, 0}, Vector2::Down},
                  {{RADIUS, BEVEL}, OUTWARDS},
                  {{RADIUS, height}, OUTWARDS}},
                 HIDDEN_SEGMENTS);
}

/// One detail under both its paths. It is open where it meets the shell, so it suits transparent bricks as it is.
class CommonPart {
public:
    CommonPart(const std::string& stem, MeshData (*shape)(float), float size)
        : _opaque(std::string(AssetCache::COMMON_PARTS_PATH) + stem, [=] { return Build(stem, shape(size)); }),
          _transparent(std::string(AssetCache::COMMON_PARTS_PATH) + stem + "_T", [this] { return _opaque.Load(); }) {}

private:
    static Ref<SceneObject> Build(const std::string& stem, MeshData shape) {
        const Ref<SceneObject> prototype = SceneObject::CreatePrototype(stem);
        MeshRenderer::AddTo(*prototype, Make<Mesh>(std::move(shape)), nullptr);
        return prototype;
    }

    Resource<SceneObject> _opaque;
    Resource<SceneObject> _transparent;
};

const CommonPart COMMON_PARTS[] = {
    {"Knob", KnobShape, 1},
    {"DoubleKnob", KnobShape, 2},
    {"BrickTube", TubeShape, BRICK_CAVITY},
    {"PlateTube", TubeShape, PLATE_CAVITY},
    {"BrickPin", PinShape, BRICK_CAVITY},
    {"PlatePin", PinShape, PLATE_CAVITY},
};

/// A shallow ring, as a mould leaves it. Radius and width are fractions of the detail's radius.
Resource<Texture2D> RingNormalMap(const std::string& name, float radius, float width, float steepness) {
    return {std::string(AssetCache::NORMAL_MAPS_PATH) + name, [=] {
                Bitmap bitmap{NORMAL_MAP_SIZE, NORMAL_MAP_SIZE, {}};
                for (int y = 0; y < NORMAL_MAP_SIZE; ++y) {
                    for (int x = 0; x < NORMAL_MAP_SIZE; ++x) {
                        const Vector2 offset =
                            (Vector2Int{x, y}.ToVector2() + Vector2::Half) * 2 / NORMAL_MAP_SIZE - Vector2::One;
                        const float across = (offset.Magnitude() - radius) / width;
                        const float slope = steepness * across * std::exp(-across * across);
                        const Vector3 encoded =
                            (Vector3(offset.Normalized() * slope, 1).Normalized() + Vector3::One) / 2;
                        bitmap.Pixels.emplace_back(Color(encoded.x, encoded.y, encoded.z));
                    }
                }
                const Ref<Texture2D> texture = Make<Texture2D>(bitmap, true, true);
                texture->Name = name;
                return texture;
            }};
}

const Resource<Texture2D> NORMAL_MAPS[] = {
    RingNormalMap("Knobs_N_L", 0.45f, 0.09f, 0.35f),
    RingNormalMap("TubesPins_N_L", 0.3f, 0.1f, 0.3f),
    RingNormalMap("Brindo_CP_N_L", 0.62f, 0.07f, 0.8f),
};

} // namespace
} // namespace QudaPlatform
