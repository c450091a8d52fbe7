/*
 * Gives the named layers their numbers, all of them together and once. Each `RenderingLayer`
 * enters itself in one list as it is constructed; the first request for a number runs
 * `PreparedRegistry`, which collects the names, lets `RenderingLayers` number them, and writes the
 * results back into the layers. Layers must therefore be constructed before anything asks for a
 * number.
 */
#include "scene/RenderConstants.h"

#include "engine/core/Collections.h"
#include "framework/logging/TavoLogger.h"

namespace QudaPlatform {
namespace {

std::vector<RenderingLayer*>& LayerList() {
    // On the heap and never freed, since layers with static lifetime still erase themselves from
    // the list while the program ends.
    static auto& layers = *new std::vector<RenderingLayer*>;
    return layers;
}

const RenderingLayers& PreparedRegistry() {
    // The static runs this once. Inside it the `mask` fields are read directly: `GetMask` on an
    // unnumbered layer would come back here before the registry is ready.
    static const RenderingLayers REGISTRY = [] {
        RenderingLayers registry;
        RenderingLayer::ForEachLayer([&](RenderingLayer& layer) {
            if (!layer.NumberOf()) registry.AddLayer(layer.name);
        });
        registry.PrepareLayers();
        RenderingLayer::ForEachLayer([&](RenderingLayer& layer) {
            if (!layer.NumberOf()) layer.mask = registry.GetLayer(layer.name);
        });
        // Aliases follow their layer, and the engine learns their names so that layers can be found by them.
        RenderingLayer::ForEachLayer([&](RenderingLayer& layer) {
            if (!layer.NumberOf()) return;
            // An alias of an alias works too: layers are visited in order of construction, so the
            // one referred to has its number by now.
            layer.mask = layer.NumberOf()->mask;
            if (layer.mask >= 0 && layer.mask < RenderingLayers::MAX_LAYERS) Layers::SetName(layer.mask, layer.name);
        });
        return registry;
    }();
    return REGISTRY;
}

} // namespace

namespace RenderConstants {

// This order decides the numbers.
const RenderingLayer DEFAULT_LAYER = "Default";
const RenderingLayer DEFAULT_TRANSPARENT_LAYER = "DefaultTransparent";
const RenderingLayer DEFAULT_DP_LAYER = "DefaultDepthPeeling";
const RenderingLayer BACKGROUND_LAYER = "Opaque";
const RenderingLayer OPAQUE_LAYER = "Opaque";
const RenderingLayer TRANSPARENT_LAYER = "TransparentBrick";
const RenderingLayer SIMPLE_TRANSPARENT_LAYER = "TransparentSimple";
const RenderingLayer STICKER_OPAQUE_LAYER = "StickerOpaque";
const RenderingLayer STICKER_OPAQUE_SELECTION_LAYER = "StickerSelectedBrick0";
const RenderingLayer GHOST_LAYER = "GhostBrick";
const RenderingLayer ARROW_LAYER = "Arrows";
const RenderingLayer LINE_LAYER = "Lines";
const RenderingLayer OPAQUE_SELECTION_LAYER = "SelectedBrickO";
const RenderingLayer TRANSPARENT_SELECTION_LAYER = "SelectedBrickT";
const RenderingLayer EOP_UI_LAYER = "EopBakedUI";
const RenderingLayer EOP_LAYER = "Eop";
const RenderingLayer EOP_OPAQUE_LAYER = "Eop";
const RenderingLayer EOP_TRANSPARENT_LAYER = "EopTransparent";
const RenderingLayer ONBOARDING_LAYER = "OnboardingBkg";
const RenderingLayer ONBOARDING_UI_LAYER = "Onboarding";
const RenderingLayer SPECIAL_LAYER = "Special";
const RenderingLayer SHADOW_BASE_LAYER = "ShadowBase";
const RenderingLayer EOP_BACKGROUND_LAYER = "EopBkg";
const RenderingLayer GHOST_TRANSPARENT_LAYER = "GhostTransparent";
const RenderingLayer SNAPSHOT_LAYER = "Snapshot";
const RenderingLayer SNAPSHOT_TRANSPARENT_LAYER = "SnapshotTransparent";
const RenderingLayer SNAPSHOT_GHOSTED_LAYER = "SnapshotGhost";
const RenderingLayer SNAPSHOT_GHOSTED_TRANSPARENT_LAYER = "SnapshotGhostTransparent";
const RenderingLayer INVISIBLE_LAYER = "INVISIBLE";
const RenderingLayer SILHOUETTE_LAYER = "SilhouetteBrick";
const RenderingLayer TOP_LINE_LAYER = "LinesNoDepth";
const RenderingLayer TOP_BILLBOARD_LAYER = "BillboardNoDepth";
const RenderingLayer UI_PARTICLE_LAYER = "UIParticleLayer";
const RenderingLayer DEBUG_LAYER = "Debug";
// The constants above hold 32 distinct names, as "Opaque" and "Eop" are each used twice. An alias
// adds a name without needing a 33rd number.
const RenderingLayer CONNECTIVITY_CONNECTOR_LAYER{"ConnectivityConnector", SPECIAL_LAYER};
const RenderingLayer CONNECTIVITY_RECEPTOR_LAYER{"ConnectivityReceptor", SHADOW_BASE_LAYER};

void PrepareLayers() { PreparedRegistry(); }

RenderingLayers::Names GetSupportedLayers() { return PreparedRegistry().GetSupportedLayers(); }

} // namespace RenderConstants

RenderingLayer::RenderingLayer(const char* newName) : name(newName) { LayerList().push_back(this); }

RenderingLayer::RenderingLayer(const char* newName, const RenderingLayer& numberOf)
    : name(newName), _numberOf(&numberOf) {
    LayerList().push_back(this);
}

// A copy is listed as well, so one made before the numbering gets its number with the rest; one
// made later brings the number along.
RenderingLayer::RenderingLayer(const RenderingLayer& other)
    : name(other.name), mask(other.mask), _numberOf(other._numberOf) {
    LayerList().push_back(this);
}

RenderingLayer::~RenderingLayer() { std::erase(LayerList(), this); }

int RenderingLayer::GetMask() const {
    if (mask < 0) RenderConstants::PrepareLayers();
    return mask;
}

void RenderingLayer::ForEachLayer(const LayerFunction& function) {
    for (size_t index = 0; index < LayerList().size(); ++index) function(*LayerList()[index]);
}

void RenderingLayers::PrepareLayers() {
    _layers.fill({});
    // Names that the engine knows are placed first, so that no other name takes one of their
    // numbers. With only "Default" known, as 0, "DefaultTransparent" then gets 1,
    // "DefaultDepthPeeling" 2 and "Opaque" 3.
    for (const std::string& name : _names)
        if (const int number = Layers::FromName(name); number >= 0) Assign(name, number);

    for (const std::string& name : _names) {
        // An empty name would look like a free slot, and a repeated one already has its number.
        if (name.empty() || _layerData.contains(name)) continue;
        const int number = IndexOf(_layers, "");
        if (number < 0)
            return TavoLogger::LogError(DivavEVELogCategories::Rendering, "Maximum number of layers exceeded");
        Assign(name, number);
    }
}

void RenderingLayers::Assign(const std::string& name, int number) {
    _layers[number] = name;
    _layerData[name] = number;
}

// Not -1, which `GetMask` would take for a layer still to be numbered.
int RenderingLayers::GetLayer(const std::string& name) const { return ValueOr(_layerData, name, MAX_LAYERS + 1); }

RenderingLayers::Names RenderingLayers::GetSupportedLayers() const {
    Names names;
    for (const auto& [name, number] : _layerData) names[number] += names[number].empty() ? name : " / " + name;
    for (int number = 0; number < MAX_LAYERS; ++number)
        if (names[number].empty()) names[number] = "--unused_" + std::to_string(number);
    return names;
}

} // namespace QudaPlatform
