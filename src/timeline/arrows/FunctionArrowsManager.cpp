/*
 * Turns function arrows into flat ribbon meshes and hangs one scene object for each under a common
 * root. A straight arrow becomes a single quad, while arcs and barrels share a bent strip that
 * differs in how its width lies. The ribbon's length and the arrow's tip settings go to the shader
 * as material properties. Construct has to make the root first, since creating arrows without it
 * does nothing.
 */
#include "timeline/arrows/FunctionArrowsManager.h"

#include "engine/graphics/Material.h"
#include "engine/graphics/renderers/Renderer.h"
#include "engine/scene/SceneObject.h"
#include "rendering/arrows/LineData.h"
#include "scene/RenderConstants.h"
#include "timeline-data/core/CoreViewInfo.h"

namespace QudaPlatform {

namespace {

constexpr int FUNCTION_ARROW_SEGMENT_COUNT = 128;
/// As a share of the arrow's width.
constexpr float FUNCTION_ARROW_TIP_LENGTH = 0.6f;
constexpr float FUNCTION_ARROW_PATTERN_SPACING = 0.05f;

using TipStyle = MekLib::FunctionArrow::TipStyle;

/// A strip from the head of an arrow to its tail, as pairs of vertices. The shader cuts the tips out of it.
struct Ribbon {
    // Measured along the arrow with its tips included, in the units of the vertices.
    float Length = 0;
    std::vector<Vector3> Vertices{};
    std::vector<Vector2> Uvs{};
};

/// Where the two edges of a turning arrow lie, and how they run on into a tip.
enum class Turn { Flat, AroundAxis };

float ComputeFunctionArrowLength(const MekLib::StraightFunctionArrow& arrow) {
    return static_cast<float>(arrow.Length);
}

/// The length along the turn, with the sweep in degrees.
float ComputeFunctionArrowLength(double radius, double sweepAngle) {
    // Half a turn is pi times the radius, so a radius of 2 and a sweep of 90 degrees give about
    // 3.14.
    return static_cast<float>(radius * std::numbers::pi * sweepAngle / 180);
}

int GetArrowMode(const MekLib::FunctionArrow& arrow) {
    // The tail is tested first: a flat one gives 0 whatever the head is like.
    if (arrow.TailTip == TipStyle::Flat) return 0;
    return arrow.HeadTip == TipStyle::Pointed ? 2 : 1;
}

// The head lies at z = 0 and the tail at z = -length, with v running from 0 to 1 between them.
Ribbon StraightRibbon(const MekLib::StraightFunctionArrow& arrow) {
    const float half = arrow.WidthScale / 2;
    const float length = ComputeFunctionArrowLength(arrow);
    return {length,
            {{-half, 0, 0}, {half, 0, 0}, {-half, 0, -length}, {half, 0, -length}},
            {{1, 0}, {0, 0}, {1, 1}, {0, 1}}};
}

Ribbon TurningRibbon(const MekLib::FunctionArrow& arrow, double exactRadius, double sweepAngle, Turn turn) {
    const auto radius = static_cast<float>(exactRadius);
    const float width = arrow.WidthScale;
    const float tipLength = width * FUNCTION_ARROW_TIP_LENGTH;
    // Converts the tip length to the degrees it covers at this radius: a length of 0.6 at radius 2
    // is about 17.2 degrees.
    const float tipAngle = tipLength / (radius * Math::DEG_TO_RAD);
    const int tailTips = arrow.TailTip == TipStyle::Pointed ? 1 : 0;
    // A pointed tail takes one pair from the body, so the ribbon has 129 pairs and 128 quads
    // either way: 1 + 127 + 1 with it, 1 + 128 without.
    const int bodyPairs = FUNCTION_ARROW_SEGMENT_COUNT - tailTips;
    // The tips are taken out of the sweep because they run straight on from the body instead of
    // following the turn.
    const float stepAngle =
        (static_cast<float>(sweepAngle) - tipAngle * static_cast<float>(1 + tailTips)) / static_cast<float>(bodyPairs);

    // Pairs are counted from the tail, so pair 0 starts behind any tail tip and the last pair is
    // next to the head.
    const auto outwards = [&](int pair) {
        const float angle = tipAngle * static_cast<float>(tailTips) + stepAngle * static_cast<float>(pair);
        return Quaternion::AngleAxis(-angle, Vector3::Up) * Vector3::Back;
    };
    // Gives a unit direction towards the head. The neighbouring pairs matter only around the axis,
    // where it is the chord between them.
    const auto onwards = [&](int pair, int before, int after) {
        if (turn == Turn::Flat) return Quaternion::AngleAxis(-90, Vector3::Up) * outwards(pair);
        return (outwards(after) - outwards(before)).Normalized();
    };

    Ribbon ribbon{.Length = ComputeFunctionArrowLength(exactRadius, sweepAngle)};
    const auto addPair = [&](int pair, Vector3 shift, float v) {
        const Vector3 middle = outwards(pair) * radius + shift;
        // A flat arrow has its width along the radius, a barrel along the axis. At radius 2 and
        // width 1, the flat edges lie at 2.5 and 1.5, while both barrel edges stay at 2.
        const Vector3 toEdge = (turn == Turn::Flat ? outwards(pair) : Vector3::Down) * (width / 2);
        Append(ribbon.Vertices, std::array{middle + toEdge, middle - toEdge});
        Append(ribbon.Uvs, std::array{Vector2(0, v), Vector2(1, v)});
    };

    const int last = bodyPairs - 1;
    const float tipShare = tipLength / ribbon.Length;
    addPair(last, onwards(last, last - 1, last) * tipLength, 0);
    // Runs from head to tail, so v rises as on a straight ribbon. With a tip share of 0.1 it goes
    // from 0.1 to 0.9 if the tail is pointed, otherwise to 1.
    for (int pair = last; pair >= 0; --pair) {
        const float along = static_cast<float>(last - pair) / static_cast<float>(last);
        addPair(pair, Vector3::Zero, Math::LerpUnclamped(tipShare, tailTips ? 1 - tipShare : 1, along));
    }
    // The negative length pushes this pair backwards, away from the head.
    if (tailTips) addPair(0, onwards(0, 0, 1) * -tipLength, 1);
    return ribbon;
}

Ref<Mesh> BuildMesh(const Ribbon& ribbon) {
    MeshData data{.Vertices = ribbon.Vertices};
    data.SetUvs(0, ribbon.Uvs);
    // Neighbouring pairs share two vertices, so the step is 2, and both triangles of a quad wind
    // the same way. Four vertices give six indices.
    for (uint32_t first = 0; first + 3 < ribbon.Vertices.size(); first += 2)
        Append(data.Indices, std::array{first, first + 1, first + 2, first + 2, first + 1, first + 3});

    auto mesh = Make<Mesh>(std::move(data));
    mesh->RecalculateNormals();
    mesh->RecalculateTangents();
    return mesh;
}

void CreateArrow(std::string name, const MekLib::FunctionArrow& arrow, const Ribbon& ribbon, Transform* parent) {
    auto material = Make<Material>(FunctionArrowsManager::UNLIT_FUNCTION_ARROW_SHADER_NAME);
    material->SetMainColor(ArrowData::ArrowColorToColor(static_cast<ArrowColor>(arrow.ColorId())));
    material->SetFloat(FunctionArrowsManager::LengthIndex, ribbon.Length);
    // The shader's width property receives the tip length, 0.6 of the arrow's width.
    material->SetFloat(FunctionArrowsManager::WidthIndex, arrow.WidthScale * FUNCTION_ARROW_TIP_LENGTH);
    material->SetFloat(FunctionArrowsManager::SpacingIndex, FUNCTION_ARROW_PATTERN_SPACING);
    material->SetFloat(FunctionArrowsManager::ModeIndex, static_cast<float>(GetArrowMode(arrow)));

    SceneObject* object = SceneObject::Create(std::move(name), parent);
    object->SetLayer(RenderConstants::LINE_LAYER);
    object->GetTransform()->SetPositionAndRotation(arrow.Transformation.Position.VexelValue(),
                                                   arrow.Transformation.Rotation.VexelValue());
    MeshRenderer::AddTo(*object, BuildMesh(ribbon), std::move(material))->CastShadows = false;
}

} // namespace

FunctionArrowsManager::FunctionArrowsManager(Transform* root) : _root(root) {}

void FunctionArrowsManager::Construct() {
    _functionArrowsRoot = SceneObject::Create("FunctionArrows")->GetTransform();
    _functionArrowsRoot->SetParent(_root);
}

void FunctionArrowsManager::CreateFunctionArrows(const std::optional<FunctionArrows>& arrows) {
    // Covers a view without arrows as well as a missing root.
    if (!arrows || !_functionArrowsRoot) return;
    for (const auto& arrow : arrows->Straight)
        CreateArrow("StraightFunctionArrow", arrow, StraightRibbon(arrow), _functionArrowsRoot);
    for (const auto& arrow : arrows->Arc)
        CreateArrow("ArcFunctionArrow", arrow, TurningRibbon(arrow, arrow.Radius, arrow.SweepAngle, Turn::Flat),
                    _functionArrowsRoot);
    for (const auto& arrow : arrows->Barrel)
        CreateArrow("BarrelFunctionArrow", arrow,
                    TurningRibbon(arrow, arrow.Radius, arrow.SweepAngle, Turn::AroundAxis), _functionArrowsRoot);
}

void FunctionArrowsManager::DestroyFunctionArrows() {
    if (!_functionArrowsRoot) return;
    for (const Transform* arrow : _functionArrowsRoot->Children()) arrow->GetSceneObject()->DestroyImmediate();
}

void FunctionArrowsManager::Cleanup() {
    // The arrows are children of this object, so they need no separate call.
    if (_functionArrowsRoot) _functionArrowsRoot->GetSceneObject()->DestroyImmediate();
}

} // namespace QudaPlatform
