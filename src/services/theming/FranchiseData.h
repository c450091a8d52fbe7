#pragma once

#include "engine/core/Object.h"
#include "engine/math/Color.h"
#include "timeline-data/side-data/FranchiseDataModel.h"

namespace Engine {
class Sprite;
}

namespace QudaPlatform {

using namespace Engine;

namespace FranchiseDataHelpers {
/// White for a missing text; magenta, and an error line, for one that is no colour.
Color HexToColor(const std::optional<std::string>& hex);
} // namespace FranchiseDataHelpers

/// The pictures that a theme has loaded. Each sprite owns its texture.
struct FranchiseTextureCache {
    Ref<Sprite> Background;
    Ref<Sprite> CypBackground;
    Ref<Sprite> HoymBackground;
};

/// A product line's theme: its record, read as colours and pictures.
class FranchiseData : public Object, public virtual IDisposable {
public:
    explicit FranchiseData(FranchiseDataModel model = {}) : Model(std::move(model)) {}

    FranchiseDataModel Model;

    std::string ThemeId() const { return Model.ThemeId.value_or(""); }
    std::string ThemeName() const { return Model.ThemeName.value_or(""); }
    std::string AmbientMusic() const { return Model.AmbientMusic.value_or(""); }
    bool HasMusic() const { return Model.HasMusic; }
    float SliderHandleSizeMultiplier() const { return Model.SliderHandleSizeMultiplier; }
    float EopOutlineThickness() const { return Model.EopOutlineThickness; }

    Color PrimaryColor() const { return ColorOf(Model.PrimaryColorHex); }
    Color SecondaryColor() const { return ColorOf(Model.SecondaryColorHex); }
    Color ProgressBarColor() const { return ColorOf(Model.ProgressBarColorHex); }
    Color LoadingBarEmptyColor() const { return ColorOf(Model.LoadingBarEmptyColorHex); }
    Color LoadingBarFullColor() const { return ColorOf(Model.LoadingBarFullColorHex); }
    Color LoadingBackgroundColor() const { return ColorOf(Model.LoadingBackgroundColorHex); }
    Color EopOutlineColor() const { return ColorOf(Model.EopOutlineColorHex); }
    Color ButtonOutlineColor() const { return ColorOf(Model.ButtonOutlineColorHex); }
    Color SliderHandleBottomColor() const { return ColorOf(Model.SliderHandleBottomColorHex); }
    Color SliderHandleTopColor() const { return ColorOf(Model.SliderHandleTopColorHex); }
    Color SideBarColor() const { return ColorOf(Model.SideBarColorHex); }
    Color PathCompleteColor() const { return ColorOf(Model.PathCompleteColorHex); }
    Color AssemblyPathBackgroundColor() const { return ColorOf(Model.AssemblyPathBackgroundColorHex); }
    Color AssemblyPathOutlineColor() const { return ColorOf(Model.AssemblyPathOutlineColorHex); }
    Color CypBackgroundColor() const { return ColorOf(Model.CypBackgroundColorHex); }
    Color EopBackgroundColor() const { return ColorOf(Model.EopBackgroundColorHex); }
    Color BxLight() const { return ColorOf(Model.BxLightHex); }
    Color BxDark() const { return ColorOf(Model.BxDarkHex); }
    Color EnvironmentModelBackgroundColor() const { return BxDark(); }
    Color EnvironmentModelGroundColor() const { return BxLight(); }

    /// The downloaded picture if it is in the disk cache, else a built-in one.
    Ref<Sprite> LoadBackgroundImage();
    Ref<Sprite> LoadCYPBackgroundImage();
    Ref<Sprite> LoadHoymBackgroundImage();
    /// Null when the theme has none.
    Ref<Sprite> LoadProgressBarTexture() const;
    Ref<Sprite> LoadSliderHandleTexture() const;

    /// Whether the hub's background is the same all the way across, so that it can surround the model.
    /// The first call may block while it downloads the picture.
    bool HasEnvModelCompatibleData();

    /// A theme of the same kind over another record. A mode's theme keeps what it adds to the record, so that laying
    /// one theme over another never turns it into a plain one.
    virtual Ref<FranchiseData> WithModel(FranchiseDataModel model) const {
        return Make<FranchiseData>(std::move(model));
    }

    /// By content; either may be null.
    static bool AreEqual(const FranchiseData* first, const FranchiseData* second);

    void Dispose() override;

private:
    static Color ColorOf(const std::optional<std::string>& hex) { return FranchiseDataHelpers::HexToColor(hex); }

    FranchiseTextureCache _textures;
    std::optional<bool> _hasEnvModelCompatibleData;
};

} // namespace QudaPlatform
