#include "instructions/reader/Sections.h"

#include "engine/core/Collections.h"

namespace Tavo::MekLib::Internal::Loader {

using namespace GenericParser;

namespace {

std::optional<float> ReadScaleFactor(const ReadContext& context, XmlElement node) {
    if (context.Has(Feature::FLOAT_SCALE_FACTORS)) return ReadOptionalFloat(node, "cameraScaleFactor");
    if (!context.Has(Feature::PERCENT_SCALE_FACTORS)) return std::nullopt;
    const std::optional<int> percent = ReadOptionalInt(node, "cameraScaleFactor");
    return percent ? std::optional(static_cast<float>(*percent) / 100) : std::nullopt;
}

/// One view brick for each brick that the elements of one name list; the elements follow each other.
template <class ViewBrick, class Make>
std::vector<ViewBrick> ReadViewBricks(const ReadContext& context, XmlElement parentNode, std::string_view nodeName,
                                      Make readFunc) {
    std::vector<ViewBrick> viewBricks;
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

void ReadFunctionArrowCommon(FunctionArrow& arrow, XmlElement node) {
    using enum FunctionArrow::TipStyle;
    arrow.Transformation = ReadTransformation(node);
    arrow.WidthScale = ReadOptionalFloat(node, "widthScale").value_or(1);
    arrow.HeadTip = ReadOptionalBoolean(node, "headTip").value_or(true) ? Pointed : Flat;
    arrow.TailTip = ReadBoolean(node, "tailTip") ? Pointed : Flat;
    arrow.InternalColorId = ReadOptionalInt(node, "color");
}

template <class Curved>
void ReadCurvedArrow(Curved& arrow, XmlElement node) {
    arrow.Radius = ReadFloat(node, "radius");
    arrow.SweepAngle = ReadFloat(node, "sweepAngle");
}

template <class Kind, class ReadOwn>
std::vector<Kind> ReadArrowsOfKind(XmlElement arrowsNode, std::string_view name, ReadOwn readOwnFields) {
    std::vector<Kind> arrows;
    for (const XmlElement node : arrowsNode.Children(name)) {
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
    realSize->View->BICamera.CameraType = BICamera::Type::OrthographicFront;
    return realSize;
}

EndOnHighView* ReadEndOnHighView(const ReadContext& context, XmlElement node, Step& parent) {
    return ReadWrappedView<EndOnHighView>(context, node, parent, &parent);
}

StartImageView* ReadStartImageView(const ReadContext& context, XmlElement node, SubBuild& parent) {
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

BICamera ReadBICamera(const ReadContext& context, XmlElement node, BICamera::Type defaultCameraType) {
    return {.CustomCamera = context.Loaded.GetCamera(context.ReadKey(node, "cameraRef")),
            .CameraType = ReadBICameraType(node, "cameraType").value_or(defaultCameraType),
            .FocusPoint = ReadVector3(node, "cameraFocusPoint"),
            .CameraDistance = ReadFloat(node, "cameraDistance"),
            .ScaleFactor = ReadScaleFactor(context, node)};
}

BIOrientationReference ReadBIOrientationReference(const ReadContext& context, XmlElement node, bool isStep) {
    const std::string_view origin = node.Attribute("originRef").value_or("");
    if (origin.empty()) return {.Inherit = isStep};
    if (origin == "none") return {.Inherit = false};
    return {.Inherit = false, .ReferenceBone = context.DereferenceBone(context.ReadKey(node, "originRef"))};
}

View* ReadView(const ReadContext& context, XmlElement viewNode, Step* step, View::Owner parent) {
    View& view = *context.Objects.New<View>(step, parent);
    view.Explosions = ReadExplosions(context, viewNode, nullptr);
    view.PersistentId = ReadString(viewNode, "uuid");
    view.BICamera = ReadBICamera(context, viewNode, BICamera::Type::Inherited);
    view.InBricksCameraFitting = ReadBox(viewNode, "inBricksFitting");
    view.VisibleElementsCameraFitting = ReadBox(viewNode, "visibleFitting");
    view.SubBuildElementsCameraFitting = ReadBox(viewNode, "subBuildFitting");
    view.InternalCameraRangeFitting = ReadOptionalBox(viewNode, "rangeFitting");
    view.LocalOrientationReference = ReadBIOrientationReference(context, viewNode, true);
    view.LocalOrientation = ReadBIOrientation(viewNode, true);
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
