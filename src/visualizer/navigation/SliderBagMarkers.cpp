/*
 * Places bag icons and dots along a slider, and a separate row of grouped bag numbers. ShowBags
 * and ShowBagsDots wait for the end of the frame before they read marker positions, and the
 * matching Hide methods renew the token of that wait. Bags that stand close together form
 * clusters, which are stacked or spread, and RefreshVisibility pops a whole cluster up when the
 * slider handle is near. The Show methods add to what is there, so hide the old markers first.
 */
#include "visualizer/navigation/SliderBagMarkers.h"

#include "engine/async/Wait.h"
#include "engine/ui/UiTweens.h"
#include "ui-kit/Kit.h"
#include "ui-kit/resources/Artwork.h"
#include "visualizer/navigation/SliderControl.h"

namespace QudaPlatform {
namespace {

constexpr float TILT = 5.5f;
/// From one bag of a stack to the next.
constexpr float STACK_SHIFT = 8;
// Added per bag, so the three visible bags of a stack tilt by 5.5, -0.5 and -6.5.
constexpr float STACK_TILT = -6;
constexpr int STACK_DEPTH = 3;

// In world units.
constexpr float CLUSTER_DISTANCE = 140;
constexpr float HANDLE_REACH = 70;
constexpr float SCREEN_MARGIN = 24;

/// A shorter run of bag numbers is shown bag by bag.
constexpr int SHORTEST_STACKED_RUN = 5;

/// Consecutive bag numbers, both ends included.
struct BagGroup {
    int First;
    int Last;

