/*
 * Runs a whole tree panel against a fake image loader and a local web server, and checks its
 * layout, search, selection and loading of pictures. Each test builds records with Tree, hands
 * them to SetRootNodes and then works through the panel's methods or gestures; the results are
 * read back from the records' flags, the entry views and the panel's events. Pictures come by two
 * routes: the loader, whose answers the tests hold back until AnswerAll, and downloads for records
 * with a thumbnail address. Much of the panel's work is spread over frames, so many checks must be
 * preceded by RunFrames or RunFor.
 */
#include <gmock/gmock.h>

#include "engine/graphics/ImageCodec.h"
#include "engine/ui/ViewBuilder.h"
#include "support/engine/Frames.h"
#include "support/engine/Gestures.h"
#include "support/engine/LoopbackServer.h"
#include "tools/tree-browser/TreeView.h"

namespace QudaPlatform {
namespace {

using namespace Testing;
using namespace CoBuilding;
using testing::ElementsAre;
using testing::IsEmpty;

/// Keeps every request, to be answered when the test says.
class HeldImageLoader final : public Object, public virtual IVarnelImageLoader {
public:
    // AnswerAll empties this list, while Requests keeps counting over the whole test.
    std::vector<StepImageCallback> Waiting;
    int Requests = 0;

    void GenerateImageWithCallback(TimelineStep*, Vector2Int targetSize, StepImageCallback onComplete,
                                   bool priority) override {
        // The size and the priority are checked on each request, so every test that loads a
        // picture through this class covers them too.
        EXPECT_EQ(targetSize, TreeView::IMAGE_SIZE);
        EXPECT_TRUE(priority);
        ++Requests;
        Waiting.push_back(std::move(onComplete));
    }
    void AnswerAll() {
        // The list is swapped for an empty one before the first answer. A callback that asks for
        // another picture then adds to the new list and does not disturb the one being walked.
        for (const StepImageCallback& answer : std::exchange(Waiting, {})) answer(nullptr, Make<Texture2D>(8, 8));
    }
};

/// A panel of 600 by 500 in the middle of the screen.
struct TreeViewFixture : testing::Test {
    void SetUp() override {
        auto* screen = Ui::Node("Screen").Screen().Build();
        auto* host = Ui::Node("Host").Size(600, 500).Build(screen->GetTransform());
        tree = TreeView::CreateTreeView(host->GetTransform(), "Tree", "Model");
        // The loader has to be in place before SetRootNodes, which asks for the root's picture at
        // once.
        tree->SetImageLoader(loader);
        RunFrames();
    }

    /// "r" with `children` children, each with `grandchildren` of its own; ids are paths such as "r.1.0".
    static TreeNodePtr Tree(int children, int grandchildren = 0) {
        const auto entry = [](const std::string& id) {
            return std::make_shared<TreeNode>(id, "Name " + id, "", nullptr, true);
        };
        TreeNodePtr root = entry("r");
        for (int i = 0; i < children; ++i) {
            TreeNodePtr child = entry("r." + std::to_string(i));
            for (int j = 0; j < grandchildren; ++j) child->AddChild(entry(child->Id + "." + std::to_string(j)));
            root->AddChild(child);
        }
        return root;
    }

    // Lists the ids that pass the test, each entry before its children and siblings in order, so
    // that the results can be compared with ElementsAre. The test is a plain function pointer: the
    // static functions below fit, and so does a lambda without captures.
    static std::vector<std::string> Where(const TreeNodePtr& root, bool (*test)(const TreeNode&)) {
        std::vector<std::string> ids;
        const std::function<void(const TreeNodePtr&)> visit = [&](const TreeNodePtr& node) {
            if (test(*node)) ids.push_back(node->Id);
            for (const TreeNodePtr& child : node->Children) visit(child);
        };
        visit(root);
        return ids;
    }
    static bool Visible(const TreeNode& node) { return node.IsVisible; }
    static bool Expanded(const TreeNode& node) { return node.IsExpanded; }
    static bool Requested(const TreeNode& node) { return node.ImageRequested; }

    void Search(std::string text) {
        tree->SearchInputField()->SetText(std::move(text));
        // The frames give the panel time to act on the new text before the caller looks at the
        // result.
        RunFrames();
    }

