/*
 * Drives a long-press button, single tree entry views and their records with simulated gestures
 * and frames, and checks what they show, measure and report. PressFixture builds one button and
 * counts its two events. EntryFixture builds views straight from TreeNode records, with no
 * surrounding tree, so that an entry's height, picture and buttons are tested by themselves. Data
 * flows from the record to the view: a test fills in the record, then Show builds the view from
 * it. Gestures flow the other way, through the view to the record's events and flags.
 */
#include <gmock/gmock.h>

#include "engine/device/UrlOpener.h"
#include "engine/ui/ViewBuilder.h"
#include "support/engine/Frames.h"
#include "support/engine/Gestures.h"
#include "tools/tree-browser/TreeViewNode.h"

namespace QudaPlatform {
namespace {

using namespace Testing;
using testing::ElementsAre;
using testing::IsEmpty;

SceneObject* Screen() { return Ui::Node("Screen").Screen().Build(); }

/// A button in the middle of the screen, counting its taps and long presses.
struct PressFixture : testing::Test {
    void SetUp() override {
        auto* object = Ui::Box("Toggle", Color::White).Size(120).Build(Screen()->GetTransform());
        button = object->AddComponent<LongPressButton>();
        // Both handlers capture the fixture, so the counters tell which of the two events a
        // gesture raised, and how often.
        button->OnClick += [this] { ++clicks; };
        button->OnLongPress += [this] { ++longPresses; };
        image = object->GetComponent<Image>();
    }

    Vector2 Center() const { return ScreenCenterOf(button->GetSceneObject()); }
    bool RingShown() const { return button->ProgressIndicator()->GetSceneObject()->ActiveSelf(); }

    Handle<LongPressButton> button;
    Handle<Image> image;
    int clicks = 0;
    int longPresses = 0;
};

TEST_F(PressFixture, AShortPressTapsAndAHeldOneFiresItsLongPressOnceWithoutTheTap) {
    struct Case {
        Seconds held;
        int clicks, longPresses;
    };
    // The limit lies between 0.3 and 0.6 seconds. The 2 second case shows that holding on after
    // the long press has fired does not fire it again.
    for (const Case& press : {Case{0.3s, 1, 0}, Case{0.6s, 0, 1}, Case{2s, 0, 1}}) {
        clicks = longPresses = 0;
        Press(Center());
        RunFor(press.held);
        // These checks run while the finger is still down: the long press fires at its time limit
        // and not on release, and by then the ring is gone and the colour has reached its end
        // value.
        if (press.longPresses) {
            EXPECT_FALSE(RingShown());
            EXPECT_EQ(image->GetColor(), button->LongPressColor);
        } else {
            EXPECT_TRUE(RingShown());
        }
        Release();
        // Frames run before the counting, so that a tap raised late, after the release, would be
        // caught as well.
        RunFrames();
        EXPECT_EQ(clicks, press.clicks) << press.held.count();
        EXPECT_EQ(longPresses, press.longPresses) << press.held.count();
        EXPECT_FALSE(RingShown());
    }
}

TEST_F(PressFixture, TheRingFillsAndTheColourBlendsWhileHeld) {
    EXPECT_EQ(image->GetColor(), button->NormalColor);
    EXPECT_EQ(button->ProgressIndicator()->GetColor(), button->LongPressColor.WithAlpha(0.5f));
    Press(Center());
    RunFor(0.25s);
    // A fill of about 0.5 after 0.25 seconds means that a full ring takes about half a second.
    const float fill = button->ProgressIndicator()->FillAmount();
    EXPECT_NEAR(fill, 0.5f, 0.05f);
    EXPECT_NEAR(image->GetColor().r, 0.7f, 0.01f);
    // Red stays at 0.7 while blue rises by 0.2 times the fill, so a fill of 0.5 gives 0.7 + 0.1 =
    // 0.8. Using the measured fill makes the colour and the ring agree within the same frame.
    EXPECT_NEAR(image->GetColor().b, 0.7f + 0.2f * fill, 0.01f);
    Release();

    // Without the feedback the colour stays pressed, and the ring still fills.
    button->ShowVisualFeedback = false;
    Press(Center());
    RunFor(0.25s);
    EXPECT_EQ(image->GetColor(), button->PressedColor);
    EXPECT_GT(button->ProgressIndicator()->FillAmount(), 0.4f);
    Release();
}

TEST_F(PressFixture, LeavingTheButtonCancelsThePressAndASecondaryButtonDoesNothing) {
    Press(Center());
    // The pointer is still down when it moves 400 away from the centre of a button of size 120,
    // far past its edge at 60. The second that follows is longer than a long press needs, so a
    // timer left running would show up.
    MoveTo(Center() + Vector2(0, 400));
    RunFor(1s);
    EXPECT_EQ(image->GetColor(), button->NormalColor);
    EXPECT_FALSE(RingShown());
    Release();
    RunFrames();
    // Neither counter ever goes down, so a sum of zero proves that both are zero.
    EXPECT_EQ(longPresses + clicks, 0);

    // The event is handed directly to the button's own handlers, down before click as in a real
    // press, so the button itself has to turn it away.
    PointerEventData right{.PointerId = MousePointerId(PointerButton::Right), .Button = PointerButton::Right};
    button->OnPointerDown(right);
    EXPECT_FALSE(button->IsPressed());
    RunFor(1s);
    button->OnPointerClick(right);
    EXPECT_EQ(longPresses + clicks, 0);
}

/// One entry view at the top of the screen, with the record it shows.
struct EntryFixture : testing::Test {
    void SetUp() override { screen = Screen(); }

