#pragma once

#include "engine/ui/layout/Layout.h"

namespace Engine {

/// Overrides what its object asks of a layout, or takes the object out of it. A negative value is left unset.
class LayoutElement : public LayoutComponent, public virtual ILayoutElement {
public:
    float MinWidth() const { return _settings.Min.x; }
    float MinHeight() const { return _settings.Min.y; }
    float PreferredWidth() const { return _settings.Preferred.x; }
    float PreferredHeight() const { return _settings.Preferred.y; }
    float FlexibleWidth() const { return _settings.Flexible.x; }
    float FlexibleHeight() const { return _settings.Flexible.y; }
    bool IgnoreLayout() const { return _settings.IgnoreLayout; }
    void SetMinWidth(float width) { Change(_settings.Min.x, width); }
    void SetMinHeight(float height) { Change(_settings.Min.y, height); }
    void SetPreferredWidth(float width) { Change(_settings.Preferred.x, width); }
    void SetPreferredHeight(float height) { Change(_settings.Preferred.y, height); }
    void SetFlexibleWidth(float share) { Change(_settings.Flexible.x, share); }
    void SetFlexibleHeight(float share) { Change(_settings.Flexible.y, share); }
    void SetIgnoreLayout(bool ignore) { Change(_settings.IgnoreLayout, ignore); }
    /// Asks for exactly this size.
    void SetFixedSize(Axis axis, float size);

    LayoutSize Measure(Axis axis) const override;
    int LayoutPriority() const override { return 1; }

protected:
    void CopyFrom(const Component& original, const CopyMap& map) override;

private:
    struct Settings {
        Vector2 Min = Vector2::One * LayoutSize::UNSET;
        Vector2 Preferred = Min;
        Vector2 Flexible = Min;
        bool IgnoreLayout = false;
    };

    Settings _settings;
};

enum class FitMode { Unconstrained, MinSize, PreferredSize };

/// Gives its rectangle the size that the text, image or layout group on the same object asks for.
class ContentSizeFitter final : public LayoutController {
public:
    FitMode Fit(Axis axis) const { return _modes[static_cast<int>(axis)]; }
    void SetFit(Axis axis, FitMode mode) { Change(_modes[static_cast<int>(axis)], mode); }

    void ApplyLayout(Axis axis) override;

protected:
    void CopyFrom(const Component& original, const CopyMap& map) override;

private:
    std::array<FitMode, 2> _modes{};
};

enum class AspectMode { None, WidthControlsHeight, HeightControlsWidth, FitInParent, EnvelopeParent };

/// Keeps its rectangle at a ratio of width to height.
class AspectRatioFitter final : public LayoutController {
public:
    AspectMode Mode() const { return _mode; }
    void SetMode(AspectMode mode) { Change(_mode, mode); }
    float AspectRatio() const { return _ratio; }
    void SetAspectRatio(float ratio);

    void ApplyLayout(Axis axis) override;

protected:
    void OnSettingChanged() override;
    void CopyFrom(const Component& original, const CopyMap& map) override;

private:
    AspectMode _mode = AspectMode::None;
    float _ratio = 1;
};

} // namespace Engine
