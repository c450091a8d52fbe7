/*
 * Holds small helpers for a panel: a stored on/off and collapsed state, a scaler that fits a
 * rectangle into its parent, and an image tint picked from a theme.
 */
#include "agents/parts-panel/legacy/EopComponents.h"

#include "services/settings/PlayerPrefsSerializer.h"

namespace QudaPlatform {
namespace {

/// In the order of `ColorSource`.
constexpr std::array THEME_COLORS{
    &FranchiseData::PrimaryColor,
    &FranchiseData::SecondaryColor,
    &FranchiseData::EopBackgroundColor,
    &FranchiseData::LoadingBarEmptyColor,
    &FranchiseData::LoadingBarFullColor,
    &FranchiseData::ProgressBarColor,
    &FranchiseData::EopOutlineColor,
    &FranchiseData::SliderHandleBottomColor,
    &FranchiseData::SliderHandleTopColor,
    &FranchiseData::ButtonOutlineColor,
    &FranchiseData::PathCompleteColor,
    &FranchiseData::LoadingBackgroundColor,
    &FranchiseData::AssemblyPathBackgroundColor,
    &FranchiseData::AssemblyPathOutlineColor,
    &FranchiseData::SideBarColor,
};

} // namespace

bool EOPSetting::Load() {
    const std::optional<EOPSetting> stored = PlayerPrefsSerializer::Load<EOPSetting>(featurePath);
    // With nothing stored the fields keep their current values, and false tells the caller so.
    if (!stored) return false;
    collapsed = stored->collapsed;
    featureOn = stored->featureOn;
    return true;
}

void EOPSetting::Save() const { PlayerPrefsSerializer::Save(featurePath, *this); }

void EopRectScaler::UpdateScale() {
    RectTransform* rect = GetRectTransform();
    const RectTransform* parent = rect->ParentRect();
    if (!parent) return;
    // A rectangle of 200 x 50 in a parent of 100 x 50 has room for 0.5 and 1; the smaller wins, so
    // it fits both ways. The cap of 1 keeps it from growing past its preferred scale.
    const Vector2 room = parent->Size() / (rect->Size() * preferredScale.XY());
    rect->SetLocalScale(preferredScale * Math::Min(room.x, room.y, 1));
}

void FranchisableImageColor::SetFranchise(const FranchiseData& franchiseData) {
    const auto source = static_cast<size_t>(colorSource);
    // The enum value is the index, so 2 picks EopBackgroundColor; a value beyond the table leaves
    // the image's colour unchanged.
    if (_image && source < THEME_COLORS.size()) _image->SetColor(std::invoke(THEME_COLORS[source], franchiseData));
}

} // namespace QudaPlatform
