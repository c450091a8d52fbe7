/*
 * Checks the sub-build tree at three levels: the builder that turns a timeline into nodes, the
 * view that shows, searches and queues them, and the single row with its buttons. The fixture
 * loads the sample at once but makes the view only in Open, so a test can use the timeline without
 * any view. Events sent to the parent are read through Host->Collect, which the tests call before
 * the action that raises them. Thumbnails and freed pictures need frames to pass, which is why
 * many checks follow RunFor or RunFrames.
 */
#include <gmock/gmock.h>

#include "co-building/images/VarnelImageService.h"
#include "co-building/simulated-server/LocalServer.h"
#include "engine/device/Device.h"
#include "engine/graphics/Display.h"
#include "support/engine/Frames.h"
#include "support/engine/Gestures.h"
#include "support/engine/Pixels.h"
#include "support/framework/AgentHost.h"
#include "support/rendering/BrickStage.h"
#include "support/timeline/SampleTimeline.h"
#include "timeline-data/side-data/StoryItemData.h"
#include "timeline/TimelineContext.h"
#include "timeline/data/SubBuildInfo.h"
#include "tools/tree-browser/SubBuildTreeViewControl.h"
#include "tools/tree-browser/SubBuildTreeViewEntry.h"
#include "ui-kit/button/ConfigurableButton.h"

namespace QudaPlatform {
namespace {

using namespace Testing;
using namespace CoBuilding;
using testing::ElementsAre;
using testing::HasSubstr;

/// Every entry below `node`, depth first, each before its children.
std::vector<TreeNode*> Flatten(const TreeNodePtr& node) {
    // The node itself comes first, then the whole subtree of each child: a root with children a
    // and c, where a holds b, gives root, a, b, c. The pointers are borrowed, so the tree must
    // outlive the list.
    std::vector<TreeNode*> entries{node.get()};
    for (const TreeNodePtr& child : node->Children)
        for (TreeNode* entry : Flatten(child)) entries.push_back(entry);
    return entries;
}

// Looks at the given entries only, not at their children, and returns the first match or -1 when
// there is none.
int IndexOf(const std::vector<TreeNodePtr>& entries, const std::string& id) {
    for (size_t i = 0; i < entries.size(); ++i)
        if (entries[i]->Id == id) return static_cast<int>(i);
    return -1;
}

/// The co-building sample's first sub-model, loaded, with the building phase's picture service over its scene.
struct SubBuildTreeViewFixture : BrickStage {
    // The pointers are borrowed from the sample's timeline and stay usable only while it holds the
    // sub-builds.
    std::vector<SubBuildInfo*> Roots() const {
        std::vector<SubBuildInfo*> roots;
        for (const Ref<SubBuildInfo>& root : Sample.Context->TimelineData->RootSubBuilds) roots.push_back(root);
        return roots;
    }

    /// The view, shown with the model, and a while for its first thumbnails.
    void Open() {
        // The host comes first because its factory creates the view and its root carries it. Each
        // call makes a new host and control, so a test that opens twice has to dispose the first
        // control itself.
        Host = Make<AgentHost>();
        Images = Make<VarnelImageService>(_main, Sample.Context->ExplosionsManager);
        auto* view =
            Host->Factory->Presentations->Create<SubBuildTreeViewPresentation>(Host->Root, SortOrderArgument::Top());
        Control = Make<SubBuildTreeViewControl>(view, Make<Abstraction>(), Host.Get(), CreateSubBuildTreeViewOptions{});
        EXPECT_FALSE(view->GetSceneObject()->ActiveSelf()) << "hidden until shown";
        // The content is set before Show, so the tree and its picture service are there when the
        // view appears.
        Control->SetContent(Roots(), Images, Sample.Context);
        Control->Show();
        RunFor(1s);
    }

    TreeView& Tree() const { return *Control->Presentation->GetTreeView(); }

