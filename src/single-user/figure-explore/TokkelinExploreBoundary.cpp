#include "single-user/figure-explore/TokkelinExploreBoundary.h"

#include "engine/graphics/ImageCodec.h"
#include "engine/graphics/Primitives.h"
#include "engine/graphics/Texture.h"
#include "engine/physics/Collider.h"
#include "engine/scene/ObjectTemplate.h"
#include "engine/storage/Resources.h"
#include "scene/RenderConstants.h"

namespace QudaPlatform {
namespace {

constexpr auto TILE_TEXTURE = "TokkelinExplore/ExploreGroundTile";
constexpr int TILE_SIZE = 64;
/// Thick enough that a flying figure cannot slip through between two physics steps.
constexpr float THICKNESS = 0.5f;

/// A pale tile with a soft blue rim, so that the floor and walls read as a play mat that is there but not in the way.
Ref<Texture2D> MakeTile() {
    constexpr Color FILL = Color(1, 1, 1, 0.18f);
    constexpr Color RIM = Color(0.42f, 0.6f, 0.86f, 0.4f);
    Bitmap tile{TILE_SIZE, TILE_SIZE, {}};
    for (int y = 0; y < TILE_SIZE; ++y) {
        for (int x = 0; x < TILE_SIZE; ++x) {
            // Distance to the nearest edge, in pixels, with the rim falling off over three of them.
            const float edge = static_cast<float>(std::min({x, y, TILE_SIZE - 1 - x, TILE_SIZE - 1 - y}));
            const float rim = Math::Clamp01(1 - (edge - 1) / 3);
            tile.Pixels.emplace_back(Color::Lerp(FILL, RIM, rim));
        }
    }
    const Ref<Texture2D> texture = Make<Texture2D>(tile, true);
    texture->Name = "ExploreGroundTile";
    texture->Filter = FilterMode::Trilinear;
    return texture;
}

const Resource<Texture2D> TILE(TILE_TEXTURE, MakeTile);

const RegisteredTemplate GROUND{TokkelinExploreBoundary::TEMPLATE, TokkelinExploreBoundary::Build,
                                TypeOf<TokkelinExploreBoundary>()};

} // namespace

void TokkelinExploreBoundary::Build(SceneObject& root) {
    auto* boundary = root.AddComponent<TokkelinExploreBoundary>();
    SceneObject* quad = SceneObject::Create("Quad", root.GetTransform());
    const auto material = Make<Material>("TRP/Unlit/Transparent");
    material->SetTexture(MAIN_TEX, Resources::Load<Texture2D>(TILE_TEXTURE));
    MeshRenderer* renderer = MeshRenderer::AddTo(*quad, Primitives::SharedMesh(PrimitiveType::Quad), material);
    renderer->CastShadows = false;
    boundary->_renderer = renderer;
    // Behind the quad, which faces into the box: a figure on the floor stands on the plane itself.
    auto* collider = quad->AddComponent<BoxCollider>();
    collider->Size = {1, 1, THICKNESS};
    collider->Center = {0, 0, THICKNESS / 2};
}

void TokkelinExploreBoundary::Setup(Vector3 position, Quaternion rotation, Vector3 size, Vector2 textureScale) {
    Transform* transform = GetTransform();
    transform->SetPosition(position);
    _renderer->GetTransform()->SetLocalRotation(rotation);
    transform->SetLocalScale(size);
    _material = _renderer->OwnMaterial();
    _material->SetTextureTiling(MAIN_TEX, textureScale);
    GetSceneObject()->SetLayerRecursively(RenderConstants::SIMPLE_TRANSPARENT_LAYER);
}

void TokkelinExploreBoundary::OnDestroy() {
    if (_material) _material->Destroy();
}

} // namespace QudaPlatform
