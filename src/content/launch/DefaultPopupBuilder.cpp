/*
 * Builds a simple dialog in code: a canvas with a scaler, a dark panel with a title, and buttons
 * that the caller adds to the panel. `CreatePopupPanel` combines the first two steps, and
 * `CleanupPopup` takes the canvas it returned.
 */
#include "content/launch/DefaultPopupBuilder.h"

#include "engine/input/GraphicRaycaster.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/ViewBuilder.h"
#include "engine/ui/widgets/Selectable.h"

namespace QudaPlatform {

namespace {

constexpr int SORTING_ORDER = 3000;
// Serves as both the scaler's reference and the panel's size, so the panel spans the whole
// reference area.
constexpr Vector2 REFERENCE_SIZE{800, 600};

Ui::Node Label(const std::string& name, const std::string& text, Color color) {
    return Ui::PlainText(name, text, {.FontSize = 16, .Alignment = Align::Center}, color);
}

} // namespace

SceneObject* DefaultPopupBuilder::CreatePopupPanel(const std::string& title, SceneObject*& panel) {
    SceneObject* canvas = CreateCanvas(title + "Popup");
    canvas->RequireComponent<Canvas>()->SetSortingOrder(SORTING_ORDER);
    // The caller gets two objects: the panel to put buttons on, and the canvas, which must be the
    // one cleaned up because it holds everything.
    panel = CreatePanel(*canvas, REFERENCE_SIZE, title);
    return canvas;
}

SceneObject* DefaultPopupBuilder::CreateCanvas(const std::string& name) {
    return Ui::Node(name)
        .With<Canvas, GraphicRaycaster>()
        .With([](CanvasScaler& scaler) { scaler.UseScreenSize(REFERENCE_SIZE); })
        .Build();
}

SceneObject* DefaultPopupBuilder::CreatePanel(SceneObject& parent, Vector2 size, const std::string& titleText) {
    return Ui::Box("Panel", {0, 0, 0, 0.8f})
        .Size(size.x, size.y)
        .Children({Label("Title", titleText, Color::White).Size(380, 50).Offset({0, 50})})
        .Build(parent.GetTransform());
}

Button* DefaultPopupBuilder::CreateButton(SceneObject& parent, const std::string& text, Vector2 position) {
    // The text names the parts too: "Ok" gives "OkButton" and "OkText".
    return Ui::Box(text + "Button", {0.5f, 0.5f, 0.5f, 1})
        .Size(150, 50)
        .Offset(position)
        .With<Button>()
        .Children({Label(text + "Text", text, Color::Black).Stretch()})
        .Build<Button>(parent.GetTransform());
}

void DefaultPopupBuilder::CleanupPopup(SceneObject* popup) {
    if (!popup) return;
    // Clearing first releases what the handlers captured and leaves a button that outlasts this
    // call with nothing to run.
    for (Button* button : popup->GetComponentsInChildren<Button>(true)) button->OnClick.Clear();
    popup->Destroy();
}

} // namespace QudaPlatform
