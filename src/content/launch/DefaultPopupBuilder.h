#pragma once

#include <string>

#include "engine/math/Vector.h"

namespace Engine {
class Button;
class SceneObject;
} // namespace Engine

namespace QudaPlatform {

using namespace Engine;

/// A plain dialog that needs no template, theme or popup manager.
namespace DefaultPopupBuilder {

/// Gives the dialog's canvas, which lies above all screens.
SceneObject* CreatePopupPanel(const std::string& title, SceneObject*& panel);
SceneObject* CreateCanvas(const std::string& name);
SceneObject* CreatePanel(SceneObject& parent, Vector2 size, const std::string& titleText);
Button* CreateButton(SceneObject& parent, const std::string& text, Vector2 position);
/// Silences the dialog's buttons and destroys it, if it is still there.
void CleanupPopup(SceneObject* popup);

} // namespace DefaultPopupBuilder

} // namespace QudaPlatform
