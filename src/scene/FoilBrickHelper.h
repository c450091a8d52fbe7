#pragma once

#include <vector>

#include "engine/graphics/renderers/Renderer.h"

namespace QudaPlatform {

using namespace Engine;

/// The four faces of a foil element; any may be missing.
struct FoilRenderers {
    Handle<Renderer> Shell;
    Handle<Renderer> BackShell;
    Handle<Renderer> Front;
    Handle<Renderer> Back;
};

/// Marks the geometry of a foil element.
class FoilBrickHelper final : public Component, public FoilRenderers {
public:
    explicit FoilBrickHelper(const FoilRenderers& renderers) : FoilRenderers(renderers) {}

private:
    void OnCreate() override;
    void OnDestroy() override;
};

/// Lists the foil elements of the scene.
class FoilBrickManager final : public Component {
public:
    std::vector<Handle<FoilBrickHelper>> FoilBrickList;

    static FoilBrickManager& Instance();
    static void Register(FoilBrickHelper* foilBrickHelper);
    static void Unregister(FoilBrickHelper* foilBrickHelper);

private:
    static inline Handle<FoilBrickManager> _instance;
};

} // namespace QudaPlatform