    void TearDown() override {
        // Control is null when a test never opened the view or has already disposed it.
        if (Control) Control->Dispose();
        RunFrames();
    }

    // Declared first and so destroyed after the control and the picture service, which both work
    // on its context.
    SampleTimeline Sample{Sku::CO_BUILDING};
    Ref<AgentHost> Host;
    Ref<VarnelImageService> Images;
    Ref<SubBuildTreeViewControl> Control;
};

TEST_F(SubBuildTreeViewFixture, TheTreeHoldsEverySubBuildWithItsMountedSubBuildsBeforeTheStepsThatMountThem) {
    SubBuildTreeViewBuilder builder;
    const std::vector<SubBuildInfo*> roots = Roots();
    const TreeNodePtr root = builder.BuildTree(roots, Sample.Context);
    // Several roots are gathered under an extra node that is no sub-build itself; three roots
    // would read "Contains 3 sub builds". A single root becomes the top of the tree directly.
    if (roots.size() > 1) {
        EXPECT_EQ(root->Name, "All Sub Builds");
        EXPECT_EQ(root->Description, fmt::format("Contains {} sub builds", roots.size()));
        EXPECT_EQ(root->Children.size(), roots.size());
    } else {
        EXPECT_EQ(root->Name, fmt::format("SubBuild: {} {}", roots[0]->Name(), roots[0]->MultibuildIndex()));
    }

    const std::vector<TreeNode*> entries = Flatten(root);
    std::map<std::string, int> seen;
    for (TreeNode* entry : entries) {
        // Counting by id catches both errors: an entry left out ends at 0 and one added twice at
        // 2, and both differ from the expected 1.
        ++seen[entry->Id];
        EXPECT_FALSE(entry->Data && dynamic_cast<CustomBiStep*>(entry->Data.Get())) << "no generated last step";
    }
    // Shows at the end that the order check ran at least once; with no nested sub-build in the
    // sample it would pass without comparing anything.
    bool mountedSeen = false;
    for (const Ref<SubBuildInfo>& subBuild : Sample.Context->TimelineData->GetAllSubBuilds(true)) {
        EXPECT_EQ(seen[subBuild->Id()], 1) << subBuild->Id();
        // A sub-build with fewer than two steps is only required to have its own entry; nothing is
        // asked about entries for its steps.
        if (subBuild->Steps.size() < 2) continue;
        for (const Ref<ZemoraStep>& step : subBuild->Steps) EXPECT_EQ(seen[step->Id()], 1) << step->Id();

        // Below its sub-build's entry, what a step mounts comes before the step.
        const auto found = std::ranges::find(entries, subBuild->Id(), &TreeNode::Id);
        ASSERT_NE(found, entries.end());
        const std::vector<TreeNodePtr>& children = (*found)->Children;
        for (const Ref<ZemoraStep>& step : subBuild->Steps)
            for (const Ref<SubBuildInfo>& mounted : step->SubBuilds) {
                // Both are direct children of the same entry, so their positions can be compared.
                EXPECT_LT(IndexOf(children, mounted->Id()), IndexOf(children, step->Id()));
                mountedSeen = true;
            }
        // A sub-build's entry stands for its last building step, so acting on the entry means that
        // step.
        EXPECT_EQ((*found)->TimelineStep(), subBuild->LastBiStep());
    }
    EXPECT_TRUE(mountedSeen) << "the sample nests sub-builds";

    const auto* step = *std::ranges::find_if(entries, [](TreeNode* e) { return e->Name.starts_with("Step: "); });
    EXPECT_THAT(step->Description, HasSubstr("| Bags: "));
    EXPECT_THAT(step->Description, HasSubstr("| Chronological: "));
}

TEST(SubBuildTreeViewBuilderMedia, ACoverBecomesAnOpenUrlEntryWithASizedThumbnail) {
    struct Case {
        std::string cover, thumbnail;
    };
    // Each size parameter is added only when the address lacks it, and a value already there is
    // kept: width=64 stays and only height=100 is added. The first parameter follows "?" and later
    // ones "&". An empty address stays empty, so a missing cover does not turn into a bare query.
    for (const Case& url :
         {Case{"https://cdn.example.org/c.png", "https://cdn.example.org/c.png?width=100&height=100"},
          Case{"https://cdn.example.org/c.png?v=2", "https://cdn.example.org/c.png?v=2&width=100&height=100"},
          Case{"https://cdn.example.org/c.png?width=64", "https://cdn.example.org/c.png?width=64&height=100"},
          Case{"https://cdn.example.org/c?height=9&width=9", "https://cdn.example.org/c?height=9&width=9"},
          Case{"", ""}})
        EXPECT_EQ(SubBuildTreeViewBuilder::AddThumbnailSizeParameters(url.cover), url.thumbnail);

    auto video = std::make_shared<VideoMediaData>();
    video->Url = "https://cdn.example.org/film.mp4";
    video->Cover = "https://cdn.example.org/film.jpg";
    video->TrackingName = "Harbour";
    const auto film = Make<MediaStep>("Film", video);
    const TreeNodePtr entry = SubBuildTreeViewBuilder::CreateMediaStepNode(*film);
    EXPECT_EQ(entry->Name, "Media: Film");
    EXPECT_EQ(entry->Description, "Video: Harbour Undefined (Click to open URL)");
    // An entry that opens an address offers no primary action, since there is no building step to
    // queue.
    EXPECT_TRUE(entry->HasUrl && entry->HasThumbnail && !entry->ShowPrimaryAction);
    EXPECT_EQ(entry->GetThumbnailUrl(), "https://cdn.example.org/film.jpg?width=100&height=100");
    EXPECT_THAT(entry->Id, testing::StartsWith("media-step-"));
    EXPECT_EQ(entry->Id.size(), std::string("media-step-").size() + 36);

    const auto still = Make<MediaStep>("Still", std::make_shared<ImageMediaData>());
    const TreeNodePtr bare = SubBuildTreeViewBuilder::CreateMediaStepNode(*still);
    // Without a tracking name the description says "No Title", and without an address the hint
    // about clicking is left out.
    EXPECT_EQ(bare->Description, "Image: No Title Undefined");
    EXPECT_FALSE(bare->HasUrl);
    // A media step may carry no media at all; it still gets an entry, with a general description.
    EXPECT_EQ(SubBuildTreeViewBuilder::CreateMediaStepNode(*Make<MediaStep>("Bag", nullptr))->Description,
              "Media Step");

    SubBuildTreeViewBuilder builder;
    // Has to exist before the tree is built, or the message would not be captured.
    LogCapture log;
    // With no roots the builder returns a placeholder node instead of null, even when the context
    // is null.
    const TreeNodePtr none = builder.BuildTree({}, nullptr);
    EXPECT_EQ(none->Name, "No Sub Builds");
    EXPECT_TRUE(log.Has("No sub builds provided in the list."));
}

TEST_F(SubBuildTreeViewFixture, ThumbnailsAreDrawnNearTheViewportOnlyAndAStepIsQueuedFromItsEntry) {
    for (const bool tablet : {false, true}) {
        // The device is described before Open, so that the view is built for the simulated screen.
        Device::Describe(tablet ? Device::SimulatedTablet() : Device::SimulatedPhone());
        Open();
        const TreeNodePtr root = Tree().RootNodes().at(0);
        EXPECT_NE(root->Image, nullptr) << "the root's picture is drawn at once";

        // Opened all the way down, the model is many screens long; only what lies near the viewport is drawn.
        LongPress(ScreenCenterOf(Tree().GetNodeView(root->Id)->ToggleButton()->GetSceneObject()), 0.6s);
        // Gives the loader time to work through its requests, so that a row still without a
        // picture was most likely never asked for.
        RunFor(4s);
        const std::vector<TreeNode*> entries = Flatten(root);
        const RectTransform& viewport = *Tree().GetScrollView()->GetRectTransform();
        // Heights grow upwards, so this line lies THUMBNAIL_REACH viewport heights below the lower
        // edge. With a lower edge at -400, a height of 800 and a reach of 1, it would be at -1200.
        const float reach = viewport.GetRect().y - TreeView::THUMBNAIL_REACH * viewport.Height();
        int drawn = 0;
        int beyond = 0;
        for (TreeNode* entry : entries) {
            // The row's bounds are expressed in the viewport's own space, so they can be compared
            // with the line above.
            const Rect bounds = Tree().GetNodeView(entry->Id)->GetRectTransform()->BoundsIn(viewport);
            drawn += entry->Image != nullptr;
            // The top edge decides: a row counts as beyond only when all of it lies below the
            // line.
            if (bounds.YMax() < reach) {
                ++beyond;
                // Checks the request and not just the picture, so a row that is merely waiting in
                // the queue fails too.
                EXPECT_FALSE(entry->ImageRequested) << entry->Name;
            }
        }
        EXPECT_GT(drawn, 3);
        // The tablet's taller list reaches nearly the whole sample model.
        if (!tablet) EXPECT_GT(beyond, 3) << "the end of the model lies far below";
        // A drawn step shows its picture in its row.
        const auto step =
            std::ranges::find_if(entries, [](TreeNode* e) { return e->Image && e->Name.starts_with("Step: "); });
        ASSERT_NE(step, entries.end());
        // Compares the texture itself: the row must show the very picture its node holds.
        EXPECT_EQ(Tree().GetNodeView((*step)->Id)->NodeImage()->GetTexture(), (*step)->Image.Get());
        SavePicture(Display::Capture(), tablet ? "tree-browser-tablet" : "tree-browser-phone");

        // Queueing a step tells the parent which, and closes the view.
        const auto queued = Host->Collect<ForceNextStepEventArgument>();
        Tap(Tree().GetNodeView((*step)->Id)->PrimaryActionButton()->GetSceneObject());
        RunFrames();
        ASSERT_EQ(queued->size(), 1u);
        // The event has to name the same step object that the entry stands for.
        EXPECT_EQ(queued->at(0).StepInfo.Get(), (*step)->TimelineStep());
        EXPECT_FALSE(Control->Presentation->GetSceneObject()->ActiveSelf());
        Control->Dispose();
        // Cleared so that TearDown does not dispose this control a second time; after the first
        // round, Open makes a new one.
        Control = nullptr;
        RunFrames();
    }
}

TEST_F(SubBuildTreeViewFixture, ASearchFindsAStepAndItsSubBuildsAndCloseHides) {
    Open();
    ZemoraStep* deepest = Sample.Context->TimelineData->GetAllSteps().front();
    // The search text is the step's id, so the search has to match ids as well as the names on
    // show.
    Tree().SearchInputField()->SetText(deepest->Id());
    RunFrames(10);
    const TreeNodePtr root = Tree().RootNodes().at(0);
    std::vector<std::string> shown;
    for (TreeNode* entry : Flatten(root))
        if (entry->IsVisible) shown.push_back(entry->Id);
    // The step, and each sub-build above it up to the root.
    std::vector<std::string> expected{deepest->Id()};
    // Walks up from the step and puts each parent in front, which gives the order of Flatten. A
    // step s in sub-build b inside a gives a, b, s.
    for (SubBuildInfo* subBuild = deepest->ParentSubBuild; subBuild; subBuild = subBuild->ParentSubBuild())
        expected.insert(expected.begin(), subBuild->Id());
    // The gathering node above several roots is no sub-build, so the walk does not meet it, yet it
    // must stay visible for its children to show.
    if (Tree().RootNodes().at(0)->Name == "All Sub Builds") expected.insert(expected.begin(), root->Id);
    EXPECT_EQ(shown, expected);
    EXPECT_TRUE(Tree().GetNodeView(deepest->Id())->GetSceneObject()->ActiveInHierarchy());

    // Without a simulated server the hand-over handlers leave everything as it is.
    const auto queued = Host->Collect<ForceNextStepEventArgument>();
    Control->OnSendHandoverEvent(deepest);
    Control->OnReceiveHandoverEvent(deepest);
    // A null step has to be accepted as well, without queueing anything or closing the view.
    Control->OnReceiveHandoverEvent(nullptr);
    EXPECT_TRUE(queued->empty());
    EXPECT_TRUE(Control->Presentation->GetSceneObject()->ActiveSelf());

    Tree().CloseButton()->OnClick();
    EXPECT_FALSE(Control->Presentation->GetSceneObject()->ActiveSelf());
    // Closing only hides the view: its content stays set, so it can be shown again without another
    // SetContent.
    EXPECT_TRUE(Control->IsContentSet());
}

TEST_F(SubBuildTreeViewFixture, ANewPictureServiceReplacesTheLoaderAndItsPicturesGoWithIt) {
    Open();
    // A handle turns false once its object is destroyed. That lets the test see the picture go,
    // where a raw pointer would just dangle.
    const Handle<Texture> shown = Tree().RootNodes().at(0)->Image;
    ASSERT_TRUE(shown);
    // Also held as a handle, because the old loader may be destroyed as soon as it is replaced.
    const Handle<VarnelImageLoader> first = Control->Presentation->ImageLoader();
    Control->SetContent(Roots(), Make<VarnelImageService>(_main, Sample.Context->ExplosionsManager), Sample.Context);
    EXPECT_NE(Control->Presentation->ImageLoader(), first.Get());
    // Either the old loader is already gone, or it has nothing left to draw.
    EXPECT_TRUE(!first || first->QueueSize() == 0);
    // The old pictures are not expected to be gone at once; they have two frames to disappear.
    RunFrames(2);
    EXPECT_FALSE(shown) << "the old loader's pictures are freed with it";
    RunFor(1s);
    EXPECT_NE(Tree().RootNodes().at(0)->Image, nullptr) << "the new loader draws the new tree";
}

TEST_F(SubBuildTreeViewFixture, WithASimulatedServerTheHandoverHandlersQueueTheStepAndClose) {
    const auto server = Make<LocalServer>();
    // Set up by hand instead of through Open, because the control needs the server in its options.
    // No content is set, as the handlers are given their step directly.
    Host = Make<AgentHost>();
    auto* view =
        Host->Factory->Presentations->Create<SubBuildTreeViewPresentation>(Host->Root, SortOrderArgument::Top());
    Control = Make<SubBuildTreeViewControl>(view, Make<Abstraction>(), Host.Get(),
                                            CreateSubBuildTreeViewOptions{.LocalServerController = server.Get()});
    const auto queued = Host->Collect<ForceNextStepEventArgument>();
    ZemoraStep* step = Sample.Context->TimelineData->GetAllSteps().back();

    Control->Show();
    Control->OnReceiveHandoverEvent(step);
    ASSERT_EQ(queued->size(), 1u);
    EXPECT_EQ(queued->at(0).StepInfo.Get(), step);
    EXPECT_FALSE(view->GetSceneObject()->ActiveSelf());

    // Receiving has just closed the view. It is shown again so that the hidden state checked below
    // comes from sending.
    Control->Show();
    Control->OnSendHandoverEvent(step);
    // The count is still the 1 from the receive above.
    EXPECT_EQ(queued->size(), 1u) << "a sent hand-over queues nothing here";
    EXPECT_FALSE(view->GetSceneObject()->ActiveSelf());
    server->Dispose();
}

TEST(SubBuildTreeViewEntryRow, ItsToggleFoldsTheRowsBelowAndItsButtonsCallOnlyWhatWasGiven) {
    auto* screen = Ui::Node("Screen").Screen().Build();
    auto* row = Ui::Node("Row").Size(600, 80).Build(screen->GetTransform());
    auto* entry = row->AddComponent<SubBuildTreeViewEntry>();
    const auto button = [&](const char* name, float x) {
        // The buttons are 60 wide and the closest offsets are 80 apart, so they do not overlap and
        // each tap reaches one button.
        return Ui::Box(name, Color::Gray).Size(60, 40).Offset({x, 0}).With<Button>().Build<Button>(row->GetTransform());
    };
    entry->CollapseToggle = button("Toggle", -250);
    entry->ToggleGraphic =
        Ui::Box("Chevron", Color::Black).Size(20).Build<RectTransform>(entry->CollapseToggle->GetTransform());
    entry->OpenButton = button("Open", 50);
    entry->SendButton = button("Send", 130);
    entry->ReceiveButton = button("Receive", 210);
    entry->Image = Ui::RawPicture("Picture").Size(60).Offset({-170, 0}).Build<RawImage>(row->GetTransform());
    entry->Header = Ui::PlainText("Header", "").Build<Text>(row->GetTransform());
    entry->Info = Ui::PlainText("Info", "").Build<Text>(row->GetTransform());
    auto* rows = Ui::Node("Rows").Build<RectTransform>(screen->GetTransform());
    // The row folds this separate container, which lies beside it under the screen and not inside
    // it.
    entry->SetSubContentContainer(rows);

    std::string calls;
    std::vector<RectTransform*> toggled;
    SubBuildTreeViewEntry::ToggleChanged += [&](RectTransform* container) { toggled.push_back(container); };
    const auto picture = Make<Texture2D>(4, 4);
    // Callbacks are given for opening, folding and receiving, while sending is left empty, so a
    // tap on that button must do nothing. Asking for the toggle also makes the row start folded.
    entry->Setup(
        picture, "Quay", true, "Steps: 5", [&] { calls += "open "; }, [&] { calls += "fold "; }, nullptr, {},
        [&] { calls += "receive "; });
    EXPECT_EQ(entry->ImageTexture(), picture.Get());
    EXPECT_EQ(entry->Header->GetText(), "Quay");
    EXPECT_FALSE(rows->GetSceneObject()->ActiveSelf());
    // The chevron is turned by 90 degrees while the rows are folded and by 0 when they show.
    EXPECT_NEAR(entry->ToggleGraphic->LocalEulerAngles().z, 90, 0.01f);

    Tap(entry->CollapseToggle->GetSceneObject());
    EXPECT_TRUE(rows->GetSceneObject()->ActiveSelf());
    EXPECT_NEAR(entry->ToggleGraphic->LocalEulerAngles().z, 0, 0.01f);
    // The event passes on the container that was folded or opened, and fires once for one tap. The
    // setup itself must not raise it.
    EXPECT_THAT(toggled, ElementsAre(rows));
    for (Button* tapped : {entry->OpenButton.Get(), entry->SendButton.Get(), entry->ReceiveButton.Get()})
        Tap(tapped->GetSceneObject());
    // One string records both the calls and their order: the toggle was tapped first, then open,
    // send and receive, and send left no trace.
    EXPECT_EQ(calls, "fold open receive ");

    // Set up again without the toggle: the rows show and the old callbacks are gone.
    calls.clear();
    // The same row is used again, so this setup must replace everything from the first one:
    // picture, toggle and callbacks.
    entry->Setup(nullptr, "Bollard", false, "", {}, {}, nullptr, {}, {});
    EXPECT_EQ(entry->ImageTexture(), nullptr);
    EXPECT_FALSE(entry->CollapseToggle->GetSceneObject()->ActiveSelf());
    EXPECT_TRUE(rows->GetSceneObject()->ActiveSelf());
    // The open button had a callback before; an empty string after this tap shows that it was
    // dropped and that an empty callback is tolerated.
    Tap(entry->OpenButton->GetSceneObject());
    EXPECT_EQ(calls, "");
}

} // namespace
} // namespace QudaPlatform
