/*
 * Holds a panel's look as tokens and as plain numbers, with a flag that tells which form
 * GetOptions returns. Setters that take a token write both forms and leave the flag alone, while
 * those that take plain numbers raise it first. Raising it copies the look in force, so the fields
 * that were not set keep their values.
 */
#include "ui-kit/effects/StylizedPanelOptions.h"

namespace QudaPlatform {

StylizedPanelOptions StylizedPanelMorvikOptions::ToStylizedPanelOptions() const {
    // The token gives a radius and Rounding is twice that, so a radius of 8 becomes 16.
    return {PrimaryColor,
            SecondaryColor,
            2 * Morvik::Border::Radius::Values[Rounding],
            Padding.ToPoints(Morvik::Border::Width::Values),
            ShadowEnabled,
            ShadowSize.ToPoints(Morvik::Shadow::Size::Values)};
}

StylizedPanelOptions ConfigurableStylizedPanelOptions::GetOptions() const {
    return overrideMorvik ? overrideOptions : morvikOptions.ToStylizedPanelOptions();
}

void ConfigurableStylizedPanelOptions::SetOverRideMorvik(bool overrides) {
    // Must come before the flag changes, or GetOptions would return the old plain numbers instead
    // of the tokens' look. If the flag is already up, this copies the numbers onto themselves and
    // earlier overrides survive.
    if (overrides) overrideOptions = GetOptions();
    overrideMorvik = overrides;
}

void ConfigurableStylizedPanelOptions::SetOverrides(const StylizedPanelOptions& options) {
    overrideMorvik = true;
    overrideOptions = options;
}

// Drops earlier overrides: the flag goes down and the plain form is filled from the same tokens.
void ConfigurableStylizedPanelOptions::SetOptions(const StylizedPanelMorvikOptions& tokens) {
    *this = {tokens, false, tokens.ToStylizedPanelOptions()};
}

void ConfigurableStylizedPanelOptions::SetRounding(BorderRadius rounding) {
    morvikOptions.Rounding = rounding;
    overrideOptions.Rounding = Morvik::Border::Radius::Values[rounding];
}

void ConfigurableStylizedPanelOptions::SetRounding(float rounding) {
    SetOverRideMorvik(true);
    overrideOptions.Rounding = rounding;
}

void ConfigurableStylizedPanelOptions::SetPadding(BorderWidthVector4 padding) {
    morvikOptions.Padding = padding;
    overrideOptions.Padding = padding.ToPoints(Morvik::Border::Width::Values);
}

void ConfigurableStylizedPanelOptions::SetPadding(Vector4 padding) {
    SetOverRideMorvik(true);
    overrideOptions.Padding = padding;
}

void ConfigurableStylizedPanelOptions::SetShadowSize(ShadowSizeVector4 size) {
    morvikOptions.ShadowSize = size;
    overrideOptions.ShadowSize = size.ToPoints(Morvik::Shadow::Size::Values);
}

void ConfigurableStylizedPanelOptions::SetShadowSize(Vector4 size) {
    SetOverRideMorvik(true);
    overrideOptions.ShadowSize = size;
}

} // namespace QudaPlatform
