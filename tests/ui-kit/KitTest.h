#pragma once

#include "engine/device/Device.h"
#include "support/engine/Gestures.h"
#include "support/engine/Pixels.h"
#include "ui-kit/Kit.h"

namespace Testing {

/// Shows nodes on a canvas in points, and reads their pixels.
class KitTest : public GraphicsTest {
protected:
    template <class T = Engine::RectTransform>
    T* Show(const Engine::Ui::Node& node) {
        if (!_canvas) _canvas = QudaPlatform::Kit::RootCanvas().Build<Engine::RectTransform>();
        T* shown = node.Build<T>(_canvas);
        RunFrames(2);
        return shown;
    }

    /// The pixel at so many points from a place of a rectangle.
    static Engine::Color32 PixelOf(const Engine::SceneNode* node, Engine::Align place, Engine::Vector2 offset = {}) {
        const Engine::RectTransform* rect = Engine::RectOf(node);
        const Engine::Vector3 point(rect->GetRect().NormalizedToPoint(PointOf(place)) + offset);
        return PixelAt(Engine::Display::Capture(), rect->TransformPoint(point).XY());
    }

    static Engine::RectTransform* Part(const Engine::SceneNode* node, std::string_view path) {
        return Engine::RectOf(node->GetTransform()->Find(path));
    }

private:
    Engine::Handle<Engine::RectTransform> _canvas;
};

} // namespace Testing
