#pragma once

#include "engine/ui/UiComponent.h"
#include "ui-kit/resources/MorvikResources.h"

namespace Engine {
class Image;
}

namespace QudaPlatform {

class StylizedPanel;

struct ProgressBarOptions {
    /// A slimmer bar, for a white surface.
    bool onWhite = false;
    Types::Knob knob = Types::Knob::Sparkle;
    /// Replaces the knob when it has a sprite.
    MorvikResources::SpriteData overwriteIconSpriteData;

    bool HasKnob() const { return overwriteIconSpriteData.Sprite || knob != Types::Knob::None; }
    std::optional<MorvikResources::SpriteData> GetKnob(MorvikResources* resources) const;
};

/// A rounded bar with an optional knob. It builds its own children and sets its own height.
class ProgressBar : public UiComponent {
public:
    const ProgressBarOptions& GetOptions() const { return _options; }
    void SetOptions(const ProgressBarOptions& options);
    float GetProgress() const { return _progress; }
    /// From 0 to 1. Even at 0 the fill shows as a disc.
    virtual void SetProgress(float progress);
    MorvikResources* GetResources();

protected:
    void OnFirstFrame() override { SetOptions(_options); }
    void OnRectChanged() override { RefreshProgress(); }
    void CopyFrom(const Component& original, const CopyMap& map) override;

private:
    StylizedPanel* RefreshPanel(RectTransform* parent, const std::string& name, bool fill, bool empty);
    void RefreshKnob(RectTransform* background);
    void RefreshProgress();

    ProgressBarOptions _options;
    float _progress = 0.4f;
    Ref<MorvikResources> _resources;
    Handle<StylizedPanel> _backgroundStylizedEmptyPanel;
    Handle<StylizedPanel> _fillStylizedPanel;
    Handle<Image> _knob;
};

} // namespace QudaPlatform
