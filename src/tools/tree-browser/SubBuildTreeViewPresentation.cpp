/*
 * Holds the tree view and feeds it: SetContent makes sure the view exists, gives it an image
 * loader for the service and then the nodes from the builder. The view is made at the first frame
 * or at the first SetContent, whichever comes earlier. Its events come back here, and the primary
 * action goes out as OpenClicked with the node's step. The loader is released here as well, when
 * it is replaced and when the presentation is destroyed.
 */
#include "tools/tree-browser/SubBuildTreeViewPresentation.h"

#include "engine/core/Log.h"
#include "timeline/TimelineContext.h"
#include "timeline/data/BiStep.h"
#include "ui-kit/Kit.h"

namespace QudaPlatform {
namespace {

const Ui::ViewTemplate<SubBuildTreeViewPresentation> TEMPLATE{"Presentations/SubBuildTreeView"};

} // namespace

Ui::Node SubBuildTreeViewPresentation::Template() {
    using namespace Kit;
    using Self = SubBuildTreeViewPresentation;
    return Node().Screen().Children({SafeArea("TreeViewParent").Into(&Self::_treeViewParent)});
}

void SubBuildTreeViewPresentation::OnFirstFrame() {
    Presentation::OnFirstFrame();
    EnsureTreeViewExists();
}

void SubBuildTreeViewPresentation::EnsureTreeViewExists() {
    // The early return also keeps the three subscriptions below from being added again, however
    // often this is called.
    if (_treeView) return;
    RectTransform* parent = _treeViewParent;
    if (!parent) {
        Log::Warning("TreeViewParent is not assigned. Using this transform as parent.");
        parent = GetRectTransform();
    }
    _treeView = TreeView::CreateTreeView(parent, "SubBuildTreeView", std::string(TITLE));
    _treeView->NodeSelected += Bind(this, &SubBuildTreeViewPresentation::OnNodeSelected);
    _treeView->PrimaryActionClicked += Bind(this, &SubBuildTreeViewPresentation::OnPrimaryActionClicked);
    _treeView->CloseClicked += Bind(this, &SubBuildTreeViewPresentation::OnCloseClicked);
    _treeView->GetRectTransform()->Stretch();
}

void SubBuildTreeViewPresentation::SetContent(const std::vector<SubBuildInfo*>& rootSubBuilds,
                                              CoBuilding::IVarnelImageService* imageService,
                                              TimelineContext* timelineContext) {
    EnsureTreeViewExists();
    if (!_treeView) {
        Log::Error("TreeView component is not assigned!");
        return;
    }
    // The loader is kept while the service stays the same, so new content alone does not drop its
    // pictures.
    if (!_imageLoader || _imageLoader->ImageService() != imageService) {
        // The loader that is replaced still draws and holds its pictures: they go with it.
        ReleaseImageLoader();
        _imageLoader = Make<CoBuilding::VarnelImageLoader>(imageService, false, true, IMAGES_PER_FRAME,
                                                           std::string(CACHE_KEY_PREFIX), true, true);
        _treeView->SetImageLoader(_imageLoader);
    }
    if (!_treeBuilder) _treeBuilder.emplace();
    _timelineContext = timelineContext;
    _treeView->SetRootNodes(_treeBuilder->BuildTree(rootSubBuilds, timelineContext));
}

// Clears the pictures first, while the loader is not yet disposed of. Resetting the reference
// makes a second call return at once.
void SubBuildTreeViewPresentation::ReleaseImageLoader() {
    if (!_imageLoader) return;
    _imageLoader->CleanupAllImagesFromMemory();
    _imageLoader->Dispose();
    _imageLoader = nullptr;
}

// A node without a step, such as the "No Sub Builds" placeholder or the "All Sub Builds" root,
// only leaves a warning in the log.
void SubBuildTreeViewPresentation::OnPrimaryActionClicked(TreeNode& node) {
    Log::Info("SubBuildTreeViewPresentation: Primary action clicked for node: " + node.Name);
    TimelineStep* step = node.TimelineStep();
    if (auto* biStep = step ? step->As<BiStep>() : nullptr) {
        Log::Info("SubBuildTreeViewPresentation: Invoking OpenClicked with step: " + biStep->Id());
        OpenClicked(biStep);
    } else {
        Log::Warning("SubBuildTreeViewPresentation: Node has no BiStep data or it's not a BiStep: " + node.Name);
    }
}

void SubBuildTreeViewPresentation::Show(Action<> onComplete) {
    BeginHighRefreshRate(HighRefreshRateType::TwoDimensional, "debug");
    GetSceneObject()->SetActive(true);
    Presentation::Show(std::move(onComplete));
}

// The type and the "debug" tag repeat those in Show, so that this ends the request made there.
void SubBuildTreeViewPresentation::Hide(Action<> onComplete) {
    EndHighRefreshRate(HighRefreshRateType::TwoDimensional, "debug");
    GetSceneObject()->SetActive(false);
    Presentation::Hide(std::move(onComplete));
}

void SubBuildTreeViewPresentation::InternalOnDestroy() {
    if (_treeView) {
        _treeView->NodeSelected.RemoveAllOf(this);
        _treeView->PrimaryActionClicked.RemoveAllOf(this);
        _treeView->CloseClicked.RemoveAllOf(this);
    }
    ReleaseImageLoader();
}

} // namespace QudaPlatform
