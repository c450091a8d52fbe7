#include "engine/animation/AnimatedProperties.h"
#include "support/engine/Frames.h"
#include "ui-kit/Kit.h"
#include "ui-kit/animation/AnimatorExtensions.h"
#include "ui-kit/layout/RectTransformExtensions.h"

namespace QudaPlatform {
namespace {

TEST(LayoutExtensions, OccupiedSizesCountOnlyTheChildrenThatTakePart) {
    using Ui::Node;
    const auto* group = Node()
                            .Column({.Spacing = 10, .Padding = {4, 6, 5, 5}})
                            .Children({Node().Width(50), Node().Width(80), Node().Inactive(), Node().IgnoreLayout()})
                            .Build<LinearLayoutGroup>();
    EXPECT_EQ(GetOccupiedHeight(group), 230);
    EXPECT_EQ(GetOccupiedWidth(group), 90);
}

TEST(ClipCallbacks, TheFirstOfANameWinsAndRunsOnce) {
    auto* animator = Ui::Node().With<Animator>().Build<Animator>();
    animator->SetController(ControllerBuilder("Door").State(ClipBuilder("Open").Length(0.2f).Build()));
    std::string calls;
    RegisterCallbackOnClipEnd(animator, "Open", "OnOpen", [&] { calls += "first"; });
    RegisterCallbackOnClipEnd(animator, "Open", "OnOpen", [&] { calls += "second"; });
    Testing::RunFor(0.5s);
    EXPECT_EQ(calls, "first");
    EXPECT_TRUE(IsCurrentAnimationStateAndFinished(animator, "Open"));
}

} // namespace

} // namespace QudaPlatform
