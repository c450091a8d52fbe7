#pragma once

#include "co-building/themes/VarnelFranchiseData.h"
#include "engine/scene/Component.h"

namespace QudaPlatform::CoBuilding {

/// Tints its object, an image or a stylized panel, with one colour role of the theme that its screen gives it.
class FranchiseColorComponent final : public Component {
public:
    /// The role's name; an empty or unknown one reads as `VarnelBackgroundColor1`.
    FranchiseColorType ColorType() const;
    void SetColorType(FranchiseColorType type);
    void SetColorTypeName(std::string name) { _colorTypeString = std::move(name); }

    /// Applies the theme at once.
    void SetFranchiseData(Ref<VarnelFranchiseData> data);

private:
    void Apply();

    Ref<VarnelFranchiseData> _franchiseData;
    std::string _colorTypeString;
};

} // namespace QudaPlatform::CoBuilding
