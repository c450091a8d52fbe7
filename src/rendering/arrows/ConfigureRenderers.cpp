/*
 * Turns line and arrow records into textured strips, and registers the templates from which both
 * renderers are built. Data flows from the record to the handles in SetupTransforms, and from the
 * handles to the strip's points and widths in Show, so SetupTransforms has to run first for a new
 * record to take shape. Colour, line width, style and depth test are read from the record
 * directly. The arrow shapes its tips purely by varying the strip's width, while the line keeps
 * one width and leaves its pattern to the material.
 */
#include "content/configuration/Constants.h"
#include "content/materials/MaterialFactory.h"
#include "engine/scene/ObjectTemplate.h"
#include "rendering/arrows/ArrowConfigureRenderer.h"
#include "rendering/arrows/ArrowUtils.h"
#include "rendering/arrows/LineConfigureRenderer.h"

namespace QudaPlatform {
namespace {

constexpr float TIP = ArrowConfigureRenderer::ARROW_TIP_SIZE;
// Distance from the point of a tip to where the strip is back at the line's own width.
// ROUNDNESS_PERCENT is used as a fraction of the tip, so 0.1 would add a tenth.
constexpr float TIP_WITH_SHOULDER = TIP * (1 + ArrowConfigureRenderer::ROUNDNESS_PERCENT);

/// For each style the length of its dash in line widths, and how many dots follow it.
constexpr Vector2 LINE_PATTERNS[] = {{0, 0}, {4, 0}, {0, 1}, {4, 1}, {4, 2}};

// With Always the strip is drawn even where nearer geometry would cover it.
void SetDepthTest(Material& material, bool depthAware) {
    material.SetInt(Constants::SHADER_Z_TEST,
                    static_cast<int>(depthAware ? CompareFunction::LessEqual : CompareFunction::Always));
}

// Handles are children of the root, so they follow when it moves; the renderers read their world
// positions back when they build the curve.
Transform* AddHandle(SceneObject& root, std::string name) {
    return SceneObject::Create(std::move(name), root.GetTransform())->GetTransform();
}

/// Also hides the object, until it is shown.
LineRenderer* AddCurve(SceneObject& root) {
    root.SetActive(false);
    LineRenderer* curve = root.AddComponent<LineRenderer>();
    curve->CastShadows = false;
    return curve;
}

void BuildArrow(SceneObject& root) {
    auto* arrow = root.AddComponent<ArrowConfigureRenderer>();
    arrow->CurveRenderer = AddCurve(root);
    arrow->HeadTip = AddHandle(root, "HeadTip");
    arrow->TailTip = AddHandle(root, "TailTip");
    arrow->HeadTangent = AddHandle(root, "HeadTangent");
    arrow->TailTangent = AddHandle(root, "TailTangent");
}

void BuildLine(SceneObject& root) {
    auto* line = root.AddComponent<LineConfigureRenderer>();
    line->CurveRenderer = AddCurve(root);
    line->Start = AddHandle(root, "Start");
    line->End = AddHandle(root, "End");
    line->StartTangent = AddHandle(root, "StartTangent");
    line->EndTangent = AddHandle(root, "EndTangent");
    // The enum value indexes both LINE_PATTERNS and StyleMaterials, so a new style needs an entry
    // in the first, in the same order, and a larger array for the second.
    for (const LineStyle style : EnumValues<LineStyle>()) {
        const int index = static_cast<int>(style);
        line->StyleMaterials[index] = Make<Material>("TRP/Unlit/Line");
        line->StyleMaterials[index]->Name = EnumName(style) + "Line";
        // Dash, for example, has index 1 and becomes (4, 0, 0, 0): a dash four line widths long
        // with no dots after it.
        line->StyleMaterials[index]->SetVector("_Pattern", {LINE_PATTERNS[index].x, LINE_PATTERNS[index].y, 0, 0});
    }
}

const RegisteredTemplate ARROW{ArrowConfigureRenderer::TEMPLATE_PATH, BuildArrow, TypeOf<ArrowConfigureRenderer>()};
const RegisteredTemplate LINE{LineConfigureRenderer::TEMPLATE_PATH, BuildLine, TypeOf<LineConfigureRenderer>()};

} // namespace

// Without an arrow record, or with one too short for its offsets, nothing changes, not even
// whether the object is visible.
void ArrowConfigureRenderer::Show() {
    const ArrowData* arrow = Arrow();
    if (!arrow || !arrow->isValidArrowData) return;

    // The shader is picked only while the renderer has no material; later calls reuse that
    // material and just set its colour and depth test again.
    if (!CurveRenderer->SharedMaterial())
        CurveRenderer->SetSharedMaterial(Make<Material>(MaterialFactory::IsTRP() ? "TRP/Unlit/Color" : "Unlit/Color"));
    Material& material = *CurveRenderer->OwnMaterial();
    material.SetMainColor(arrow->color);
    material.EnableKeyword("_USEOUTLINE");
    SetDepthTest(material, arrow->DepthAware);
    SetupCurveGradient();
    Toggle(true);
}

void ArrowConfigureRenderer::Toggle(bool on) { GetSceneObject()->SetActive(on); }

void ArrowConfigureRenderer::SetupTransforms() {
    if (!Arrow()) return;
    // The record's start becomes the head and its end the tail, so startTip belongs to HeadTip and
    // endTip to TailTip.
    HeadTangent->SetPosition(Data->startTangent);
    TailTangent->SetPosition(Data->endTangent);
    HeadTip->SetPosition(Data->start);
    TailTip->SetPosition(Data->end);
}

// Fills the renderer's points and returns the length of the whole strip, tips included, which the
// caller needs to place the width keys.
float ArrowConfigureRenderer::SetupPoints(const ArrowData& arrow) {
    const Vector3 head = HeadTip->Position();
    const Vector3 tail = TailTip->Position();
    const Vector3 leaving = head - HeadTangent->Position();
    const Vector3 arriving = tail - TailTangent->Position();
    const float headLength = arrow.startTip ? TIP_WITH_SHOULDER : 0;
    const float tailLength = arrow.endTip ? TIP_WITH_SHOULDER : 0;
    const std::vector<Vector3> curve =
        ArrowUtils::SampleSpline(head + leaving.Normalized() * headLength, leaving,
                                 tail - arriving.Normalized() * tailLength, arriving, NUMBER_OF_POINTS);

    std::vector<Vector3>& points = CurveRenderer->Points;
    points.clear();
    if (arrow.startTip) points = {head, head + leaving.Normalized() * TIP, curve.front()};
    Append(points, curve);
    if (arrow.endTip) Append(points, std::array{tail - arriving.Normalized() * TIP, tail});

    // The samples run only between the shoulders, so the straight tip sections are added up front.
    // Summing the chords gives the length of the strip as drawn, not that of the ideal curve.
    float length = headLength + tailLength;
    for (int index = 1; index < Count(curve); ++index) length += Vector3::Distance(curve[index - 1], curve[index]);
    return length;
}

void ArrowConfigureRenderer::SetupCurveGradient() {
    const ArrowData& arrow = Require(Arrow());
    const float length = SetupPoints(arrow);
    using Keys = std::vector<Keyframe>;
    // Keys sit at fractions of the strip's length. If a shoulder ends 0.5 from the point on a
    // strip of length 5, its key falls at 0.1, and the matching one at the other end at 0.9. The
    // width grows from 0 at the point to ARROW_BASE_WIDTH, then changes to the line's width across
    // the shoulder. An end without a tip has a single key with the line's width.
    Keys keys = arrow.startTip
                    ? Keys{{0, 0}, {TIP / length, ARROW_BASE_WIDTH}, {TIP_WITH_SHOULDER / length, arrow.size}}
                    : Keys{{0, arrow.size}};
    Append(keys, arrow.endTip
                     ? Keys{{1 - TIP_WITH_SHOULDER / length, arrow.size}, {1 - TIP / length, ARROW_BASE_WIDTH}, {1, 0}}
                     : Keys{{1, arrow.size}});
    CurveRenderer->WidthCurve = Curve(std::move(keys));
    CurveRenderer->TextureMode = LineTextureMode::Stretch;
}

// Uses the same points as SetupCurveGradient but one constant width, so the returned length is not
// needed. The texture repeats along the strip instead of being stretched over it.
void ArrowConfigureRenderer::SetupCurveCones() {
    SetupPoints(Require(Arrow()));
    CurveRenderer->WidthCurve = Curve::Constant(0, 1, ARROW_BASE_WIDTH);
    CurveRenderer->TextureMode = LineTextureMode::Tile;
}

void LineConfigureRenderer::Show() {
    if (!Data) return;
    SetMaterial(Data->style, Data->color, Data->DepthAware);
    SetupCurveGradient();
    GetSceneObject()->SetActive(true);
}

void LineConfigureRenderer::SetupTransforms() {
    if (!Data) return;
    StartTangent->SetPosition(Data->startTangent);
    EndTangent->SetPosition(Data->endTangent);
    Start->SetPosition(Data->start);
    End->SetPosition(Data->end);
}

void LineConfigureRenderer::SetMaterial(LineStyle style, Color color, bool depthAware) {
    if (!Data) return;
    // A style outside the array keeps the current material; a negative value becomes a huge index
    // in the cast and is turned away by the same test.
    if (const auto index = static_cast<std::size_t>(style); index < StyleMaterials.size())
        CurveRenderer->SetSharedMaterial(StyleMaterials[index]);
    // Fetched after the shared material is set, so that colour, ratio and depth test go to the
    // style just chosen.
    Material* material = CurveRenderer->OwnMaterial();
    if (!material) return;
    material->SetMainColor(color);
    // Length in line widths, the unit of the patterns: 5 long and 0.1 wide gives 50. It is
    // measured straight between the record's ends, not along the curve.
    material->SetFloat("_AspectRatio", Vector3::Distance(Data->start, Data->end) / Data->size);
    SetDepthTest(*material, depthAware);
}

void LineConfigureRenderer::SetupCurveGradient() {
    const Vector3 start = Start->Position();
    const Vector3 end = End->Position();
    CurveRenderer->Points = ArrowUtils::SampleSpline(start, start - StartTangent->Position(), end,
                                                     end - EndTangent->Position(), NUMBER_OF_POINTS);
    CurveRenderer->WidthCurve = Curve::Constant(0, 1, Require(Data).size);
    CurveRenderer->TextureMode = LineTextureMode::Stretch;
}

} // namespace QudaPlatform
