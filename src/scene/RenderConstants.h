#pragma once

#include <array>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/scene/Layers.h"

namespace QudaPlatform {

using namespace Engine;

/// A named layer. All layers get their numbers when the first is asked for one; one that is made later has none.
class RenderingLayer {
public:
    using LayerFunction = std::function<void(RenderingLayer&)>;

    std::string name;
    /// The layer's number, not a bit mask; -1 until it is resolved.
    mutable int mask = -1;

    RenderingLayer(const char* newName);
    /// Another name for the number of `numberOf`, which the engine learns too; it takes no number of its own.
    RenderingLayer(const char* newName, const RenderingLayer& numberOf);
    /// The same layer again.
    RenderingLayer(const RenderingLayer& other);
    RenderingLayer& operator=(const RenderingLayer&) = default;
    ~RenderingLayer();

    /// The layer's number.
    int GetMask() const;
    operator int() const { return GetMask(); }
    /// The mask of this layer alone.
    LayerMask Bit() const { return 1 << (GetMask() & 31); }

    /// In the order of construction.
    static void ForEachLayer(const LayerFunction& function);

    /// Null unless the layer is an alias.
    const RenderingLayer* NumberOf() const { return _numberOf; }

private:
    const RenderingLayer* _numberOf = nullptr;
};

/// Gives names their layer numbers: the engine's own where it has that name, otherwise the lowest that is free.
class RenderingLayers {
public:
    static constexpr int MAX_LAYERS = Layers::COUNT;
    using Names = std::array<std::string, MAX_LAYERS>;

    void Init() { *this = {}; }
    void AddLayer(std::string name) { _names.push_back(std::move(name)); }
    void PrepareLayers();
    /// `MAX_LAYERS + 1` for a name without a number.
    int GetLayer(const std::string& name) const;
    Names GetSupportedLayers() const;

private:
    void Assign(const std::string& name, int number);

    std::vector<std::string> _names;
    Names _layers;
    std::map<std::string, int> _layerData;
};

namespace RenderConstants {

/// The pitch of the main light, in degrees.
inline constexpr float PERSPECTIVE_MAIN_LIGHT_ROTATION = 30;
inline constexpr float ORTHOGRAPHIC_MAIN_LIGHT_ROTATION = 65;
inline constexpr float DEFAULT_GHOST_ALPHA = 0.25f;
inline constexpr float DEFAULT_SILHOUETTE_ALPHA = 0.25f;

// All 32 numbers are taken. Nothing is drawn on some, so other uses may share those: the interface has EOP_UI_LAYER's.
extern const RenderingLayer DEFAULT_LAYER;
extern const RenderingLayer DEFAULT_TRANSPARENT_LAYER;
extern const RenderingLayer DEFAULT_DP_LAYER;
extern const RenderingLayer BACKGROUND_LAYER;
extern const RenderingLayer OPAQUE_LAYER;
extern const RenderingLayer TRANSPARENT_LAYER;
extern const RenderingLayer SIMPLE_TRANSPARENT_LAYER;
extern const RenderingLayer STICKER_OPAQUE_LAYER;
extern const RenderingLayer STICKER_OPAQUE_SELECTION_LAYER;
extern const RenderingLayer GHOST_LAYER;
extern const RenderingLayer ARROW_LAYER;
extern const RenderingLayer LINE_LAYER;
extern const RenderingLayer OPAQUE_SELECTION_LAYER;
extern const RenderingLayer TRANSPARENT_SELECTION_LAYER;
extern const RenderingLayer EOP_UI_LAYER;
extern const RenderingLayer EOP_LAYER;
extern const RenderingLayer EOP_OPAQUE_LAYER;
extern const RenderingLayer EOP_TRANSPARENT_LAYER;
extern const RenderingLayer ONBOARDING_LAYER;
extern const RenderingLayer ONBOARDING_UI_LAYER;
extern const RenderingLayer SPECIAL_LAYER;
extern const RenderingLayer SHADOW_BASE_LAYER;
extern const RenderingLayer EOP_BACKGROUND_LAYER;
extern const RenderingLayer GHOST_TRANSPARENT_LAYER;
extern const RenderingLayer SNAPSHOT_LAYER;
extern const RenderingLayer SNAPSHOT_TRANSPARENT_LAYER;
extern const RenderingLayer SNAPSHOT_GHOSTED_LAYER;
extern const RenderingLayer SNAPSHOT_GHOSTED_TRANSPARENT_LAYER;
extern const RenderingLayer INVISIBLE_LAYER;
extern const RenderingLayer SILHOUETTE_LAYER;
extern const RenderingLayer TOP_LINE_LAYER;
extern const RenderingLayer TOP_BILLBOARD_LAYER;
extern const RenderingLayer UI_PARTICLE_LAYER;
extern const RenderingLayer DEBUG_LAYER;
// Connection fields are found through trigger colliders on these two, so nothing may be drawn on their numbers.
extern const RenderingLayer CONNECTIVITY_CONNECTOR_LAYER;
extern const RenderingLayer CONNECTIVITY_RECEPTOR_LAYER;

void PrepareLayers();
RenderingLayers::Names GetSupportedLayers();

} // namespace RenderConstants

namespace CoreRenderConfig {
inline bool EnforceLandscapeRenderTargets = true;
}

} // namespace QudaPlatform
