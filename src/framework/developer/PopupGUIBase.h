#pragma once

#include "engine/async/Routine.h"
#include "engine/core/Collections.h"
#include "engine/math/Curve.h"
#include "engine/ui/ViewBuilder.h"

namespace QudaPlatform {

using namespace Engine;

/// The base of a developer screen whose named panels slide down over a dimmed background, one at a time.
class PopupGUIBase : public Component {
public:
    /// Each has a child "PanelTopBounds".
    std::vector<Handle<SceneObject>> AllPopupPanels;
    /// Over all panels, with a raw image "ScreenDim" as a child.
    Handle<CanvasGroup> PopupsCanvasGroup;
    Curve TweenCurve = Curve::EaseInOut(0, 0, 1, 1);
    float PanelTweenDuration = 0.3f;
    float TargetDimAlpha = 0.6f;
    float DimDuration = 0.3f;
    /// How long after it was shown a panel refuses to show again.
    float PopupSleepTime = 5;
    /// Holds back the first action and discarding, but not the other actions.
    bool InputLocked = false;

    /// The frame of a concrete screen's template, and a panel for it that waits above the screen.
    static Ui::Node Layer(std::vector<Ui::Node> panels);
    static Ui::Node Panel(std::string name, Vector2 size, std::vector<Ui::Node> content);

    virtual void LocalizePanels(const std::string& rootLanguagePath) = 0;

    /// Gives the panel, or null for an unknown name. When it cannot be shown now, `interfaceLockHandler` is called.
    Transform* ShowPopUpPanel(const std::string& panelName, bool ignoreSleepTimer, Action<> interfaceLockHandler = {},
                              Action<> first = {}, Action<> second = {}, Action<Object*> third = {});
    /// Closes the popup as its first action would, and says whether it could.
    bool DiscardPopup();

    virtual void FirstActionHandler(bool closesPopup);
    virtual void SecondActionHandler(bool closesPopup);
    virtual void ThirdActionHandler(Object* argument);

protected:
    virtual Routine ShowPopUpPanelRoutine();
    virtual Routine SlidePanel(bool slideIn);
    Routine HidePopUpPanelRoutine(Action<> callback);
    Routine ScreenDim(bool state);

private:
    struct PanelState {
        Handle<Transform> Panel;
        Vector3 SetUpPosition;
        Vector3 SlidPosition;
        std::optional<double> LastShown;
    };

    struct SpawnedPopup {
        std::string PanelName;
        Action<> First;
        Action<> Second;
        Action<Object*> Third;
    };

    void SetUpPanels();
    void Act(Action<> SpawnedPopup::* action, bool closesPopup);

    OrderedMap<std::string, PanelState> _panels;
    std::optional<SpawnedPopup> _activePopup;
};

} // namespace QudaPlatform
