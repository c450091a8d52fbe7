/*
 * Builds small node trees and checks the sizes, scrolling and clip callbacks that the layout and
 * animation helpers produce. The size and aspect helpers answer at once, whereas the sizing
 * components and the animator need frames to run before their results can be read.
 */
#include "engine/animation/AnimatedProperties.h"
#include "engine/device/Device.h"
#include "engine/ui/Image.h"
#include "engine/ui/layout/LayoutElement.h"
#include "engine/ui/widgets/ScrollView.h"
#include "framework/helpers/TextureHelpers.h"
#include "support/engine/Frames.h"
#include "ui-kit/Kit.h"
#include "ui-kit/animation/AnimatorExtensions.h"
#include "ui-kit/layout/RectTransformExtensions.h"
#include "ui-kit/layout/SizingComponents.h"

namespace QudaPlatform {
namespace {

TEST(LayoutExtensions, OccupiedSizesCountOnlyTheChildrenThatTakePart) {
    using Ui::Node;
    const auto* group = Node()
                            .Column({.Spacing = 10, .Padding = {4, 6, 5, 5}})
                            .Children({Node().Width(50), Node().Width(80), Node().Inactive(), Node().IgnoreLayout()})
                            .Build<LinearLayoutGroup>();
    // Padding adds 10 on either axis, so the two children that take part account for the other
    // 220.
    EXPECT_EQ(GetOccupiedHeight(group), 230);
    // Across the column only the widest participant counts: 80 plus 10 of padding, not the sum of
    // both widths.
    EXPECT_EQ(GetOccupiedWidth(group), 90);
}

TEST(LayoutExtensions, APictureTakesTheShapeOfItsTextureWithinItsBaseSize) {
    auto* image = Ui::Node().With<RawImage>().Build<RawImage>();
    const auto fitted = [&](const Texture* texture) {
        // The base size is a box that the picture must fit: a 200 by 100 texture is scaled by a
        // half to 100 by 50. Without a texture there is no shape to keep, and the whole box is
        // used.
        FitToAspect(image, {100, 100}, texture);
        return image->GetRectTransform()->SizeDelta();
    };
    EXPECT_EQ(fitted(Utils::CreateTextureForColor(Color::Red, 200, 100)), Vector2(100, 50));
    EXPECT_EQ(fitted(Utils::CreateTextureForColor(Color::Red, 100, 200)), Vector2(50, 100));
    EXPECT_EQ(fitted(nullptr), Vector2(100, 100));
}

TEST(SizingComponents, FitTheirChildrenTheDeviceAndTheirScrolling) {
    // The simulated device is set before the tree is built, so the components that size by device
    // see the tablet from their first frame.
    Device::Describe(Device::SimulatedTablet());
    using Ui::Node;
    SceneObject* root = Node()
                            .Size(900, 400)
                            .Children({
                                Node("Fitted")
                                    .With<SizeFitFromChildren>()
                                    .Set(&SizeFitFromChildren::padding, 5)
                                    .Children({Node().Size(30, 20), Node().Size(40, 10), Node().Size(99).Inactive()}),
                                Node("Sized").With<LayoutElement, ComputeLayoutSizeForDevice>(),
                                Node("Unsized").With<ComputeLayoutSizeForDevice>(),
                                Node("Scroller").Size(100, 200).With<ScrollView, ScrollViewHandler>(),
                            })
                            .Build();
    const auto rectOf = [&](const char* name) {
        return root->GetTransform()->Find(name)->GetSceneObject()->GetComponent<RectTransform>();
    };
    auto* handler = rectOf("Scroller")->GetComponent<ScrollViewHandler>();
    const Ui::Node content = Node("Content").Size(100, 200);
    // The content is built after the tree, as a child of the scroller, because the handler needs
    // references to objects that exist. All three are assigned before the first frame runs.
    handler->content = content.Build(rectOf("Scroller")->GetTransform())->GetComponent<RectTransform>();
    handler->scrollRectTransform = rectOf("Scroller");
    handler->scrollRect = rectOf("Scroller")->GetComponent<ScrollView>();

    // Capturing starts before the first frames, since the missing element is reported while they
    // run.
    const Testing::LogCapture log;
    Testing::RunFrames(2);
    // Sizes are added up on both axes, with the padding on each side: 30 + 40 + 2 * 5 = 80 and 20
    // + 10 + 2 * 5 = 40. The inactive child adds nothing.
    EXPECT_EQ(rectOf("Fitted")->SizeDelta(), Vector2(80, 40));
    EXPECT_EQ(rectOf("Sized")->SizeDelta(), Vector2(900, 400)) << "The tablet's 977 by 466 fits the parent.";
    EXPECT_EQ(rectOf("Sized")->GetComponent<LayoutElement>()->PreferredWidth(), 900);
    EXPECT_TRUE(log.Has("LayoutElement is not set on Unsized"));
    EXPECT_FALSE(handler->scrollRect->Vertical) << "Content as tall as its view scrolled.";
    // One unit more than the view's 200 is enough to turn scrolling on, but only once another
    // frame has compared the two.
    handler->content->SetHeight(201);
    Testing::RunFrames();
    EXPECT_TRUE(handler->scrollRect->Vertical);
}

TEST(ClipCallbacks, TheFirstOfANameWinsAndRunsOnce) {
    auto* animator = Ui::Node().With<Animator>().Build<Animator>();
    animator->SetController(ControllerBuilder("Door").State(ClipBuilder("Open").Length(0.2f).Build()));
    std::string calls;
    RegisterCallbackOnClipEnd(animator, "Open", "OnOpen", [&] { calls += "first"; });
    RegisterCallbackOnClipEnd(animator, "Open", "OnOpen", [&] { calls += "second"; });
    // The clip lasts 0.2 seconds, so it ends well within this time and a callback that fired again
    // would show up in the string.
    Testing::RunFor(0.5s);
    EXPECT_EQ(calls, "first");
    EXPECT_TRUE(IsCurrentAnimationStateAndFinished(animator, "Open"));
}

} // namespace

} // namespace QudaPlatform
