#pragma once

#include "engine/ui/ViewBuilder.h"

namespace QudaPlatform {
using namespace Engine;

/// A paper bag with a bag number on it, or a pair of bags with a range such as "1-2".
class BagBadge final : public UiComponent {
public:
    /// A badge with its picture and label, which takes the size of the picture: 56 high.
    static Ui::Node Template(std::string name = "BagBadge");

    void PrintLabel(const std::string& label);
    void SetIgnoreLayout(bool ignore);

private:
    /// A picture, and the part of it that the label takes.
    struct BagDisplay {
        Ref<Sprite> Icon;
        Vector2 AnchorMin;
        Vector2 AnchorMax;
    };

    static BagDisplay DisplayFor(std::size_t characters);
    void CopyFrom(const Component& original, const CopyMap& map) override;

    Handle<Text> _label;
    Handle<Image> _icon;
    /// Each picture that it has shown: a badge of the parts panel goes from one to another from step to step, and
    /// painting the pair of bags again took longer than the rest of the step change.
    std::vector<Ref<Sprite>> _keptIcons;
};

/// The label of a bag-number badge.
class BagIcon final : public UiComponent {
public:
    Handle<Text> Label;

    void SetText(std::string text) { Label->SetText(std::move(text)); }

private:
    void CopyFrom(const Component& original, const CopyMap& map) override {
        Label = map(static_cast<const BagIcon&>(original).Label);
    }
};

} // namespace QudaPlatform