    // Builds views for a record, its children and its grandchildren; deeper records get none. Each
    // view is initialized before it is added to its parent, and the depth grows by one per level.
    TreeViewNode* Show(const TreeNodePtr& node, int depth = 0) {
        TreeViewNode* view = TreeViewNode::CreateTreeViewNode(screen->GetTransform(), "Entry");
        view->Initialize(node, nullptr, depth);
        for (const TreeNodePtr& child : node->Children) {
            TreeViewNode* childView = TreeViewNode::CreateTreeViewNode(view->ChildrenContainer(), child->Id);
            childView->Initialize(child, nullptr, depth + 1);
            view->AddChildNode(childView);
            for (const TreeNodePtr& grandchild : child->Children) {
                TreeViewNode* leaf = TreeViewNode::CreateTreeViewNode(childView->ChildrenContainer(), grandchild->Id);
                leaf->Initialize(grandchild, nullptr, depth + 2);
                childView->AddChildNode(leaf);
            }
        }
        return view;
    }

    // Ids grow like paths: Entry("r", 3) has the children "r.0", "r.1" and "r.2". The recursive
    // call leaves out the count, so those children have none of their own, and they show their
    // primary action whatever the parent does.
    static TreeNodePtr Entry(std::string id, int children = 0, bool showPrimaryAction = true) {
        auto node = std::make_shared<TreeNode>(id, "Name " + id, "About " + id, nullptr, showPrimaryAction);
        for (int i = 0; i < children; ++i) node->AddChild(Entry(id + "." + std::to_string(i)));
        return node;
    }

