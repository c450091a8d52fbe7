#include "timeline/cameras/StepCameraProcessor.h"

#include "content/device/DeviceUtils.h"
#include "content/quality/QualityManager.h"
#include "engine/core/ScopeExit.h"
#include "engine/graphics/Camera.h"
#include "framework/helpers/BoundsHelpers.h"
#include "framework/logging/QudaPlatformLogCategories.h"
#include "framework/logging/TavoLogger.h"
#include "scene/BoundsUtils.h"
#include "timeline-data/side-data/EnrichmentDataModel.h"
#include "timeline/cameras/StepPadding.h"
#include "timeline/data/SubBuildInfo.h"
#include "timeline/explosions/IExplosionsManager.h"
#include "ui-kit/display/DisplayUtility.h"

namespace QudaPlatform {

namespace {

/// A perspective camera stays this far in front of the nearer corner of its box.
constexpr float FITTING_MIN_DISTANCE = 20;
/// Shares of the screen that an alignment view leaves free.
constexpr float ORTHO_MIN_HORIZONTAL_SPACE_FOR_CHECKMARK = 0.2f;
constexpr float ORTHO_MIN_VERTICAL_SPACE = 0.05f;
constexpr float MIN_FOCUS_DISTANCE = 0.1f;

/// Half a count of pixels, rounded down as the screen's middle pixel is.
float WholeHalf(int pixels) {
    const int half = pixels / 2;
    return static_cast<float>(half);
}

Matrix4x4 InverseModelMatrix(const ViewInfo& view) {
    const MekLib::Transformation& model = view.ModelTransformation();
    return Matrix4x4::TRS(model.Position.VexelValue(), model.Rotation.VexelValue(), Vector3::One).Inverse();
}

/// Fits a box between two edges of the screen. Positions are in the camera's axes, from the box's first corner.
class AxisFit {
public:
    /// The opposite corner lies `extent` along this axis and `depth` along the view.
    AxisFit(float extent, float depth, float focalLength, int pixels, float lowPadding, float highPadding)
        : _extent(extent), _depth(depth), _focalLength(focalLength), _imbalance(lowPadding - highPadding) {
        // Whole pixels, as the screen's centre is reckoned.
        const int halfPixels = pixels / 2;
        const auto half = static_cast<float>(halfPixels);
        float firstEdge = lowPadding - half;
        float oppositeEdge = half - highPadding;
        if (!(extent > 0)) std::swap(firstEdge, oppositeEdge);

        // The camera stands where the sight lines through the two corners and their edges meet.
        const float along = (oppositeEdge * depth - focalLength * extent) / (focalLength * (oppositeEdge - firstEdge));
        Z = focalLength * along;
        Offset = firstEdge * along;
    }

    float Z;
    float Offset;

    /// Steps back to `z` if that is farther, and centres the corners between the edges again.
    void BackOffTo(float z) {
        if (!(Z > z)) return;
        const float miss = _imbalance - _focalLength * Offset / z + _focalLength * (Offset - _extent) / (_depth - z);
        Offset += (_depth - z) * z * miss / (_focalLength * (_depth - 2 * z));
        Z = z;
    }

private:
    float _extent;
    float _depth;
    float _focalLength;
    float _imbalance;
};

/// Fits points of any depth between two edges of the screen: the least distance back at which all of them fit, and the
/// offset that leaves each the same room to its edge. Positions are in the camera's axes.
struct EdgesFit {
    /// Tangents of the two padded edges, the low one first.
    float LowSlope;
    float HighSlope;

    EdgesFit(float focalLength, int pixels, float lowPadding, float highPadding)
        : LowSlope((lowPadding - WholeHalf(pixels)) / focalLength),
          HighSlope((WholeHalf(pixels) - highPadding) / focalLength) {}

    /// The depth of a camera from which each point lies within the edges; any depth farther back works as well.
    float Depth(std::span<const Vector2> points) const {
        float depth = std::numeric_limits<float>::max();
        for (const Vector2 high : points)
            for (const Vector2 low : points)
                depth =
                    Math::Min(depth, (low.x - high.x + HighSlope * high.y - LowSlope * low.y) / (HighSlope - LowSlope));
        return depth;
    }

