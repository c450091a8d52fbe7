#pragma once

#include <utility>
#include <vector>

#include "engine/async/Task.h"
#include "engine/core/Collections.h"
#include "engine/tween/Tween.h"
#include "engine/ui/ViewBuilder.h"

namespace QudaPlatform {

using namespace Engine;

/// One bag above the slider.
class SliderUIBagIcon final : public UiComponent {
public:
    static Ui::Node Template();

    Handle<Text> BagText;
    Handle<Image> BagImage;

    void SetBagText(std::string text) { BagText->SetText(std::move(text)); }
    std::string GetBagText() const { return BagText->GetText(); }
    void Tilt(float degrees) { GetTransform()->SetLocalEulerAngles({0, 0, degrees}); }
    void PopUp();
    void PopDown();
    void Wiggle();

private:
    bool _isUp = false;
    Sequence _pop;
};

/// Marks on a step slider where bags are opened. It stands beside the slider's handler.
class SliderBagMarkers final : public UiComponent {
public:
    /// The three containers, as a child of the slider's track.
    static Ui::Node Template();

    /// These two wait until the frame's layout is done.
    void ShowBags(std::vector<std::pair<int, int>> bags);
    void ShowBagsDots(std::vector<int> steps);
    void ShowGroupedBags(std::vector<int> bagNumbers);

    void HideBags();
    void HideBagDots();
    void HideGroupedBags();

    /// Pops up the bags near the handle, and puts the others away.
    void RefreshVisibility();

private:
    struct ClusteredIcon {
        Handle<SliderUIBagIcon> Icon;
        /// Over its step, before its cluster was arranged.
        float WorldX;
    };
    /// Bags too close together to stand over their own steps.
    using Cluster = std::vector<ClusteredIcon>;

    Task<> PlaceBags(std::vector<std::pair<int, int>> bags, CancellationToken token);
    Task<> PlaceDots(std::vector<int> steps, CancellationToken token);
    void ClusterIcons();
    static void Stack(const Cluster& cluster);
    static void Spread(const Cluster& cluster);

    Handle<RectTransform> _bagsGroupedContainer;
    Handle<RectTransform> _bagDotsContainer;
    Handle<RectTransform> _bagContainer;
    std::vector<Handle<SliderUIBagIcon>> _addedSliderBags;
    std::vector<Cluster> _bagGroups;
    /// Hiding takes back a showing that still waits.
    CancellationTokenSource _pendingBags;
    CancellationTokenSource _pendingDots;
};

} // namespace QudaPlatform
