#pragma once

#include "engine/ui/Canvas.h"

namespace QudaPlatform {

using namespace Engine;

/// An interface that is shown only while a picture is taken.
class ISnapShotUIOverLay {
public:
    virtual ~ISnapShotUIOverLay() = default;

    virtual void Hide() = 0;
    virtual void Show() = 0;
    virtual void SetCamera(Camera* camera) = 0;
};

/// The base of a canvas that is drawn into pictures. Its owner calls `Cleanup` when it is done with it.
class BaseSnapshotUIOverlayController : public Component, public virtual ISnapShotUIOverLay {
public:
    /// The one that was set, else the one on this object, which is added when missing.
    Engine::Canvas* Canvas();
    void SetCanvas(Engine::Canvas* canvas) { _canvas = canvas; }

    void SetCamera(Camera* camera) override { Canvas()->SetWorldCamera(camera); }
    void Hide() override { GetSceneObject()->SetActive(false); }
    void Show() override { GetSceneObject()->SetActive(true); }
    virtual void Cleanup();

protected:
    float CanvasWidth();
    float CanvasHeight();

private:
    Handle<Engine::Canvas> _canvas;
};

} // namespace QudaPlatform