    /// The offset at a depth from which the points lie between the edges with equal room on both sides.
    float Offset(std::span<const Vector2> points, float depth) const {
        float least = std::numeric_limits<float>::lowest();
        float most = std::numeric_limits<float>::max();
        for (const Vector2 point : points) {
            least = Math::Max(least, point.x - HighSlope * (point.y - depth));
            most = Math::Min(most, point.x - LowSlope * (point.y - depth));
        }
        return (least + most) / 2;
    }
};

const Fitting* FittingMax(const Fitting* a, const Fitting* b) {
    if (!a || !b) return a ? a : b;
    if (!a->IsValid() || !b->IsValid()) return b->IsValid() ? b : a;
    return a->size.SqrMagnitude() > b->size.SqrMagnitude() ? a : b;
}

const Fitting& GetLargestFitting(const StepCameraData& data) {
    const Fitting* largest = &*data.actualFitting;
    for (const FittingType type :
         {FittingType::Custom, FittingType::Visible, FittingType::Range, FittingType::SubBuilds, FittingType::InBricks})
        largest = FittingMax(largest, data.GetFittingForType(type));
    return *largest;
}

/// The corners of a story camera's box, which it gives as the lowest and the highest.
std::array<Vector3, 8> CornersOf(const Fitting& box) {
    return Bounds::FromMinMax(Vector3::Min(box.min, box.max), Vector3::Max(box.min, box.max)).Corners();
}

/// How much of the viewport the whole box covers, every corner counted.
Vector2 ViewportSizeOf(const Fitting& box, const Camera& camera) {
    Vector2 low = Vector2::PositiveInfinity;
    Vector2 high = Vector2::NegativeInfinity;
    for (const Vector3 corner : CornersOf(box)) {
        const Vector2 seen = camera.WorldToViewportPoint(corner).XY();
        low = Vector2::Min(low, seen);
        high = Vector2::Max(high, seen);
    }
    return high - low;
}

float ScreenDiagonalOf(const Fitting& box, const Camera& camera) {
    return (camera.WorldToScreenPoint(box.max) - camera.WorldToScreenPoint(box.min)).XY().Magnitude();
}

/// Half the height of an alignment view: the bricks fill half of it, unless they are too wide for the share of the
/// screen's width that is free for them.
float AlignmentViewSize(Vector2 bricksSize, float screenScale, float freeWidthShare) {
    const float widthShare = (1 - ORTHO_MIN_HORIZONTAL_SPACE_FOR_CHECKMARK) * freeWidthShare;
    const float heightShare = 1 / screenScale - ORTHO_MIN_VERTICAL_SPACE;
    const Vector2 room = Vector2(DeviceUtils::GetAspectRatio() * widthShare, heightShare);
    const Vector2 available = room * (2 * bricksSize.y);
    if (bricksSize.x <= available.x && bricksSize.y <= available.y) return bricksSize.y;

    const float roomRatio = room.x / room.y;
    if (roomRatio * bricksSize.y >= bricksSize.x) return bricksSize.y / 2 / heightShare;
    return bricksSize.x / 2 / roomRatio / widthShare;
}

} // namespace

/// What one computation is asked for.
struct StepCameraProcessor::Request {
    const BiStep& Step;
    const ViewInfo& View;
    /// A box to frame in place of the view's own, in the scene's frame.
    std::optional<Fitting> ExternalBox{};
    bool IgnorePadding = false;
    std::optional<float> FixedZoom{};
    /// That of a custom camera.
    std::optional<Quaternion> CustomRotation{};

