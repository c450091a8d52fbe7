#pragma once

#include "engine/animation/Animator.h"
#include "engine/ui/Image.h"
#include "services/theming/FranchiseData.h"

// Parts of the older parts panel that a template or an animator may still carry.
namespace QudaPlatform {

struct FranchiseEOPCustomization {
    explicit FranchiseEOPCustomization(QudaPlatform::FranchiseData* data) : FranchiseData(data) {}

    Ref<QudaPlatform::FranchiseData> FranchiseData;
};

struct CreateEopOptions {
    std::optional<FranchiseEOPCustomization> Customization;
};

/// Whether the older panel is collapsed, as the preferences keep it.
struct EOPSetting {
    bool collapsed = false;
    std::string featurePath = "QUDA_EOP";
    bool featureOn = true;
    DESCRIBE(EOPSetting, collapsed, featurePath, featureOn)

    bool IsCollapsed() const { return collapsed; }
    void SetCollapsed(bool value) { collapsed = value; }
    /// False, and unchanged, when nothing is stored.
    bool Load();
    void Save() const;
};

/// Shrinks its rectangle evenly where it would not fit into its parent.
class EopRectScaler final : public UiComponent {
public:
    Vector3 preferredScale = Vector3::One;

    /// Does nothing unless the parent is a rectangle.
    void UpdateScale();

private:
    void OnUpdate() override { UpdateScale(); }
};

/// Gives the image on its object one of the theme's colours.
class FranchisableImageColor final : public Component {
public:
    enum class ColorSource {
        PrimaryColor,
        SecondaryColor,
        EopBackgroundColor,
        LoadingBarEmptyColor,
        LoadingBarFullColor,
        AlternativePrimaryColor,
        EopOutlineColor,
        SliderHandleBottomColor,
        SliderHandleTopColor,
        ButtonColorOutline,
        PathCompleteColor,
        LoadingBackgroundColor,
        AssemblyPathBackgroundColor,
        AssemblyPathOutlineColor,
        SideBarColor,
    };

    ColorSource colorSource = ColorSource::PrimaryColor;

    void SetFranchise(const FranchiseData& franchiseData);
    Color GetActiveColor() const { return _image->GetColor(); }

private:
    void OnCreate() override { _image = GetComponent<Image>(); }

    Handle<Image> _image;
};

/// A component that follows the states of the animator beside it.
template <class T>
class IStateMachineController {
public:
    virtual ~IStateMachineController() = default;
    virtual void OnStateEnter(T state) = 0;
    virtual void OnStateUpdate(T state) = 0;
    virtual void OnStateExit(T state) = 0;
};

/// Names an animator's state to the `IStateMachineController`s on its object.
template <class T>
class StateBehaviour : public StateMachineBehaviour {
public:
    T state{};

    void OnStateEnter(Animator& animator, const AnimatorStateInfo&) override {
        Tell(animator, &Listener::OnStateEnter);
    }
    void OnStateUpdate(Animator& animator, const AnimatorStateInfo&) override {
        Tell(animator, &Listener::OnStateUpdate);
    }
    void OnStateExit(Animator& animator, const AnimatorStateInfo&) override { Tell(animator, &Listener::OnStateExit); }

private:
    using Listener = IStateMachineController<T>;

    void Tell(Animator& animator, void (Listener::*operation)(T)) const {
        for (Listener* listener : animator.GetComponents<Listener>()) (listener->*operation)(state);
    }
};

} // namespace QudaPlatform
