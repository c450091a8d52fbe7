/*
 * Bundles handles to the controls, services and timeline of one step view into a single value. The
 * step view hands it out through GetScreenshotControllerContext, and the screenshot controller
 * takes it by value in ProcessScreenshots. A copy duplicates the handles, not the objects behind
 * them.
 */
#pragma once

#include "framework/agents/IControl.h"
#include "timeline/TimelineTypes.h"

#include <vector>

namespace QudaPlatform {

// Declared by name to keep this header light. Code that calls into one of these types has to
// include its header itself.
class FranchiseManager;
class IAttentionPanelControl;
class IBagVisualizerControl;
class IBasicCustomizationControl;
class IClickIconControl;
class IConflictingElementsControl;
class IElementOverviewControl;
class IImageService;
class IMultiBuildPreviewControl;
class IRightVsWrongControl;
class IStepNavigationControl;
class IStepVisualizerControl;
class ITimelineViewControl;
class ITopPanelControl;
class IVideoPlayerControl;
class PlatformAppSettingsController;

/// The insides of a step view, for a tool that photographs every step.
struct ScreenshotControllerContext {
    Handle<IClickIconControl> ClickIconControl;
    // The member has the name of its type, so the type is written with its namespace. Unqualified,
    // the name would change its meaning inside the struct, which compilers may reject.
    Handle<QudaPlatform::TimelineContext> TimelineContext;
    Handle<IStepNavigationControl> StepNavigation;
    Handle<IStepVisualizerControl> StepVisualizer;
    Handle<IBagVisualizerControl> BagVisualizer;
    Handle<IElementOverviewControl> ElementOverview;
    // Held through their shared interface, so a tool can hide them in one loop without knowing
    // what each one is.
    std::vector<Handle<IShowHideControl>> HideableControls;
    Handle<IAttentionPanelControl> AttentionPanel;
    Handle<IBasicCustomizationControl> BasicCustomizationControl;
    Handle<IMultiBuildPreviewControl> MultiBuildPreviewControl;
    Handle<IBagService> BagService;
    Handle<IImageService> ImageService;
    Handle<IRightVsWrongControl> RightVsWrongControl;
    Handle<IInstructionsTimeline> Timeline;
    Handle<IConflictingElementsControl> ConflictingElementsControl;
    Handle<ITopPanelControl> TopPanel;
    Handle<IVideoPlayerControl> VideoPlayer;
    Handle<ITimelineViewControl> TimelineView;
    Handle<QudaPlatform::FranchiseManager> FranchiseManager;
    Handle<QudaPlatform::PlatformAppSettingsController> PlatformAppSettingsController;
};

} // namespace QudaPlatform
