#pragma once

#include <string>
#include <vector>

#include "engine/core/Collections.h"
#include "engine/graphics/renderers/Renderer.h"
#include "engine/scene/SceneObject.h"
#include "engine/xml/Xml.h"
#include "instructions/model/Brick.h"
#include "scene/TransformData.h"

namespace QudaPlatform {

namespace MekLib = Tavo::MekLib;

class BrickDraft;
class Colliders;
class BrickGeometryAsset;
class Connectivity;
class IContentChecker;
class Knob;
class Tube;
struct FoilRenderers;

using RendererHandles = std::vector<Handle<Renderer>>;

/// The objects through which a part connects to others.
struct ConnectivityInformation {
    std::vector<Handle<Knob>> Knobs;
    std::vector<Handle<Tube>> Tubes;
    Handle<SceneObject> KnobParent;
    Handle<SceneObject> TubeParent;
    Handle<QudaPlatform::Connectivity> Connectivity;
};

/// Turns one copy of a part model into something to draw: details, plastic, prints, foil and bones.
class ScenePartGeometry final : public Component {
public:
    static constexpr float MAX_RADIUS = 1000000;
    static constexpr float OPAQUE_FROM_ALPHA = 0.99f;
    /// With a checker, faulty decorations are recorded and no longer fail the part.
    static inline Handle<IContentChecker> ContentChecker;

    MekLib::Part* PartRef = nullptr;
    OrderedMap<MekLib::Bone*, Handle<Transform>> Bones;
    /// All of them, the inactive and the transparent ones too.
    RendererHandles Renderers;
    RendererHandles TransparentRenderers;
    TransformData OriginalTransformData;
    QudaPlatform::ConnectivityInformation ConnectivityInformation;

    /// False when a decoration cannot be applied.
    bool Setup(const BrickDraft& brickDraft, MekLib::Part* part, const std::string& partId, bool isFoil,
               const std::string& variantId = {});
    bool IsTransparent() const;
    /// Puts the renderer on the layer that its material's queue asks for.
    void HandleTransparentPart(Renderer& renderer, bool isSticker);

    /// Goes to the part's first bone.
    void Position();
    /// Gives the skeleton of a flexible part the poses of the part's bones.
    void PositionBones();
    void CreateBones();
    void CacheOriginalTransformation() { OriginalTransformData = TransformData::FromTransformLocal(*GetTransform()); }
    /// Swaps the local pose with the cached one.
    void ToggleDefaultTransformation() { OriginalTransformData.SwapWithLocal(*GetTransform()); }

    /// These two may run again on a geometry that was decorated before.
    bool SetDecorations(const BrickDraft& brickDraft);
    void SetupSticker(const BrickDraft& brickDraft);
    /// Paints the shell, if there is one, and the colour-change surfaces.
    void ApplyPaint(Texture* texture, const std::string& revision);
    /// Null when the model has no such decoration surface.
    Renderer* FindDecorationSurface(const std::string& surfaceName) const;

    /// Reads the collision section of the part's primitive description into colliders under "CollisionPart" below
    /// `target`, and gives their group; null without a description. `tolerance` is not used.
    static Colliders* CreateCollisionVolumes(Transform& target, const std::string& metaXml, float tolerance);
    static void ConstructBoxCollider(const XmlElement& node, Transform& collisionParent, int counter);
    static void ConstructSphereCollider(const XmlElement& node, Transform& collisionParent, int counter);
    /// A tube as four walls of a square ring, its inside left free.
    static void ConstructBooleanCollider(const XmlElement& tubeNode, Transform& collisionParent, int counter);
    /// Reads the part's connection fields and puts them under `partTransform`; null when it has none.
    static QudaPlatform::Connectivity* CreateConnectivityFields(const std::string& designId, Transform& partTransform,
                                                                const std::string& metaXml);

    FoilRenderers GetFoilPartObjects() const;
    void ApplyFoilPartFix(const FoilRenderers& foil);
    static const char* GetSingleSidedFoilShaderName();
    static const char* GetDoubleSidedFoilShaderName();

private:
    static constexpr const char* SHELL = "Shell";
    static constexpr const char* COLOUR_CHANGE_SURFACES = "ColourChangeSurfaces";
    static constexpr const char* DECORATION_SURFACES = "DecorationSurfaces";

    struct DetailPlacement;

    void PopulateCommonParts(const std::string& partId, const std::string& variantId);
    std::vector<DetailPlacement> TakeMarkers(Transform& container, bool isTransparent);
    static void CombineCommonPartsMeshes(Transform& container, const std::vector<DetailPlacement>& details,
                                         const std::string& key);
    void CollectRenderers();
    void SetMaterials(const BrickGeometryAsset* asset, bool isFoil);
    void SetShellMaterial(MekLib::SurfaceDescription surface, Texture* normalMap, bool isFoil);
    void SetColourChangeMaterial(int index, MekLib::SurfaceDescription surface, Texture* normalMap);
    void ApplyCommonPartsMaterial(Transform& container, MekLib::SurfaceDescription surface);
    std::string MaterialTag(std::string_view suffix) const;
    std::vector<Transform*> SkeletonNodes() const;
    void ResetDecorationSurfaces();
    bool ApplyPrint(const MekLib::DecorationDescription& decoration, Texture* texture, const MekLib::Identifier& brief);
    static void ReportInconsistency(const std::string& message);
    /// Says whether building may go on.
    static bool ReportBadDecoration(const std::string& message);

    /// The standard details are the large-format ones.
    bool _brindoElement = false;
};

} // namespace QudaPlatform