    SceneObject* screen = nullptr;
};

TEST_F(EntryFixture, AnExpandedEntryStacksItsVisibleChildrenBelowItsRow) {
    const TreeNodePtr root = Entry("r", 3);
    TreeViewNode* view = Show(root);
    // The child views exist already, but the entry is collapsed, so only its own row of 80 counts.
    EXPECT_EQ(view->CalculateHeight(), 80);

    view->SetExpanded(true, false, false);
    view->UpdateChildrenPositions();
    // Three rows of 80 with two gaps of 2 between them make 244 for the container, and the entry's
    // own row brings the total to 324.
    EXPECT_EQ(view->TotalHeight(), 324);
    EXPECT_EQ(view->ChildrenContainer()->Height(), 244);
    // Positions run downwards as negative y, each child 80 + 2 = 82 below the one before.
    std::vector<float> positions;
    for (TreeViewNode* child : view->ChildNodes()) positions.push_back(child->GetRectTransform()->AnchoredPosition().y);
    EXPECT_THAT(positions, ElementsAre(0, -82, -164));
    EXPECT_TRUE(view->ChildrenContainer()->GetSceneObject()->ActiveSelf());

    // Hidden children take up neither height nor gaps, so an expanded entry without a visible
    // child is as high as a collapsed one.
    for (TreeViewNode* child : view->ChildNodes()) child->SetVisibility(false);
    EXPECT_EQ(view->CalculateHeight(), 80);
}

TEST_F(EntryFixture, AThumbnailKeepsItsAspectInsideItsSquare) {
    struct Case {
        int width, height;
        Vector2 size;
        float x;
    };
    // The square has sides of 70 and starts at x = 34. A 200 by 100 picture fills its width and
    // becomes 70 * 100 / 200 = 35 high. A 50 by 100 picture fills its height, becomes 35 wide and
    // is centred by (70 - 35) / 2 = 17.5, which puts it at 51.5.
    for (const Case& picture : {Case{200, 100, {70, 35}, 34}, Case{50, 100, {35, 70}, 51.5f}}) {
        const TreeNodePtr node = Entry("m");
        node->HasThumbnail = true;
        TreeViewNode* view = Show(node);
        // Pictures arrive after the entry is shown, as the widget's loads end.
        node->Image = Make<Texture2D>(picture.width, picture.height);
        view->UpdateUI();
        RectTransform* image = view->NodeImage()->GetRectTransform();
        EXPECT_EQ(image->SizeDelta(), picture.size);
        EXPECT_EQ(image->AnchoredPosition(), Vector2(picture.x, 0));
        EXPECT_EQ(view->NodeImage()->GetTexture(), node->Image.Get());
    }

    // A thumbnail still to come shows a placeholder; a step's picture that never came shows nothing.
    const TreeNodePtr waiting = Entry("w");
    waiting->HasThumbnail = true;
    EXPECT_TRUE(Show(waiting)->NodeImage()->GetSceneObject()->ActiveSelf());
    // The flag without an image stands for a request that brought nothing. Show makes a second
    // view of the same record, so the flag is read afresh.
    waiting->ImageRequested = true;
    EXPECT_FALSE(Show(waiting)->NodeImage()->GetSceneObject()->ActiveSelf());
    EXPECT_FALSE(Show(Entry("s"))->NodeImage()->GetSceneObject()->ActiveSelf());
}

TEST_F(EntryFixture, ThePrimaryButtonOpensTheUrlOrRunsTheActionOrIsAbsent) {
    // The primary action is switched off here, so HasUrl alone has to bring up the button.
    const TreeNodePtr url = Entry("u", 0, false);
    url->HasUrl = true;
    url->UserData = "https://media.example.org/cover.png";
    TreeViewNode* urlView = Show(url);
    EXPECT_TRUE(urlView->PrimaryActionButton()->GetSceneObject()->ActiveSelf());
    EXPECT_EQ(urlView->PrimaryText()->GetText(), "Open URL");

    EXPECT_FALSE(Show(Entry("n", 0, false))->PrimaryActionButton()->GetSceneObject()->ActiveSelf());

    const TreeNodePtr step = Entry("q");
    int actions = 0;
    // Adds 1 only if the event hands over the record that was shown, so the count checks the
    // sender as well as the number of calls.
    step->PrimaryActionClicked += [&](TreeNode& node) { actions += node.Id == "q"; };
    TreeViewNode* stepView = Show(step);
    EXPECT_EQ(stepView->PrimaryText()->GetText(), "Queue");
    Tap(stepView->PrimaryActionButton()->GetSceneObject());
    EXPECT_EQ(actions, 1);
}

/// Takes the addresses that would have gone to the browser.
struct RecordingOpener final : IUrlOpener {
    std::vector<std::string> Opened;
    bool Open(const std::string& url) override {
        Opened.push_back(url);
        return true;
    }
};

TEST_F(EntryFixture, OnlyWebAddressesFromContentDataReachTheBrowser) {
    const auto opener = std::make_shared<RecordingOpener>();
    UrlOpener::Use(opener);
    // The bool says whether an address should get through. In a map the "url" entry decides: a
    // record with only a "thumbnailUrl" opens nothing, although that address is https. The scheme
    // has to come first, so text that merely contains an https address further on is refused.
    const std::vector<std::pair<TreeNodeUserData, bool>> cases = {
        {std::string("https://media.example.org/cover.png"), true},
        {OrderedMap<std::string, std::string>{{"url", "http://media.example.org/c.jpg"}, {"thumbnailUrl", "x"}}, true},
        {std::string("file:///etc/passwd"), false},
        {std::string("javascript:alert(1)"), false},
        {std::string("--new-window https://media.example.org"), false},
        {std::string(""), false},
        {OrderedMap<std::string, std::string>{{"thumbnailUrl", "https://media.example.org/t.png"}}, false},
    };
    for (const auto& [userData, opens] : cases) {
        // One recorder serves all the cases, so what the last one opened must be forgotten first.
        opener->Opened.clear();
        const TreeNodePtr node = Entry("u", 0, false);
        node->HasUrl = true;
        node->UserData = userData;
        TreeViewNode* view = Show(node);
        Tap(view->PrimaryActionButton()->GetSceneObject());
        EXPECT_EQ(opener->Opened.size(), opens ? 1u : 0u);
    }
    // The opener is set through a static call and not tied to the fixture. The checks above are
    // EXPECTs, which do not leave the test, so a failed one still gets here.
    UrlOpener::Use(nullptr);
}

TEST_F(EntryFixture, ALongPressOnTheToggleOpensTheWholeSubtreeAndATapOnlyTheEntry) {
    const TreeNodePtr root = Entry("r", 2);
    // Entry adds one level of children only, so the leaves are attached by hand, before Show
    // builds the views.
    for (const TreeNodePtr& child : root->Children) child->AddChild(Entry(child->Id + ".leaf"));
    TreeViewNode* view = Show(root);
    std::vector<std::string> told;
    const auto listen = [&](const TreeNodePtr& node) {
        node->ToggleExpanded += [&told](TreeNode& entry) { told.push_back(entry.Id); };
    };
    listen(root);
    // The children are listened to as well, so that an event raised by one of them would spoil the
    // list below.
    for (const TreeNodePtr& child : root->Children) listen(child);

    LongPress(ScreenCenterOf(view->ToggleButton()->GetSceneObject()), 0.6s);
    RunFrames();
    EXPECT_TRUE(root->IsExpanded);
    for (const TreeNodePtr& child : root->Children) EXPECT_TRUE(child->IsExpanded) << child->Id;
    EXPECT_THAT(told, ElementsAre("r"));
    // The root's row, then two children of 80 with one leaf of 80 each, and one gap of 2 between
    // the children: 402.
    EXPECT_EQ(view->CalculateHeight(), 80 + 2 * (80 + 80) + 2);

    Tap(view->ToggleButton()->GetSceneObject());
    EXPECT_FALSE(root->IsExpanded);
    // A tap closes the root alone; its children keep their state and would still be open when the
    // root is opened again.
    EXPECT_TRUE(root->Children[0]->IsExpanded);
    EXPECT_FALSE(view->ChildrenContainer()->GetSceneObject()->ActiveSelf());
    EXPECT_NEAR(view->ToggleButton()->GetTransform()->Find("Arrow")->LocalEulerAngles().z, 180, 0.01f);
}

TEST(TreeNodeRecord, ForgettingImagesReachesEveryDescendant) {
    auto root = std::make_shared<TreeNode>("r", "R", "", nullptr, true);
    auto child = std::make_shared<TreeNode>("c", "C", "", nullptr, true);
    child->AddChild(std::make_shared<TreeNode>("g", "G", "", nullptr, true));
    root->AddChild(child);
    // Three generations are filled, so clearing only the root and its direct children would not be
    // enough. The request flag has to go with the image, as a record with the flag but no image
    // counts as one whose picture never came.
    for (TreeNode* node : {root.get(), child.get(), child->Children[0].get()}) {
        node->Image = Make<Texture2D>(4, 4);
        node->ImageRequested = true;
    }
    root->CleanupImage();
    for (TreeNode* node : {root.get(), child.get(), child->Children[0].get()}) {
        EXPECT_EQ(node->Image, nullptr);
        EXPECT_FALSE(node->ImageRequested);
    }
    EXPECT_TRUE(root->GetThumbnailUrl().empty());
}

} // namespace
} // namespace QudaPlatform
