#pragma once

#include "engine/animation/Animator.h"
#include "engine/ui/widgets/Selectable.h"
#include "framework/agents/Presentation.h"
#include "ui-kit/Kit.h"

namespace QudaPlatform {

class FranchiseData;

/// Cards are measured in pixels of their covers; the stack scales them down to the screen.
namespace CardMetrics {
inline constexpr float HEIGHT = 1020;
inline constexpr float CORNER_RADIUS = 72;
inline constexpr float SPACING = 64;
/// Points for each unit of a card.
inline float Scale() { return Kit::ByDevice(0.26f, 0.42f); }
} // namespace CardMetrics

/// Stands in for a cover that there is no picture for.
Ref<Texture2D> MakeGreyCover();

/// A white card that takes the width of its cover, and can be tapped anywhere.
class BaseCardPresentation : public Presentation {
public:
    Event<> CardClicked;
    /// The card's animation wants confetti, or no longer does.
    Event<bool> AnimationParticleToggle;

    /// A null picture, or one that is being destroyed, shows grey.
    virtual void SetCoverImage(Texture2D* coverImage);
    virtual void ApplyFranchiseData(const FranchiseData& franchiseData);
    /// With `fill` the card takes the picture's shape; otherwise it is at least `_minimumWidth` wide.
    void ResizeMainImage(bool fill);
    void SetAsFirstSibling() { GetTransform()->SetAsFirstSibling(); }
    void Destroy() override;

protected:
    /// The root of a card's view.
    static Ui::Node Root();
    /// Makes `face` a card, with `parts` over its picture. They lie under "Body", which animations may scale.
    static Ui::Node Face(Ui::Node face, std::string buttonName, std::vector<Ui::Node> parts = {});
    /// A `StylizedPanel` with corners in the units of a card.
    static Ui::Node RoundedPanel(std::string name, Color color, float cornerRadius);
    static Ui::Node CardLabel(std::string name, std::string text, float fontSize, Color color);

    void OnCreate() override;

    Handle<RectTransform> _face;
    Handle<Image> _mainImage;
    Handle<Button> _button;
    /// Not every card has one.
    Handle<Image> _completedImage;
    float _minimumWidth = 720;
};

} // namespace QudaPlatform