    Ref<HeldImageLoader> loader = Make<HeldImageLoader>();
    Handle<TreeView> tree;
};

TEST_F(TreeViewFixture, TheContentIsAsHighAsTheVisibleEntries) {
    const TreeNodePtr root = Tree(3);
    tree->SetRootNodes(root);
    // The 80 is the collapsed root's row; the rest is a fixed 10 + 2 + 20 = 32. Expanded, the root
    // is 324 high and the content 324 + 32 = 356.
    EXPECT_EQ(tree->Content()->Height(), 10 + 80 + 2 + 20);

    std::vector<std::string> expanded;
    tree->NodeExpanded += [&](TreeNode& node) { expanded.push_back(node.Id); };
    tree->ExpandNode("r", false);
    EXPECT_EQ(tree->GetNodeView("r")->TotalHeight(), 324);
    EXPECT_EQ(tree->Content()->Height(), 356);
    EXPECT_THAT(expanded, ElementsAre("r"));

    tree->CollapseNode("r", false);
    EXPECT_EQ(tree->Content()->Height(), 112);
    // An unknown id is ignored, without a record being made for it.
    tree->ExpandNode("nothing", true);
    EXPECT_EQ(tree->GetNode("nothing"), nullptr);
}

TEST_F(TreeViewFixture, ASearchShowsEachMatchWithItsAncestorsExpanded) {
    const TreeNodePtr root = Tree(2, 2);
    // Only the id changes, and it does so before the tree is given the records. The name stays
    // "Name r.1" and the children keep "r.1.0" and "r.1.1", so a search for "7f" can match nothing
    // but this id.
    root->Children[1]->Id = "hull-7F";
    tree->SetRootNodes(root);

    // Trimmed and lower-cased; a match deep down opens the way to it and hides its siblings.
    Search("  NAME R.0.1 ");
    EXPECT_EQ(tree->SearchText(), "name r.0.1");
    EXPECT_THAT(Where(root, Visible), ElementsAre("r", "r.0", "r.0.1"));
    EXPECT_THAT(Where(root, Expanded), ElementsAre("r", "r.0"));
    EXPECT_FALSE(tree->GetNodeView("r.0.0")->GetSceneObject()->ActiveSelf());
    EXPECT_TRUE(tree->GetNodeView("r.0.1")->GetSceneObject()->ActiveInHierarchy());

    // A match on an id shows everything below it.
    Search("7f");
    EXPECT_THAT(Where(root, Visible), ElementsAre("r", "hull-7F", "r.1.0", "r.1.1"));
    EXPECT_TRUE(tree->GetNodeView("r.1.1")->GetSceneObject()->ActiveInHierarchy());

    Search("no such entry");
    // With no match even the root is hidden.
    EXPECT_THAT(Where(root, Visible), IsEmpty());

    // Clearing shows all again, and what the searches opened stays open.
    tree->ClearButton()->OnClick();
    RunFrames(2);
    EXPECT_EQ(tree->SearchInputField()->GetText(), "");
    EXPECT_EQ(Where(root, Visible).size(), 7u);
    // "r" and "r.0" were opened by the first search, "hull-7F" by the second.
    EXPECT_THAT(Where(root, Expanded), ElementsAre("r", "r.0", "hull-7F"));
    EXPECT_TRUE(tree->GetNodeView("r.1.0")->GetSceneObject()->ActiveSelf());
}

TEST_F(TreeViewFixture, ThumbnailsAreAskedForOnlyNearWhatCanBeSeen) {
    const TreeNodePtr root = Tree(60);
    tree->SetRootNodes(root);
    // The children are still folded away, so only the root's picture has been asked for.
    EXPECT_THAT(Where(root, Requested), ElementsAre("r"));
    tree->ExpandNode("r", false);
    RunFrames(120);

    // 430 high, and 1.5 times that below: the first dozen or so of the 82-high entries.
    const std::vector<std::string> first = Where(root, Requested);
    EXPECT_GT(first.size(), 10u);
    EXPECT_LT(first.size(), 20u);
    // The list holds the root and then the children in order. If it has 13 ids, the last must be
    // "r.11", which is only possible if no child from "r.0" onwards was left out.
    EXPECT_EQ(first.back(), "r." + std::to_string(first.size() - 2));
    // As many requests as records, after 120 frames: nothing was asked for twice.
    EXPECT_EQ(loader->Requests, static_cast<int>(first.size()));

    loader->AnswerAll();
    EXPECT_TRUE(tree->GetNodeView("r.0")->NodeImage()->GetSceneObject()->ActiveSelf());
    EXPECT_NE(tree->GetNodeView("r.0")->NodeImage()->GetTexture(), nullptr);

    // Position 0 is the bottom end. The panel jumps there without passing the middle, so the
    // entries around "r.30" never come near the visible part.
    tree->GetScrollView()->SetVerticalNormalizedPosition(0);
    RunFrames(120);
    const std::vector<std::string> later = Where(root, Requested);
    EXPECT_TRUE(root->Children.back()->ImageRequested);
    EXPECT_FALSE(root->Children[30]->ImageRequested) << "the middle was never near";
    EXPECT_GT(later.size(), first.size());
}

TEST_F(TreeViewFixture, SelectingAFarEntryHighlightsItAndScrollsItIntoSight) {
    const TreeNodePtr root = Tree(60);
    tree->SetRootNodes(root);
    tree->ExpandNode("r", false);
    RunFrames(10);
    std::vector<std::string> selected;
    tree->NodeSelected += [&](TreeNode& node) { selected.push_back(node.Id); };
    const RectTransform& viewport = *tree->GetScrollView()->GetRectTransform();
    // Compares edges in the viewport's own coordinates, where y is the lower edge and YMax the
    // upper one. An entry that is only partly visible counts as in sight.
    const auto inSight = [&](const std::string& id) {
        const Rect bounds = tree->GetNodeView(id)->GetRectTransform()->BoundsIn(viewport);
        return bounds.YMax() > viewport.GetRect().y && bounds.y < viewport.GetRect().YMax();
    };
    // If the entry were in sight already, the check after the scrolling would prove nothing. It
    // starts more than 50 * 82 = 4100 down, in a panel only 500 high.
    ASSERT_FALSE(inSight("r.50"));

    tree->SelectNode("r.50");
    RunFor(0.5s);
    EXPECT_TRUE(inSight("r.50"));
    EXPECT_THAT(selected, ElementsAre("r.50"));
    const auto background = [&](const std::string& id) {
        return tree->GetNodeView(id)->GetSceneObject()->GetComponent<Image>()->GetColor();
    };
    EXPECT_EQ(background("r.50"), Color(0.8f, 0.8f, 1, 1));

    // Selecting an unknown id clears the old highlight but raises no event.
    tree->SelectNode("no such entry");
    EXPECT_EQ(background("r.50"), Color::White);
    EXPECT_THAT(selected, ElementsAre("r.50"));
}

TEST_F(TreeViewFixture, CollapsingDropsTheImagesOfCollapsedChildrenOnly) {
    const TreeNodePtr root = Tree(2, 1);
    tree->SetRootNodes(root);
    tree->ExpandNode("r", false);
    tree->ExpandNode("r.1", false);
    RunFrames(60);
    loader->AnswerAll();
    // All three need a picture first, or the checks after the collapse would have nothing to tell
    // apart.
    for (const char* id : {"r.0", "r.1", "r.1.0"}) EXPECT_NE(tree->GetNode(id)->Image, nullptr) << id;

    tree->CollapseNode("r", false);
    EXPECT_EQ(tree->GetNode("r.0")->Image, nullptr);
    // With the flag cleared too, the picture can be asked for again later.
    EXPECT_FALSE(tree->GetNode("r.0")->ImageRequested);
    EXPECT_NE(tree->GetNode("r.1")->Image, nullptr);
    // "r.1" was left expanded, so it keeps its picture, and so does the entry below it.
    EXPECT_NE(tree->GetNode("r.1.0")->Image, nullptr);
}

TEST_F(TreeViewFixture, ALongPressOpensTheSubtreeAndTellsOnce) {
    const TreeNodePtr root = Tree(2, 2);
    tree->SetRootNodes(root);
    std::vector<std::string> expanded;
    tree->NodeExpanded += [&](TreeNode& node) { expanded.push_back(node.Id); };

    LongPress(ScreenCenterOf(tree->GetNodeView("r")->ToggleButton()->GetSceneObject()), 0.6s);
    RunFrames(10);
    // All 1 + 2 + 4 = 7 records are marked as expanded, the leaves among them.
    EXPECT_EQ(Where(root, Expanded).size(), 7u);
    EXPECT_THAT(expanded, ElementsAre("r"));
    // A child is 80 + 2 * 80 + 2 = 242 high. Of the two further 2s, one is the gap between the
    // children and the other belongs to the fixed 32 of the content, which makes 598 in all.
    EXPECT_EQ(tree->Content()->Height(), 10 + 80 + 2 * (80 + 2 * 80 + 2 + 2) + 20);
}

TEST_F(TreeViewFixture, PicturesThatArriveForAReplacedTreeAreDropped) {
    const TreeNodePtr first = Tree(2);
    tree->SetRootNodes(first);
    tree->ExpandNode("r", false);
    RunFrames(60);
    ASSERT_FALSE(loader->Waiting.empty());
    const TreeNodePtr second = Tree(1);
    tree->SetRootNodes(second);

    // Answers requests of both trees at once, the old ones first.
    loader->AnswerAll();
    EXPECT_THAT(Where(first, [](const TreeNode& node) { return node.Image != nullptr; }), IsEmpty());
    EXPECT_NE(second->Image, nullptr) << "its own request was answered too";
    // The test still holds the old records, so they outlive their place in the panel, and its
    // handlers must have been taken off them.
    EXPECT_FALSE(first->ToggleExpanded.HasSubscribers());
    EXPECT_TRUE(second->ToggleExpanded.HasSubscribers());
}

TEST_F(TreeViewFixture, ACoverThumbnailIsDownloadedOnceAndAFailureIsLogged) {
    LoopbackServer server;
    server.Serve("/cover.png", {.Body = [] {
                     // Encodes a real picture of 4 by 2 red pixels. Its 2 to 1 shape is what later
                     // gives the 70 by 35 size.
                     const auto png = ImageCodec::EncodePng({4, 2, std::vector<Color32>(8, Color32(255, 0, 0, 255))});
                     return std::string(png.begin(), png.end());
                 }()});
    server.Serve("/gone.png", {.Status = 404});
    LogCapture log;
    TreeNodePtr root = Tree(0);
    const auto cover = [&](const std::string& id, const std::string& path) {
        auto node = std::make_shared<TreeNode>(id, "Media " + id, "", nullptr, false);
        node->HasUrl = node->HasThumbnail = true;
        node->UserData = OrderedMap<std::string, std::string>{{"url", server.Url(path)},
                                                              {"thumbnailUrl", server.Url(path) + "?width=100"}};
        root->AddChild(node);
        return node;
    };
    const TreeNodePtr shown = cover("m1", "/cover.png");
    const TreeNodePtr failed = cover("m2", "/gone.png");
    // Content data cannot make the panel read the device's own files.
    const TreeNodePtr local = cover("m3", "/cover.png");
    // Replaces the address that cover filled in, so this record adds nothing to the count for
    // "/cover.png".
    local->UserData = OrderedMap<std::string, std::string>{{"url", "x"}, {"thumbnailUrl", "file:///etc/hostname"}};
    tree->SetRootNodes(root);
    tree->ExpandNode("r", false);

    // Two errors are expected, one for the 404 and one for the file address.
    ASSERT_TRUE(RunUntil([&] { return shown->Image && log.CountOf("Error loading image from URL: ") == 2; }));
    EXPECT_EQ(shown->Image->Width(), 4);
    EXPECT_EQ(shown->Image->WrapU, TextureWrapMode::Clamp);
    EXPECT_EQ(tree->GetNodeView("m1")->NodeImage()->GetRectTransform()->SizeDelta(), Vector2(70, 35));
    // The flag stays set after a failure, which keeps the panel from asking again in the frames
    // that follow.
    EXPECT_TRUE(failed->ImageRequested);
    EXPECT_EQ(failed->Image, nullptr);
    EXPECT_EQ(local->Image, nullptr);
    EXPECT_TRUE(log.Has("not an http or https address: file:///etc/hostname"));
    // Gives a repeated request the time to show up before the server's counts are read.
    RunFrames(30);
    EXPECT_EQ(server.CountOf("/cover.png"), 1);
    EXPECT_EQ(server.CountOf("/gone.png"), 1);
    EXPECT_EQ(loader->Requests, 1) << "only the root stands for no cover";
}

} // namespace
} // namespace QudaPlatform