    bool IsOrthographic() const { return Require(View.Camera()).Orthographic; }
};

StepCameraProcessor::StepCameraProcessor(IExplosionsManager* explosionsManager, bool oldVersion, Vector4 padding,
                                         bool hasPreferredFitting)
    : _explosionsManager(explosionsManager), _oldVersion(oldVersion), _hasPreferredFitting(hasPreferredFitting) {
    StepPadding::SavedPadding = padding;
    ResetPadding();
}

void StepCameraProcessor::UpdatePadding(Vector4 padding) {
    StepPadding::SavedPadding = std::exchange(StepPadding::Padding, padding);
}

Vector4 StepCameraProcessor::GetPadding() const { return StepPadding::Padding.value_or(Padding()); }

void StepCameraProcessor::ResetPadding() { StepPadding::Padding = StepPadding::SavedPadding; }

void StepCameraProcessor::Cleanup() {
    ResetPadding();
    OnDestroy();
}

void StepCameraProcessor::OnDestroy() {
    if (_computeCamera) _computeCamera->GetSceneObject()->Destroy();
    _computeCamera = nullptr;
}

std::shared_ptr<StepCameraData> StepCameraProcessor::Compute(BiStep* step, ViewInfo* view, int viewportWidth,
                                                             int viewportHeight, bool ignorePadding,
                                                             std::optional<float> fixedZoom,
                                                             const CustomCamera* customCamera) {
    SetViewport(viewportWidth, viewportHeight);
    Request request{
        .Step = Require(step), .View = Require(view), .IgnorePadding = ignorePadding, .FixedZoom = fixedZoom};
    if (customCamera && customCamera->Fitting) {
        request.ExternalBox.emplace(customCamera->Fitting->Min, customCamera->Fitting->Max);
        request.CustomRotation = customCamera->CameraRotation;
    }
    return ComputeView(request);
}

std::shared_ptr<StepCameraData> StepCameraProcessor::Compute(BiStep* step, ViewInfo* view, Vector4 padding,
                                                             int viewportWidth, int viewportHeight, bool ignorePadding,
                                                             std::optional<float> fixedZoom) {
    StepPadding::Padding = padding;
    return Compute(step, view, viewportWidth, viewportHeight, ignorePadding, fixedZoom);
}

std::shared_ptr<StepCameraData> StepCameraProcessor::ComputeZoom(ViewInfo* view, const SceneBrickList& bricks,
                                                                 int viewportWidth, int viewportHeight) {
    SetViewport(viewportWidth, viewportHeight);
    const Ref<CustomBiStep> step = Make<CustomBiStep>(view);
    return ComputeView({.Step = *step, .View = Require(view), .ExternalBox = ConstructCustomFitting(bricks)});
}

std::shared_ptr<StepCameraData> StepCameraProcessor::ComputeZoom(ViewInfo* view, const SceneBrickList& bricks,
                                                                 Vector4 padding, int viewportWidth,
                                                                 int viewportHeight) {
    StepPadding::Padding = padding;
    return ComputeZoom(view, bricks, viewportWidth, viewportHeight);
}

void StepCameraProcessor::SetViewport(int width, int height) {
    _viewport = width < 1 || height < 1 ? QualityManager::GetBaseScreenSize() : Vector2Int{width, height};
    _viewPortAspectRatio = static_cast<float>(_viewport.x) / static_cast<float>(_viewport.y);
}

Camera& StepCameraProcessor::ComputeCamera() {
    if (!_computeCamera) {
        SceneObject* object = SceneObject::Create("temporaryCamera");
        object->SetActive(false);
        _computeCamera = object->AddComponent<Camera>();
    }
    return *_computeCamera;
}

void StepCameraProcessor::SetUpLens(const ViewInfo& view, Vector2Int screenSize) {
    Camera& camera = ComputeCamera();
    camera.SetAspect(_viewPortAspectRatio);
    camera.FieldOfView = GetFoV(view);
    camera.Viewport = {Vector2::Zero, _viewport.ToVector2() / screenSize.ToVector2()};
}

float StepCameraProcessor::GetFoV(const ViewInfo& view) const {
    float aspect = _viewPortAspectRatio;
    if (!_hasPreferredFitting) aspect = aspect >= HALVEK_ASPECT_RATIO ? HALVEK_ASPECT_RATIO : aspect - 0.01f;
    return MekLib::CameraInfo::GetVerticalFieldOfView(Require(view.Camera()).HorizontalFieldOfView, aspect);
}

std::shared_ptr<StepCameraData> StepCameraProcessor::ComputeView(const Request& request) {
    auto data = std::make_shared<StepCameraData>();
    const bool isCustom = request.CustomRotation.has_value();
    data->emt = InverseModelMatrix(request.View);
    data->padding =
        StepPadding::CalculatePadding(&request.Step, &request.View, request.IgnorePadding, isCustom, _viewport);
    data->inBricks = request.Step.IntroducedBricks();

    // The cameras of the file look the other way than those of the scene.
    const Quaternion rotation =
        Require(request.View.Camera()).Transformation.Rotation.VexelValue() * Quaternion::AngleAxis(180, Vector3::Up);
    ComputeCamera().GetTransform()->SetRotation(request.CustomRotation.value_or(rotation));
    if (isCustom && request.IsOrthographic()) {
        FrameOrthographicCustomCamera(request, *data);
        return data;
    }

    SetUpLens(request.View, QualityManager::GetBaseScreenSize());
    ChooseFittings(request, *data);
    if (!isCustom) MoveIntoModelFrame(*data);
    if (request.ExternalBox) data->actualFitting = data->customFitting = request.ExternalBox;

    FramePerspective(request, *data);
    if (request.IsOrthographic() && request.Step.HasAlignmentValidation())
        FrameAlignment(request, *data);
    else if (request.IsOrthographic())
        FrameOrthographic(*data);
    data->Reset();
    return data;
}

void StepCameraProcessor::ChooseFittings(const Request& request, StepCameraData& data) {
    const BiStep& step = request.Step;
    const ViewInfo* validView = StepPadding::GetValidView(&step, &request.View);
    if (!validView) validView = &request.View;

    const CameraFittings& stored = validView->CameraFittings();
    data.inbricksFitting.emplace(stored.InBricks);
    data.subbuildFitting.emplace(stored.SubBuildElements);
    data.rangeFitting.emplace(stored.CameraRange);
    data.visibleFitting.emplace(stored.VisibleElements);

    if (_oldVersion) {
        const auto replace = [](std::optional<Fitting>& box, const std::optional<Fitting>& measured) {
            if (measured) box = measured;
        };
        replace(data.inbricksFitting, ConstructCustomFitting(step.EopBricks()));
        replace(data.visibleFitting, ConstructCustomFitting(step.MainView->ActiveBricks));
        if (step.ParentSubBuild) replace(data.subbuildFitting, ConstructCustomFitting(step.ParentSubBuild.Get()));
    }

    data.actualFitting = ChooseFramedFitting(request, *validView);
    if (step.IsLastInCurrentTimeline()) data.actualFitting = data.visibleFitting;
}

Fitting StepCameraProcessor::ChooseFramedFitting(const Request& request, const ViewInfo& validView) {
    const CameraFittings& stored = validView.CameraFittings();
    if (!stored.Preferred.IsZero() && !_oldVersion) return Fitting(stored.Preferred);

    TavoLogger::LogWarning(QudaPlatformLogCategories::BiPlayer, "PreferredFitting.IsZero() on step {0} ({1})",
                           request.Step.Name(), request.Step.ChronologicalIndex());
    for (const MekLib::Box* box : {&stored.SubBuildElements, &stored.VisibleElements, &stored.InBricks})
        if (!box->IsZero()) return Fitting(*box);

    std::optional<Fitting> measured;
    WhileExploded(request.View, [&] { measured = ConstructCustomFitting(&request.Step); });
    return measured.value_or(Fitting(Vector3::Zero, Vector3::Zero));
}

/// The file turns the model in front of a fixed camera; the scene leaves the model, and moves the camera instead.
void StepCameraProcessor::MoveIntoModelFrame(StepCameraData& data) {
    for (std::optional<Fitting>* box :
         {&data.inbricksFitting, &data.subbuildFitting, &data.rangeFitting, &data.visibleFitting, &data.actualFitting})
        (*box)->TransformPoints(data.emt);

    Transform* pose = ComputeCamera().GetTransform();
    pose->SetRotation(data.emt.Rotation() * pose->Rotation());
}

void StepCameraProcessor::FramePerspective(const Request& request, StepCameraData& data) {
    const Camera& camera = ComputeCamera();
    Transform* pose = camera.GetTransform();
    const Fitting& box = *data.actualFitting;
    pose->SetPosition(box.min);
    const float focalLength =
        static_cast<float>(_viewport.y) / (2 * std::tan(camera.FieldOfView / 2 * Math::DEG_TO_RAD));
    if (request.CustomRotation) {
        FrameEveryCorner(request, data, focalLength);
    } else {
        FrameTwoCorners(request, data, focalLength);
    }
    data.rotation = pose->Rotation();
    data.rotationPoint = box.Center();
    data.focusPointDistance = Vector3::Distance(data.position, data.rotationPoint);
    data.target = data.position + pose->Forward() * data.focusPointDistance;
    data.fov = camera.FieldOfView;
    data.maxZoomOutDistance =
        2 * Math::Max(data.focusPointDistance, Vector3::Distance(data.position, GetLargestFitting(data).Center()));
}

/// A box of the file is a frame across the view, so its two corners are all there is to fit.
void StepCameraProcessor::FrameTwoCorners(const Request& request, StepCameraData& data, float focalLength) {
    const Transform* pose = ComputeCamera().GetTransform();
    const Vector3 opposite = pose->InverseTransformPoint(data.actualFitting->max);
    const Padding padding = data.padding;
    AxisFit across(opposite.x, opposite.z, focalLength, _viewport.x, padding.Left, padding.Right);
    AxisFit up(opposite.y, opposite.z, focalLength, _viewport.y, padding.Bottom, padding.Top);

    // The camera looks along +z, so the smaller depth is the one farther back.
    float depth = Math::Min(across.Z, up.Z);
    if (!request.IsOrthographic()) depth = Math::Min(depth, Math::Min(opposite.z, 0.0f) - FITTING_MIN_DISTANCE);
    data.referenceZ = request.FixedZoom.value_or(depth);
    across.BackOffTo(data.referenceZ);
    up.BackOffTo(data.referenceZ);
    data.position = pose->TransformPoint({across.Offset, up.Offset, Math::Min(across.Z, up.Z)});
}

/// A story's camera brings a box of the scene, seen from its own angle: every corner must fit, each at its own depth.
void StepCameraProcessor::FrameEveryCorner(const Request& request, StepCameraData& data, float focalLength) {
    const Transform* pose = ComputeCamera().GetTransform();
    const Fitting& box = *data.actualFitting;
    std::vector<Vector2> across;
    std::vector<Vector2> up;
    for (const Vector3 corner : CornersOf(box)) {
        const Vector3 seen = pose->InverseTransformPoint(corner);
        across.emplace_back(seen.x, seen.z);
        up.emplace_back(seen.y, seen.z);
    }
    const Padding padding = data.padding;
    const EdgesFit horizontal(focalLength, _viewport.x, padding.Left, padding.Right);
    const EdgesFit vertical(focalLength, _viewport.y, padding.Bottom, padding.Top);
    const float depth = Math::Min(horizontal.Depth(across), vertical.Depth(up));
    // A fixed zoom may only take the camera farther back.
    data.referenceZ = request.FixedZoom.value_or(depth);
    const float z = Math::Min(depth, data.referenceZ);
    data.position = pose->TransformPoint({horizontal.Offset(across, z), vertical.Offset(up, z), z});
}

/// Finds the size at which the box covers as much of the screen as it does in perspective.
void StepCameraProcessor::FrameOrthographic(StepCameraData& data) {
    constexpr float TRIAL_SIZE = 20;
    Camera& camera = ComputeCamera();
    camera.GetTransform()->SetPosition(data.position);
    camera.GetTransform()->LookAt(data.target);
    const float inPerspective = ScreenDiagonalOf(*data.actualFitting, camera);

    camera.Orthographic = true;
    camera.OrthographicSize = TRIAL_SIZE;
    const float atTrialSize = ScreenDiagonalOf(*data.actualFitting, camera);
    camera.Orthographic = false;

    data.orthographic = true;
    data.orthographicSize =
        atTrialSize > 0 && inPerspective > 0 ? TRIAL_SIZE * atTrialSize / inPerspective : TRIAL_SIZE;
}

void StepCameraProcessor::FrameAlignment(const Request& request, StepCameraData& data) {
    Bounds bounds;
    WhileExploded(request.View, [&] {
        data.actualFitting = ConstructCustomFitting(&request.Step);
        bounds = BoundsUtils::GetBounds(request.Step.MainView->ActiveBricks, BoundsUtils::BoundType::MeshBounds);
    });

    Camera& camera = ComputeCamera();
    const Vector2 bricksSize = ToCameraSpaceSize(bounds, camera);
    const bool isRealSize = request.View.Type() == ViewType::RealSize;
    const Padding screen = GetPadding();
    const float bottomShare = screen.Bottom / static_cast<float>(_viewport.y);
    // The parts panel takes the left of the screen; what is measured against the screen must not lie under it.
    const float sideShare = (screen.Left + screen.Right) / static_cast<float>(_viewport.x);
    const float size = AlignmentViewSize(bricksSize, isRealSize ? 1 : 1 / (1 - bottomShare), 1 - sideShare);

    camera.Orthographic = true;
    camera.OrthographicSize = size;
    data.projectionMatrix = camera.ProjectionMatrix();
    camera.Orthographic = false;

    const Transform* pose = camera.GetTransform();
    const float shift = isRealSize ? 0 : bricksSize.y / 2 * bottomShare + size * ORTHO_MIN_VERTICAL_SPACE;
    const float aside =
        (screen.Left - screen.Right) / static_cast<float>(_viewport.x) * size * DeviceUtils::GetAspectRatio();
    data.target = bounds.Center - pose->Up() * shift - pose->Right() * aside;
    data.position = data.target - pose->Forward() * (size / std::tan(data.fov / 2 * Math::DEG_TO_RAD));
    data.orthographic = true;
    data.orthographicSize = size;
}

void StepCameraProcessor::FrameOrthographicCustomCamera(const Request& request, StepCameraData& data) {
    constexpr float TRIAL_SIZE = 10;
    constexpr float STAND_OFF = 5;
    Camera& camera = ComputeCamera();
    Transform* pose = camera.GetTransform();
    const Fitting& box = *request.ExternalBox;

    data.actualFitting = data.customFitting = box;
    data.rotation = *request.CustomRotation;
    data.rotationPoint = box.Center();
    data.fov = camera.FieldOfView;
    // From the origin and not from the camera: hand-placed cameras were tuned against that.
    data.focusPointDistance = data.rotationPoint.Magnitude();
    data.maxZoomOutDistance = 2 * data.focusPointDistance;

    const Vector2Int screenSize = DisplayUtility::GetScreenSize();
    SetUpLens(request.View, screenSize);
    camera.Orthographic = true;
    camera.OrthographicSize = TRIAL_SIZE;
    pose->SetPosition(box.Center() - pose->Forward() * STAND_OFF);

    Padding padding = data.padding;
    padding = padding.SqrMagnitude() > 0.001f ? StepPadding::NormalizePadding(padding, screenSize.x, screenSize.y)
                                              : Padding();
    const Rect area = Rect::FromMinMax(padding.Left, padding.Bottom, 1 - padding.Right, 1 - padding.Top);
    const Vector2 filled = ViewportSizeOf(box, camera) / area.Size();
    if (const float scale = Math::Max(filled.x, filled.y); scale > 0) camera.OrthographicSize *= scale;
    pose->Translate(box.Center() - camera.ViewportToWorldPoint(Vector3(area.Center(), STAND_OFF)),
                    Transform::Space::World);

    data.position = pose->Position();
    data.target = data.position + pose->Forward() * data.focusPointDistance;
    data.orthographic = true;
    data.orthographicSize = camera.OrthographicSize;
    camera.Orthographic = false;
}

void StepCameraProcessor::WhileExploded(const ViewInfo& view, const std::function<void()>& measure) const {
    if (!_explosionsManager) return measure();
    _explosionsManager->SetExplosions(&view);
    _explosionsManager->ApplyExplosions(ExplosionMask::All);
    const ScopeExit revert([this] { _explosionsManager->RevertExplosions(ExplosionMask::All); });
    measure();
}

std::optional<Fitting> StepCameraProcessor::ConstructCustomFitting(const ISubBuildInfo* subBuild) {
    return ConstructCustomFitting(ToVector(Require(subBuild).GetSceneBricks()));
}

std::optional<Fitting> StepCameraProcessor::ConstructCustomFitting(const BiStep* step) {
    SceneBrickList bricks = Require(step).EopBricks();
    Append(bricks, step->BricksInSubBuilds);
    Append(bricks, step->BricksInMultiBuilds);
    std::erase_if(bricks, [step](const Handle<SceneBrick>& brick) { return step->DisabledBricks.contains(brick); });
    return ConstructCustomFitting(bricks.empty() ? SceneBrickSpan(step->MainView->ActiveBricks)
                                                 : SceneBrickSpan(bricks));
}

std::optional<Fitting> StepCameraProcessor::ConstructCustomFitting(SceneBrickSpan bricks) {
    if (bricks.empty()) return std::nullopt;
    const auto corners = Utils::GetBoundsCorners(BoundsUtils::GetBounds(bricks, BoundsUtils::BoundType::MeshBounds));
    const Transform* pose = ComputeCamera().GetTransform();

    // Corner 7 - k lies opposite corner k, so the first four name every diagonal.
    Vector2 largestSpan{-1, -1};
    int widest = 0;
    int tallest = 0;
    for (int corner = 0; corner < 4; ++corner) {
        const Vector3 span = Vector3::Abs(pose->InverseTransformDirection(corners[7 - corner] - corners[corner]));
        if (span.x > largestSpan.x) widest = corner;
        if (span.y > largestSpan.y) tallest = corner;
        largestSpan = Vector2::Max(largestSpan, span.XY());
    }
    // It takes the longest diagonal of the lesser axis; the framing of older products relies on that.
    const int chosen = largestSpan.y > largestSpan.x ? widest : tallest;
    return Fitting(corners[chosen], corners[7 - chosen]);
}

bool StepCameraProcessor::HasValidFittings(const ViewInfo* view) const {
    const CameraFittings& stored = Require(view).CameraFittings();
    return Fitting(stored.CameraRange).IsValid() || Fitting(stored.SubBuildElements).IsValid() ||
           Fitting(stored.VisibleElements).IsValid() || Fitting(stored.InBricks).IsValid();
}

void StepCameraProcessor::FixDistances(const std::vector<BiStep*>& steps) {
    for (const BiStep* step : steps) {
        StepCameraData& data = Require(step->MainView->CameraData);
        const Vector3 forward = data.rotation * Vector3::Forward;
        if (data.focusPointDistance < MIN_FOCUS_DISTANCE) {
            data.focusPointDistance = Vector3::Dot(forward, data.target - data.position);
            if (data.focusPointDistance < MIN_FOCUS_DISTANCE)
                data.focusPointDistance = Vector3::Dot(forward, data.rotationPoint - data.position);
            data.maxZoomOutDistance = 2 * data.focusPointDistance;
        }
        if (Vector3::Distance(data.position, data.target) < MIN_FOCUS_DISTANCE)
            data.target = data.position + forward * data.focusPointDistance;
    }
}

} // namespace QudaPlatform
