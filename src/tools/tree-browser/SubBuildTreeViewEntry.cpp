/*
 * Fills one row and answers its clicks. Setup stores the callbacks and binds the buttons to them;
 * a click on the toggle flips the fold state, shows or hides the container and tells both the
 * static event's listeners and the row's own callback. The container has to be set before Setup,
 * which gives it its first visibility.
 */
#include "tools/tree-browser/SubBuildTreeViewEntry.h"

namespace QudaPlatform {

Event<RectTransform*> SubBuildTreeViewEntry::ToggleChanged;

void SubBuildTreeViewEntry::Setup(Ref<Texture> image, std::string header, bool enableCollapseToggle, std::string info,
                                  Action<> openCallback, Action<> collapseCallback, BiStep* step, Action<> sendCallback,
                                  Action<> receiveCallback) {
    ReleaseImage();
    Image->GetSceneObject()->SetActive(true);
    Image->SetTexture(image);
    Header->GetSceneObject()->SetActive(true);
    Header->SetText(std::move(header));
    Info->GetSceneObject()->SetActive(true);
    Info->SetText(std::move(info));
    _stepInfo = step;

    _openCallback = std::move(openCallback);
    _collapseCallback = std::move(collapseCallback);
    _sendCallback = std::move(sendCallback);
    _receiveCallback = std::move(receiveCallback);
    // The callback is looked up through the member pointer at the moment of the click. Earlier
    // bindings of this row are removed first, so that a second Setup does not make one click act
    // twice.
    const auto bindTo = [this](Button* button, Action<> SubBuildTreeViewEntry::* callback) {
        if (!button) return;
        button->OnClick.RemoveAllOf(this);
        button->OnClick += Bind(this, [this, callback] {
            if (this->*callback) (this->*callback)();
        });
    };
    bindTo(OpenButton, &SubBuildTreeViewEntry::_openCallback);
    bindTo(SendButton, &SubBuildTreeViewEntry::_sendCallback);
    bindTo(ReceiveButton, &SubBuildTreeViewEntry::_receiveCallback);

    CollapseToggle->GetSceneObject()->SetActive(enableCollapseToggle);
    // With a toggle the rows below start hidden; without one they are shown, as nothing here could
    // unfold them.
    if (_subContentContainer) _subContentContainer->GetSceneObject()->SetActive(!enableCollapseToggle);
    CollapseToggle->OnClick.RemoveAllOf(this);
    if (!enableCollapseToggle) return;
    TurnToggleGraphic();
    CollapseToggle->OnClick += Bind(this, &SubBuildTreeViewEntry::OnToggleClicked);
}

void SubBuildTreeViewEntry::OnToggleClicked() {
    _isToggled = !_isToggled;
    TurnToggleGraphic();
    if (_subContentContainer) _subContentContainer->GetSceneObject()->SetActive(_isToggled);
    // Raised after the container has changed, so listeners meet its new state. The container is
    // null if none was set.
    ToggleChanged(_subContentContainer);
    if (_collapseCallback) _collapseCallback();
}

void SubBuildTreeViewEntry::TurnToggleGraphic() {
    if (ToggleGraphic) ToggleGraphic->SetLocalEulerAngles({0, 0, _isToggled ? 0.0f : 90.0f});
}

void SubBuildTreeViewEntry::ReleaseImage() {
    // The picture may be the image loader's as well: the row only lets go of it.
    if (Image) Image->SetTexture(nullptr);
}

void SubBuildTreeViewEntry::OnDestroy() { ReleaseImage(); }

} // namespace QudaPlatform
