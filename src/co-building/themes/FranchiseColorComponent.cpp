/*
 * Resolves a stored role name to a theme colour and paints it on the image, the panel or both.
 * Only handing over a theme repaints, so a role set afterwards shows at the next hand-over.
 */
#include "co-building/themes/FranchiseColorComponent.h"

#include "engine/ui/Image.h"
#include "ui-kit/effects/StylizedPanel.h"
#include "ui-kit/tokens/Colors.h"

namespace QudaPlatform::CoBuilding {

FranchiseColorType FranchiseColorComponent::ColorType() const {
    return EnumFromName<FranchiseColorType>(_colorTypeString).value_or(FranchiseColorType::VarnelBackgroundColor1);
}

void FranchiseColorComponent::SetColorType(FranchiseColorType type) { _colorTypeString = EnumName(type); }

void FranchiseColorComponent::SetFranchiseData(Ref<VarnelFranchiseData> data) {
    _franchiseData = std::move(data);
    Apply();
}

void FranchiseColorComponent::Apply() {
    const Color color = _franchiseData ? _franchiseData->GetFranchiseColorByType(ColorType()) : Colors::Purple1000;
    if (auto* image = GetComponent<Image>()) image->SetColor(color);
    if (auto* panel = GetComponent<StylizedPanel>()) {
        // Starting from the current options changes the primary colour alone and keeps the panel's
        // other settings.
        StylizedPanelOptions options = panel->GetCurrentOptions();
        options.PrimaryColor = color;
        panel->SetOptions(options);
    }
}

} // namespace QudaPlatform::CoBuilding
