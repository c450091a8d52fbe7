/*
 * Builds a bar out of nested children and shows progress by insetting the fill from the right.
 * SetOptions makes or finds the panels and the knob, styles them and ends in SetProgress; it runs
 * on the first frame with the stored options. After that, a new progress or a new size only moves
 * the fill and the knob through RefreshProgress, which does nothing until the children exist.
 */
#include "ui-kit/components/ProgressBar.h"

#include "engine/ui/CanvasGroup.h"
#include "ui-kit/components/ImageShadowFitter.h"
#include "ui-kit/components/LayoutHelpers.h"
#include "ui-kit/effects/StylizedPanel.h"

namespace QudaPlatform {
namespace {

/// On white, a gap sets the fill off from the rest of the track. Pure white would be read as "a darker shade".
constexpr float GAP_WIDTH = 4;
constexpr Color GAP_COLOR{0.99f, 1, 1};

} // namespace

std::optional<MorvikResources::SpriteData> ProgressBarOptions::GetKnob(MorvikResources* resources) const {
    return overwriteIconSpriteData.Or(Require(resources).GetKnob(knob));
}

MorvikResources* ProgressBar::GetResources() {
    if (!_resources) _resources = MorvikResources::Instance();
    return _resources;
}

void ProgressBar::SetOptions(const ProgressBarOptions& options) {
    _options = options;
    GetSceneObject()->GetOrAddComponent<CanvasGroup>();
    RectTransform* root = GetRectTransform();
    root->SetSizeDelta(root->SizeDelta().WithY(MorvikResources::GetProgressBarHeight(options.onWhite)));

    // Parents come before children: each panel is stretched inside the one before it, and its
    // height then sets its rounding.
    RectTransform* background = RefreshPanel(root, "Background", false, false)->GetRectTransform();
    _backgroundStylizedEmptyPanel = RefreshPanel(background, "Empty", false, true);
    _fillStylizedPanel = RefreshPanel(_backgroundStylizedEmptyPanel->GetRectTransform(), "Fill", true, false);
    RefreshKnob(background);
    // This goes through the virtual setter, so an override also runs whenever the options change.
    SetProgress(_progress);
}

void ProgressBar::SetProgress(float progress) {
    _progress = progress;
    RefreshProgress();
}

StylizedPanel* ProgressBar::RefreshPanel(RectTransform* parent, const std::string& name, bool fill, bool empty) {
    auto* panel = SearchOrCreateChild<StylizedPanel>(parent, name);
    // The names follow the order top, right, left, bottom, while Stretch below takes left, right,
    // top, bottom.
    const auto [top, right, left, bottom] =
        MorvikResources::GetProgressBarBackgroundStylePadding(_options.onWhite, fill, empty);
    panel->GetRectTransform()->Stretch({left, right, top, bottom});
    StylizedPanelOptions style = MorvikResources::GetProgressBarBackgroundStyle(_options.onWhite, fill, empty);
    // Read only after the stretch, which decides the height.
    style.Rounding = panel->GetRectTransform()->Height();
    panel->SetOptions(style);
    return panel;
}

void ProgressBar::RefreshKnob(RectTransform* background) {
    _knob = SearchOrCreateChild<Image>(background, "Knob");
    const auto knob = _options.GetKnob(GetResources());
    // Without a sprite the knob is hidden but still kept in _knob, which RefreshProgress takes as
    // the sign that the bar is built.
    _knob->GetSceneObject()->SetActive(knob.has_value());
    if (!knob) return;
    ShowSpriteData(*_knob, *knob, Color::White);
    _knob->GetRectTransform()->SetAnchors(PointOf(Align::Left), PointOf(Align::Left));
    _knob->GetRectTransform()->SetSizeDelta(knob->FitSpriteDataInWidth(knob->DefaultWidth));
}

void ProgressBar::RefreshProgress() {
    // The rect can change before the children are made. The knob is made last, so once it is there
    // the panels are too.
    if (!_knob) return;
    const auto [width, height] = _backgroundStylizedEmptyPanel->GetRectTransform()->Size();
    // A bar 200 wide and 20 high at 0.4 leaves 200 * 0.6 = 120 free. At 0 the 200 is cut to 180,
    // so that a disc of 20 remains.
    const float remaining = Math::Clamp(width * (1 - _progress), 0.0f, width - height);
    _fillStylizedPanel->GetRectTransform()->SetInsets({0, remaining, 0, 0});

    const bool showsGap = _options.onWhite && remaining > GAP_WIDTH;
    if (showsGap) _fillStylizedPanel->SetSecondaryColor(GAP_COLOR);
    // Set in both cases, so that a gap from an earlier progress goes away.
    _fillStylizedPanel->SetPadding(Vector4(0, showsGap ? GAP_WIDTH : 0, 0, 0));

    if (!_options.HasKnob()) return;
    RectTransform* knob = _knob->GetRectTransform();
    // The fill's right end, counted from the middle of the bar, plus half the height. With 200 by
    // 20 and 120 remaining this is 10 + 100 - 120 = -10; at full progress 110 is cut to 100, the
    // bar's end.
    const float x = Math::Clamp(height / 2 + width / 2 - remaining, -width / 2, width / 2);
    knob->SetLocalPosition({x, (knob->Width() - knob->Height()) / 2, 0});
}

// The handles to the children are not copied: SetOptions looks them up by name on the copy's first
// frame.
void ProgressBar::CopyFrom(const Component& original, const CopyMap&) {
    _options = static_cast<const ProgressBar&>(original)._options;
    _progress = static_cast<const ProgressBar&>(original)._progress;
}

} // namespace QudaPlatform
