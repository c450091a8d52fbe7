#pragma once

#include "co-building/images/VarnelImageLoader.h"
#include "framework/agents/Presentation.h"
#include "tools/tree-browser/ISubBuildTreeViewControl.h"
#include "tools/tree-browser/SubBuildTreeViewBuilder.h"
#include "tools/tree-browser/TreeView.h"

namespace QudaPlatform {

/// The full-screen tree of a co-building model, with a thumbnail for every entry near what can be seen.
class SubBuildTreeViewPresentation final : public Presentation {
public:
    static constexpr std::string_view TITLE = "Sub Build Tree View";
    static constexpr std::string_view CACHE_KEY_PREFIX = "VarnelImageLoader_";
    static constexpr float IMAGES_PER_FRAME = 0.2f;

    static Ui::Node Template();

    Event<> CloseClicked;
    Event<BiStep*> OpenClicked;
    /// Nothing in the view raises these two; the control answers them for the simulated server.
    Event<BiStep*> SendHandoverClicked;
    Event<BiStep*> ReceiveHandoverClicked;

    void SetContent(const std::vector<SubBuildInfo*>& rootSubBuilds, CoBuilding::IVarnelImageService* imageService,
                    TimelineContext* timelineContext);

    void Show(Action<> onComplete) override;
    void Hide(Action<> onComplete) override;

    TreeView* GetTreeView() const { return _treeView; }
    CoBuilding::VarnelImageLoader* ImageLoader() const { return _imageLoader; }

private:
    void OnFirstFrame() override;
    void InternalOnDestroy() override;

    void EnsureTreeViewExists();
    void OnNodeSelected(TreeNode&) {}
    void OnPrimaryActionClicked(TreeNode& node);
    void OnCloseClicked() { CloseClicked(); }
    void ReleaseImageLoader();

    Handle<TreeView> _treeView;
    Handle<RectTransform> _treeViewParent;
    Ref<CoBuilding::VarnelImageLoader> _imageLoader;
    std::optional<SubBuildTreeViewBuilder> _treeBuilder;
    Handle<TimelineContext> _timelineContext;
};

} // namespace QudaPlatform
