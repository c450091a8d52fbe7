#pragma once

#include "engine/graphics/Sprite.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/layout/Layout.h"

namespace Engine {

enum class ImageType { Simple, Sliced, Tiled, Filled };
enum class FillMethod { Horizontal, Vertical, Radial };
/// Where a fill starts. A linear fill starts at the left or bottom unless this names the opposite edge.
enum class FillOrigin { Bottom, Right, Top, Left };

/// Shows a sprite, or without one a plain rectangle, in the graphic's colour.
class Image : public Graphic, public virtual ILayoutElement {
public:
    Sprite* GetSprite() const { return _settings.Sprite; }
    void SetSprite(Sprite* sprite);
    ImageType GetImageType() const { return _settings.Type; }
    void SetImageType(ImageType type);
    /// For simple and filled images.
    bool PreserveAspect() const { return _settings.PreserveAspect; }
    void SetPreserveAspect(bool preserve) { Change(_settings.PreserveAspect, preserve); }
    /// Above 1 it makes the borders of a sliced image and the tiles of a tiled one smaller.
    float PixelsPerUnitMultiplier() const { return _settings.PixelsPerUnitMultiplier; }
    void SetPixelsPerUnitMultiplier(float multiplier) {
        Change(_settings.PixelsPerUnitMultiplier, Math::Max(multiplier, 0.01f));
    }

    /// Also makes it a filled image.
    void SetFill(FillMethod method, FillOrigin origin = FillOrigin::Bottom, bool clockwise = true);
    float FillAmount() const { return _settings.FillAmount; }
    void SetFillAmount(float amount) { Change(_settings.FillAmount, Math::Clamp01(amount)); }

    /// The sprite's size in interface units; zero without one.
    Vector2 NativeSize() const;
    void SetNativeSize();

    Texture* MainTexture() const override;
    /// The sprite as a simple image shows it, also for the other types.
    MaskSource SoftMaskSource() const override;
    LayoutSize Measure(Axis axis) const override;

protected:
    void PopulateMesh(UiMesh& mesh, float pixelsPerUnit) override;
    void CopyFrom(const Component& original, const CopyMap& map) override;

private:
    struct Settings {
        Ref<Engine::Sprite> Sprite;
        ImageType Type = ImageType::Simple;
        bool PreserveAspect = false;
        float PixelsPerUnitMultiplier = 1;
        FillMethod Method = FillMethod::Horizontal;
        FillOrigin Origin = FillOrigin::Bottom;
        bool Clockwise = true;
        float FillAmount = 1;
    };

    Rect FitAspect(Rect area) const;
    void AddSlices(UiMesh& mesh, Rect area, Rect uv) const;
    void AddTiles(UiMesh& mesh, Rect area, Rect uv) const;
    void AddLinearFill(UiMesh& mesh, Rect area, Rect uv) const;
    void AddRadialFill(UiMesh& mesh, Rect area, Rect uv) const;

    Settings _settings;
};

/// Shows part of any texture, such as a snapshot or a video frame.
class RawImage : public Graphic {
public:
    Texture* GetTexture() const { return _texture; }
    void SetTexture(Texture* texture) { Change(_texture, texture); }
    Rect UvRect() const { return _uvRect; }
    void SetUvRect(Rect uv) { Change(_uvRect, uv); }
    /// One unit for each pixel that it shows.
    void SetNativeSize();
    /// Where the texture holds anything, as parts of it from 0 to 1 that may overlap. The rest must be clear, and is
    /// left out: a software rasteriser pays for every pixel of a picture that is mostly empty. None shows it all.
    const std::optional<std::vector<Rect>>& ContentAreas() const { return _contentAreas; }
    void SetContentAreas(const std::optional<std::vector<Rect>>& areas) { Change(_contentAreas, areas); }

    Texture* MainTexture() const override { return _texture; }
    MaskSource SoftMaskSource() const override { return {_texture, GetRectTransform()->GetRect(), _uvRect}; }

protected:
    void PopulateMesh(UiMesh& mesh, float pixelsPerUnit) override;
    void CopyFrom(const Component& original, const CopyMap& map) override;

private:
    /// The parts of the texture to draw, in whole cells of its pixels, which never overlap.
    std::vector<Rect> ContentCells() const;

    Ref<Texture> _texture;
    Rect _uvRect = Rect::Unit;
    std::optional<std::vector<Rect>> _contentAreas;
};

} // namespace Engine