    bool IsSingle() const { return First == Last; }
};

// Bags 9, 1, 2, 3, 4, 5, 8 become 1-5, 8 and 9. A repeated number ends a run, since it is not one
// more than the number before.
std::vector<BagGroup> GroupBags(std::vector<int> numbers) {
    std::ranges::sort(numbers);
    std::vector<BagGroup> groups;
    for (int start = 0, end = 0; start < Count(numbers); start = end) {
        for (end = start + 1; end < Count(numbers) && numbers[end] - 1 == numbers[end - 1];) ++end;
        if (end - start >= SHORTEST_STACKED_RUN)
            groups.push_back({numbers[start], numbers[end - 1]});
        else
            for (int index = start; index < end; ++index) groups.push_back({numbers[index], numbers[index]});
    }
    return groups;
}

/// Behind the icons that are there.
SliderUIBagIcon* AddIcon(RectTransform* container, float x, std::string label, float tilt) {
    auto* icon = SliderUIBagIcon::Template().Offset({x, 0}).Build<SliderUIBagIcon>(container);
    icon->SetBagText(std::move(label));
    icon->Tilt(tilt);
    icon->GetTransform()->SetAsFirstSibling();
    return icon;
}

// The container itself stays, inactive, for the next Show.
void Empty(RectTransform& container) {
    container.GetSceneObject()->SetActive(false);
    for (const Transform* child : container.Children()) child->GetSceneObject()->Destroy();
}

void MoveToWorldX(Transform& transform, float x) {
    transform.SetPosition({x, transform.Position().y, transform.Position().z});
}

} // namespace

Ui::Node SliderUIBagIcon::Template() {
    using namespace Kit;
    using Self = SliderUIBagIcon;
    // clang-format off
    return Node("BagIcon").Size(38, 46).With<Self>().Children({
        Picture("Bag", Artwork::SingleBag()).Stretch().Into(&Self::BagImage),
        Label("Number", Typography::LabelMD, Colors::Text::Strong)
            .Stretch({5, 10}).SingleLine().ShrinkToFit(0.4f).Into(&Self::BagText),
    });
    // clang-format on
}

void SliderUIBagIcon::PopUp() {
    constexpr float DURATION = 0.25f;
    // RefreshVisibility asks again on each pass, so only a real change may start the animation.
    if (std::exchange(_isUp, true)) return;
    // Finishes a running PopDown, whose completion deactivates the object. Activating it therefore
    // has to come afterwards.
    _pop.Kill(true);
    GetSceneObject()->SetActive(true);
    RectTransform* rect = GetRectTransform();
    rect->SetLocalScale(Vector3::Zero);
    // Begins half its height below its place and rises as it grows.
    rect->SetAnchoredPosition({rect->AnchoredPosition().x, -rect->Height() / 2});
    _pop = Sequence::Create(this)
               .Append(Tweens::Scale(rect, 1, DURATION).SetEase(Ease::OutBounce))
               .Join(Tweens::AnchoredPositionY(rect, 0, DURATION).SetEase(Ease::OutBounce));
}

void SliderUIBagIcon::PopDown() {
    if (!std::exchange(_isUp, false)) return;
    _pop.Kill(true);
    // Deactivated only once the shrinking is over.
    _pop = Sequence::Create(this)
               .Append(Tweens::Scale(GetTransform(), 0, 0.1f).SetEase(Ease::Linear))
               .OnComplete(Bind(this, [this] { GetSceneObject()->SetActive(false); }));
}

// The last turn goes back to the tilt read now, so the icon must be tilted before this call.
void SliderUIBagIcon::Wiggle() {
    Transform* transform = GetTransform();
    Sequence::Create(this)
        .AppendInterval(1)
        .Append(Tweens::LocalRotate(transform, Vector3(0, 0, 10), 0.1f))
        .Append(Tweens::LocalRotate(transform, Vector3(0, 0, -10), 0.2f))
        .Append(Tweens::LocalRotate(transform, Vector3(0, 0, 10), 0.2f))
        .Append(Tweens::LocalRotate(transform, transform->LocalEulerAngles(), 0.1f))
        .SetEase(Ease::InOutCubic);
}

Ui::Node SliderBagMarkers::Template() {
    using namespace Ui;
    using Self = SliderBagMarkers;
    // An empty point at the left edge, inactive until its markers are shown. Icons are offset from
    // it by their x.
    const auto container = [](std::string name, float height) {
        return Node(std::move(name)).Size(0).At(Align::Left, {0, height}).Inactive();
    };
    return Node("Markers").Stretch().Children({
        container("BagDots", 0).Into(&Self::_bagDotsContainer),
        container("GroupedBags", SliderControl::HEIGHT).Into(&Self::_bagsGroupedContainer),
        container("Bags", SliderControl::HEIGHT).Into(&Self::_bagContainer),
    });
}

void SliderBagMarkers::ShowBags(std::vector<std::pair<int, int>> bags) {
    PlaceBags(std::move(bags), _pendingBags.Token()).Forget();
}

Task<> SliderBagMarkers::PlaceBags(std::vector<std::pair<int, int>> bags, CancellationToken token) {
    co_await Engine::EndOfFrame(token);
    // The component may have been destroyed during the wait.
    if (IsDoomed()) co_return;
    _bagContainer->GetSceneObject()->SetActive(true);
    // Neighbours lean in turn by -5.5 and 5.5.
    float tilt = -TILT;
    for (const auto& [step, number] : bags) {
        const float x = RequireComponent<SliderHandler>()->MarkerPosition(step);
        SliderUIBagIcon* icon = AddIcon(_bagContainer, x, std::to_string(number), std::exchange(tilt, -tilt));
        // Hidden until RefreshVisibility pops it up.
        icon->GetSceneObject()->SetActive(false);
        _addedSliderBags.push_back(icon);
    }

    // Clusters record the marker positions, so this has to run before Stack and Spread move the
    // icons.
    ClusterIcons();
    for (const Cluster& cluster : _bagGroups) {
        // Four or more bags are stacked, two or three are spread, and a single one stays at its
        // marker.
        if (Count(cluster) > STACK_DEPTH)
            Stack(cluster);
        else if (Count(cluster) > 1)
            Spread(cluster);
    }
    RefreshVisibility();
}

// Each icon is compared with the one before it, not with the first of the cluster. Icons at 0,
// 100, 200 and 400 give one cluster of three and one of a single icon. This relies on the bags
// coming in slider order.
void SliderBagMarkers::ClusterIcons() {
    _bagGroups.clear();
    for (SliderUIBagIcon* icon : _addedSliderBags) {
        const float x = icon->GetTransform()->Position().x;
        if (_bagGroups.empty() || std::abs(x - _bagGroups.back().back().WorldX) >= CLUSTER_DISTANCE)
            _bagGroups.emplace_back();
        _bagGroups.back().push_back({icon, x});
    }
}

void SliderBagMarkers::Stack(const Cluster& cluster) {
    Vector2 middle;
    // Adds each position's share of the average: 10, 20, 30 and 40 give 25.
    for (const ClusteredIcon& entry : cluster)
        middle += entry.Icon->GetRectTransform()->AnchoredPosition() / static_cast<float>(cluster.size());
    // Taken before the loop overwrites the texts.
    const std::string range = cluster.front().Icon->GetBagText() + "-" + cluster.back().Icon->GetBagText();

    for (int index = 0; index < Count(cluster); ++index) {
        SliderUIBagIcon& icon = *cluster[index].Icon;
        const auto depth = static_cast<float>(index);
        icon.GetRectTransform()->SetAnchoredPosition(middle + Vector2(STACK_SHIFT * depth, 0));
        icon.Tilt(TILT + STACK_TILT * depth);
        icon.SetBagText(index == 0 ? range : "");
        // Deeper icons stay in the cluster, without image or text, so their markers still count
        // when the handle comes near.
        icon.BagImage->SetEnabled(index < STACK_DEPTH);
    }
}

// Needs at least two icons. The second one keeps its marker's place and the others stand 140 to
// either side.
void SliderBagMarkers::Spread(const Cluster& cluster) {
    float left = 0;
    for (int index = 0; index < Count(cluster); ++index) {
        RectTransform& rect = *cluster[index].Icon->GetRectTransform();
        MoveToWorldX(rect, cluster[1].WorldX + CLUSTER_DISTANCE * static_cast<float>(index - 1));
        // Stays 0 unless a corner lies left of x = 0.
        for (const Vector3& corner : rect.WorldCorners()) left = std::min(left, corner.x);
    }
    if (left == 0) return;
    for (const ClusteredIcon& entry : cluster) {
        Transform& transform = *entry.Icon->GetTransform();
        // With the leftmost corner at -30 all icons move by 54, which puts that corner at the
        // margin of 24.
        MoveToWorldX(transform, transform.Position().x - left + SCREEN_MARGIN);
    }
}

void SliderBagMarkers::RefreshVisibility() {
    const float handleX = RequireComponent<SliderHandler>()->HandleWorldX();
    for (const Cluster& cluster : _bagGroups) {
        // Compares the marker positions, not where Stack or Spread moved the icons. One marker
        // within 70 of the handle is enough for the whole cluster.
        const bool isNear = std::ranges::any_of(
            cluster, [=](const ClusteredIcon& entry) { return std::abs(entry.WorldX - handleX) < HANDLE_REACH; });
        for (const ClusteredIcon& entry : cluster) {
            if (isNear)
                entry.Icon->PopUp();
            else
                entry.Icon->PopDown();
        }
    }
}

void SliderBagMarkers::ShowBagsDots(std::vector<int> steps) {
    // Dots have a token of their own, so hiding them leaves a pending ShowBags alone, and the
    // reverse.
    PlaceDots(std::move(steps), _pendingDots.Token()).Forget();
}

Task<> SliderBagMarkers::PlaceDots(std::vector<int> steps, CancellationToken token) {
    co_await Engine::EndOfFrame(token);
    if (IsDoomed()) co_return;
    _bagDotsContainer->GetSceneObject()->SetActive(true);
    for (const int step : steps) {
        const float x = RequireComponent<SliderHandler>()->MarkerPosition(step);
        Ui::Picture("BagDot", Sprites::Circle(), Colors::TransparentBlack600)
            .Size(8)
            .Offset({x, 0})
            .Build(_bagDotsContainer);
    }
}

// Runs at once, since the row starts at a fixed x and needs no marker positions.
void SliderBagMarkers::ShowGroupedBags(std::vector<int> bagNumbers) {
    _bagsGroupedContainer->GetSceneObject()->SetActive(true);
    const std::vector<BagGroup> groups = GroupBags(std::move(bagNumbers));
    float x = 50;
    float tilt = -TILT;
    // Each bag moves x on by 8. A single adds 40 more, so singles at the start stand at 50 and 98;
    // a stack takes 3 * 8 + 50 = 74.
    const auto add = [&](std::string label, float degrees) {
        AddIcon(_bagsGroupedContainer, x, std::move(label), degrees)->Wiggle();
        x += STACK_SHIFT;
    };

    for (int index = 0; index < Count(groups); ++index) {
        const BagGroup& group = groups[index];
        const bool followsSingle = index > 0 && groups[index - 1].IsSingle();
        if (group.IsSingle()) {
            // The first single of a row leans by 5.5, the next ones by -5.5, 5.5 and so on.
            add(std::to_string(group.First), followsSingle ? std::exchange(tilt, -tilt) : TILT);
            x += 40;
            continue;
        }
        if (followsSingle && index >= 2) x += 10;
        add(std::to_string(group.First) + "-" + std::to_string(group.Last), TILT);
        // Two bags without text complete the stack behind the labelled one.
        for (int depth = 1; depth < STACK_DEPTH; ++depth) add("", TILT + STACK_TILT * static_cast<float>(depth));
        // Restarts the alternation for the singles after this stack.
        tilt = -TILT;
        x += 50;
    }
}

void SliderBagMarkers::HideBags() {
    // Keeps a ShowBags that still waits from filling the container after it was emptied.
    _pendingBags.Renew();
    Empty(*_bagContainer);
    // Both lists hold pointers to the icons just destroyed, and RefreshVisibility would follow
    // them.
    _addedSliderBags.clear();
    _bagGroups.clear();
}

void SliderBagMarkers::HideBagDots() {
    _pendingDots.Renew();
    Empty(*_bagDotsContainer);
}

// There is no token to renew, because ShowGroupedBags never waits.
void SliderBagMarkers::HideGroupedBags() { Empty(*_bagsGroupedContainer); }

} // namespace QudaPlatform
