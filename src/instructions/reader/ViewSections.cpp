#include "instructions/reader/Sections.h"

namespace Tavo::MekLib::Internal::Loader {

using namespace GenericParser;

namespace {

std::optional<float> ReadScaleFactor(const ReadContext& context, XmlElement node) {
    if (context.Has(Feature::FLOAT_SCALE_FACTORS)) return ReadOptionalFloat(node, "cameraScaleFactor");
    if (!context.Has(Feature::PERCENT_SCALE_FACTORS)) return std::nullopt;
    const std::optional<int> percent = ReadOptionalInt(node, "cameraScaleFactor");
    return percent ? std::optional(static_cast<float>(*percent) / 100) : std::nullopt;
}

void ReadViewBricks(const ReadContext& context, XmlElement viewNode, View& view) {
    for (const XmlElement node : viewNode.Children("Added"))
        for (Brick* brick : context.ReadBrickList(node)) view.AddedBricks.push_back({brick});
    for (const XmlElement node : viewNode.Children("Removed"))
        for (Brick* brick : context.ReadBrickList(node)) view.RemovedBricks.push_back({brick});
    for (const XmlElement node : viewNode.Children("Ghosted"))
        for (Brick* brick : context.ReadBrickList(node))
            view.GhostedBricks.push_back({brick, ReadFloat(node, "opacity")});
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
    ReadFunctionArrowCommon(arrow, node);
    arrow.Radius = ReadFloat(node, "radius");
    arrow.SweepAngle = ReadFloat(node, "sweepAngle");
}

void ReadFunctionArrows(XmlElement viewNode, View& view) {
    const XmlElement arrows = viewNode.Child("FunctionArrows");
    for (const XmlElement node : arrows.Children("StraightArrow")) {
        StraightFunctionArrow& arrow = view.StraightFunctionArrows.emplace_back();
        ReadFunctionArrowCommon(arrow, node);
        arrow.Length = ReadFloat(node, "length");
    }
    for (const XmlElement node : arrows.Children("ArcArrow"))
        ReadCurvedArrow(view.ArcFunctionArrows.emplace_back(), node);
    for (const XmlElement node : arrows.Children("BarrelArrow"))
        ReadCurvedArrow(view.BarrelFunctionArrows.emplace_back(), node);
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
    if (context.Has(Feature::VIEW_BRICKS)) ReadViewBricks(context, viewNode, view);
    if (context.Has(Feature::FUNCTION_ARROWS)) ReadFunctionArrows(viewNode, view);
    return &view;
}

void ReadSideViews(const ReadContext& context, XmlElement stepNode, Step& step) {
    const auto read = [&]<class Wrapper>(std::string_view name, std::vector<Wrapper*>& views) {
        for (const XmlElement node : stepNode.Children(name))
            views.push_back(ReadWrappedView<Wrapper>(context, node, step, &step));
    };
    if (context.Has(Feature::EXTRA_VIEW_ELEMENTS)) {
        read("ExtraView", step.ExtraViews);
    } else {
        read("View", step.ExtraViews);
        read("RealSize", step.ExtraViews);
    }
    read("RealSizeView", step.RealSizeViews);
    for (RealSizeView* realSize : step.RealSizeViews)
        realSize->View->BICamera.CameraType = BICamera::Type::OrthographicFront;
    read("EndOnHighView", step.EndOnHighViews);
}

std::vector<StartImageView*> ReadStartImageViews(const ReadContext& context, XmlElement parentNode, SubBuild& parent) {
    std::vector<StartImageView*> views;
    if (parent.Steps.empty()) return views;
    for (const XmlElement node : parentNode.Children("StartImageView"))
        views.push_back(ReadWrappedView<StartImageView>(context, node, parent, parent.Steps.back()));
    return views;
}

} // namespace Tavo::MekLib::Internal::Loader
