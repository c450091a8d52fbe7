/*
 * Builds the views of steps and sub-builds, with their cameras, orientations, view bricks and
 * function arrows. ReadViewsNamed walks the children of one name and calls a reader for each,
 * which creates a wrapper through ReadWrappedView; that in turn calls ReadView for the view
 * inside. References to cameras, bricks and bones are resolved at once, so those objects must
 * already be in the context. The version decides which parts are read, and parts that a file's
 * version lacks keep their defaults.
 */
#include "instructions/reader/Sections.h"

#include "engine/core/Collections.h"

namespace Tavo::MekLib::Internal::Loader {

using namespace GenericParser;

namespace {

// Has also holds for later versions, so the newer float format must be tested before the percent
// format. Files older than both give no factor, even if the attribute is there.
std::optional<float> ReadScaleFactor(const ReadContext& context, const std::optional<std::string_view>& text) {
    if (context.Has(Feature::FLOAT_SCALE_FACTORS)) return ReadOptionalFloat(text);
    if (!context.Has(Feature::PERCENT_SCALE_FACTORS)) return std::nullopt;
    const std::optional<int> percent = ReadOptionalInt(text);
    // The cast comes before the division to keep the fraction: 150 percent gives 1.5, where an
    // integer division would give 1.
    return percent ? std::optional(static_cast<float>(*percent) / 100) : std::nullopt;
}

/// One view brick for each brick that the elements of one name list; the elements follow each other.
template <class ViewBrick, class Make>
std::vector<ViewBrick> ReadViewBricks(const ReadContext& context, XmlElement parentNode, std::string_view nodeName,
                                      Make readFunc) {
    std::vector<ViewBrick> viewBricks;
    // An element that lists three bricks gives three view bricks. A reference that finds no brick
    // gives none, because ReadBrickList has dropped it, so readFunc can count on a brick that
    // isn't null.
    for (const XmlElement node : parentNode.Children(nodeName))
        for (Brick* brick : context.ReadBrickList(node)) viewBricks.push_back(readFunc(node, brick));
    return viewBricks;
}

std::vector<AddedViewBrick> ReadAddedViewBricks(const ReadContext& context, XmlElement parentNode) {
    return ReadViewBricks<AddedViewBrick>(context, parentNode, "Added",
                                          [](XmlElement, Brick* brick) { return AddedViewBrick{brick}; });
}

std::vector<RemovedViewBrick> ReadRemovedViewBricks(const ReadContext& context, XmlElement parentNode) {
    return ReadViewBricks<RemovedViewBrick>(context, parentNode, "Removed",
                                            [](XmlElement, Brick* brick) { return RemovedViewBrick{brick}; });
}

/// Every brick of one element shares its opacity.
std::vector<GhostedViewBrick> ReadGhostedViewBricks(const ReadContext& context, XmlElement parentNode) {
    return ReadViewBricks<GhostedViewBrick>(context, parentNode, "Ghosted", [](XmlElement node, Brick* brick) {
        return GhostedViewBrick{brick, ReadFloat(node, "opacity")};
    });
}

// Reads what the three kinds of arrow share; ReadArrowsOfKind calls it before the reader of the
// kind's own fields.
void ReadFunctionArrowCommon(FunctionArrow& arrow, XmlElement node) {
    using enum FunctionArrow::TipStyle;
    arrow.Transformation = ReadTransformation(node);
    arrow.WidthScale = ReadOptionalFloat(node, "widthScale").value_or(1);
    // A missing headTip counts as true, so only an explicit false flattens the head.
    arrow.HeadTip = ReadOptionalBoolean(node, "headTip").value_or(true) ? Pointed : Flat;
    arrow.TailTip = ReadBoolean(node, "tailTip") ? Pointed : Flat;
    arrow.InternalColorId = ReadOptionalInt(node, "color");
}

// Arc and barrel arrows are separate types with the same two fields, so one template serves both
// and is passed as the reader of their own fields.
template <class Curved>
void ReadCurvedArrow(Curved& arrow, XmlElement node) {
    arrow.Radius = ReadFloat(node, "radius");
    arrow.SweepAngle = ReadFloat(node, "sweepAngle");
}

template <class Kind, class ReadOwn>
std::vector<Kind> ReadArrowsOfKind(XmlElement arrowsNode, std::string_view name, ReadOwn readOwnFields) {
    std::vector<Kind> arrows;
    for (const XmlElement node : arrowsNode.Children(name)) {
        // The arrow is created in the list and filled in place, so back() on the next line is this
        // same arrow.
        ReadFunctionArrowCommon(arrows.emplace_back(), node);
        readOwnFields(arrows.back(), node);
    }
    return arrows;
}

std::vector<StraightFunctionArrow> ReadStraightFunctionArrows(XmlElement arrowsNode) {
    return ReadArrowsOfKind<StraightFunctionArrow>(
        arrowsNode, "StraightArrow",
        [](StraightFunctionArrow& arrow, XmlElement node) { arrow.Length = ReadFloat(node, "length"); });
}

std::vector<ArcFunctionArrow> ReadArcFunctionArrows(XmlElement arrowsNode) {
    return ReadArrowsOfKind<ArcFunctionArrow>(arrowsNode, "ArcArrow", ReadCurvedArrow<ArcFunctionArrow>);
}

std::vector<BarrelFunctionArrow> ReadBarrelFunctionArrows(XmlElement arrowsNode) {
    return ReadArrowsOfKind<BarrelFunctionArrow>(arrowsNode, "BarrelArrow", ReadCurvedArrow<BarrelFunctionArrow>);
}

void ReadFunctionArrows(XmlElement viewNode, View& view) {
    const XmlElement arrows = viewNode.Child("FunctionArrows");
    if (!arrows) return;
    view.StraightFunctionArrows = ReadStraightFunctionArrows(arrows);
    view.ArcFunctionArrows = ReadArcFunctionArrows(arrows);
    view.BarrelFunctionArrows = ReadBarrelFunctionArrows(arrows);
}

// Wrapper and view come from the same element and point to each other, which is why the wrapper is
// allocated first: ReadView needs its address as the view's parent. The shown step is a separate
// argument because the owner needn't be a step; a start image belongs to a sub-build but shows one
// of its steps.
template <class Wrapper, class Owner>
Wrapper* ReadWrappedView(const ReadContext& context, XmlElement node, Owner& parent, Step* shownStep) {
    Wrapper* wrapper = context.Objects.New<Wrapper>();
    wrapper->Parent = &parent;
    wrapper->Name = ReadString(node, "name");
    wrapper->Behaviors = ReadBehaviors(node);
    wrapper->View = ReadView(context, node, shownStep, wrapper);
    return wrapper;
}

ExtraView* ReadExtraView(const ReadContext& context, XmlElement node, Step& parent) {
    return ReadWrappedView<ExtraView>(context, node, parent, &parent);
}

RealSizeView* ReadRealSizeView(const ReadContext& context, XmlElement node, Step& parent) {
    auto* realSize = ReadWrappedView<RealSizeView>(context, node, parent, &parent);
    // This has to follow ReadWrappedView, which creates the view and fills its camera type from
    // the file; the value set here replaces that one.
    realSize->View->BICamera.CameraType = BICamera::Type::OrthographicFront;
    return realSize;
}

EndOnHighView* ReadEndOnHighView(const ReadContext& context, XmlElement node, Step& parent) {
    return ReadWrappedView<EndOnHighView>(context, node, parent, &parent);
}

StartImageView* ReadStartImageView(const ReadContext& context, XmlElement node, SubBuild& parent) {
    // Calling back() on an empty list is undefined, so this test must come first. The null result
    // makes ReadViewsNamed leave the element out. The sub-build's steps must have been read by
    // now, or its start images would be lost.
    if (parent.Steps.empty()) return nullptr;
    return ReadWrappedView<StartImageView>(context, node, parent, parent.Steps.back());
}

/// The views of the child elements of one name, in document order; a reader that gives none for an element skips it.
template <class Wrapper, class Owner>
std::vector<Wrapper*> ReadViewsNamed(const ReadContext& context, XmlElement parentNode, std::string_view name,
                                     Owner& parent, Wrapper* (*readView)(const ReadContext&, XmlElement, Owner&)) {
    std::vector<Wrapper*> views;
    for (const XmlElement node : parentNode.Children(name))
        if (Wrapper* view = readView(context, node, parent)) views.push_back(view);
    return views;
}

} // namespace

BICamera ReadBICamera(const ReadContext& context, const Placement& attributes, BICamera::Type defaultCameraType) {
    using namespace PlacementAttribute;
    // The camera is looked up right away and not in a post-load action, so the cameras have to be
    // read before anything that is placed.
    return {.CustomCamera = context.Loaded.GetCamera(context.ReadKey(attributes[CAMERA_REF])),
            .CameraType = ReadBICameraType(attributes[CAMERA_TYPE]).value_or(defaultCameraType),
            .FocusPoint = ReadVector3(attributes[CAMERA_FOCUS_POINT]),
            .CameraDistance = ReadFloat(attributes[CAMERA_DISTANCE]),
            .ScaleFactor = ReadScaleFactor(context, attributes[CAMERA_SCALE_FACTOR])};
}

// Without an origin, or with an empty one, a step inherits its reference and anything else
// doesn't. The word "none" turns inheritance off even for a step, and any other text is the key of
// a bone.
BIOrientationReference ReadBIOrientationReference(const ReadContext& context, const Placement& attributes,
                                                  bool isStep) {
    const std::optional<std::string_view>& origin = attributes[PlacementAttribute::ORIGIN_REF];
    if (!origin || origin->empty()) return {.Inherit = isStep};
    // Tested before the key is read, because in numbered files ReadKey would try to parse the word
    // as an integer.
    if (*origin == "none") return {.Inherit = false};
    return {.Inherit = false, .ReferenceBone = context.DereferenceBone(context.ReadKey(origin))};
}

std::optional<BIOrientation> ReadBIOrientation(const Placement& attributes, bool isStep) {
    using namespace PlacementAttribute;
    // The qualified name selects the parser's function, which works on the three texts, and not
    // this one of the same name.
    return GenericParser::ReadBIOrientation(attributes[PIVOT], attributes[ROTATION], attributes[POSITION], isStep);
}

// The view belongs to the context's arena, so callers keep the pointer but don't delete it.
View* ReadView(const ReadContext& context, XmlElement viewNode, Step* step, View::Owner parent) {
    using namespace PlacementAttribute;
    View& view = *context.Objects.New<View>(step, parent);
    // Null because these explosions hang directly on the view and have no parent explosion.
    view.Explosions = ReadExplosions(context, viewNode, nullptr);
    const Placement attributes(viewNode);
    view.PersistentId = OptionalText(attributes[UUID]);
    view.BICamera = ReadBICamera(context, attributes, BICamera::Type::Inherited);
    view.InBricksCameraFitting = ReadBox(attributes[IN_BRICKS_FITTING]);
    view.VisibleElementsCameraFitting = ReadBox(attributes[VISIBLE_FITTING]);
    view.SubBuildElementsCameraFitting = ReadBox(attributes[SUB_BUILD_FITTING]);
    view.InternalCameraRangeFitting = ReadOptionalBox(attributes[RANGE_FITTING]);
    // A view counts as a step here, so one without an originRef inherits its orientation
    // reference.
    view.LocalOrientationReference = ReadBIOrientationReference(context, attributes, true);
    view.LocalOrientation = ReadBIOrientation(attributes, true);
    if (context.Has(Feature::VIEW_BRICKS)) {
        view.AddedBricks = ReadAddedViewBricks(context, viewNode);
        view.RemovedBricks = ReadRemovedViewBricks(context, viewNode);
        view.GhostedBricks = ReadGhostedViewBricks(context, viewNode);
    }
    if (context.Has(Feature::FUNCTION_ARROWS)) ReadFunctionArrows(viewNode, view);
    return &view;
}

std::vector<ExtraView*> ReadExtraViews(const ReadContext& context, XmlElement parentNode, Step& parent) {
    if (context.Has(Feature::EXTRA_VIEW_ELEMENTS))
        return ReadViewsNamed(context, parentNode, "ExtraView", parent, ReadExtraView);
    // The oldest files had two kinds of extra view, both read as one.
    std::vector<ExtraView*> views = ReadViewsNamed(context, parentNode, "View", parent, ReadExtraView);
    // Appending puts each "RealSize" after all "View" elements, whatever their order in the file.
    // They go through ReadExtraView and so keep the camera type they were read with, unlike those
    // of ReadRealSizeViews.
    Engine::Append(views, ReadViewsNamed(context, parentNode, "RealSize", parent, ReadExtraView));
    return views;
}

std::vector<RealSizeView*> ReadRealSizeViews(const ReadContext& context, XmlElement parentNode, Step& parent) {
    return ReadViewsNamed(context, parentNode, "RealSizeView", parent, ReadRealSizeView);
}

std::vector<EndOnHighView*> ReadEndOnHighViews(const ReadContext& context, XmlElement parentNode, Step& parent) {
    return ReadViewsNamed(context, parentNode, "EndOnHighView", parent, ReadEndOnHighView);
}

std::vector<StartImageView*> ReadStartImageViews(const ReadContext& context, XmlElement parentNode, SubBuild& parent) {
    return ReadViewsNamed(context, parentNode, "StartImageView", parent, ReadStartImageView);
}

} // namespace Tavo::MekLib::Internal::Loader
