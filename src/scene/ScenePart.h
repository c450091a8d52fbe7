#pragma once

#include <span>

#include "engine/physics/Collider.h"
#include "scene/ScenePartGeometry.h"

namespace Tavo::MekLib {
struct Explode;
}

namespace QudaPlatform {

class Colliders;
class CompoundDecorationAsset;
class CompoundEntity;
class SceneBrick;
using SceneBrickSet = OrderedSet<Handle<SceneBrick>>;

/// One part of a scene brick, with a geometry for each shape that it can take. Exactly one of them is current.
class ScenePart final : public Component {
public:
    /// The layers that the collision test may hit, and the margin by which it shrinks the volumes.
    static inline LayerMask AdditionalIgnoreMask = Layers::EVERYTHING;
    static inline float CollisionEpsilon = 0.02f;

    MekLib::Part* PartRef = nullptr;
    /// Those of all its geometries.
    RendererHandles Renderers;
    RendererHandles TransparentRenderers;
    Handle<ScenePartGeometry> CurrentGeometry;
    /// The part as it is built in.
    Handle<ScenePartGeometry> StandardGeometry;
    /// A flexible or variant part as it comes out of the bag.
    Handle<ScenePartGeometry> DefaultGeometry;
    /// An entry without a geometry stands for the part's own design.
    OrderedMap<const MekLib::Explode*, Handle<ScenePartGeometry>> VariantGeometries;
    TransformData OriginalTransformData;
    Handle<QudaPlatform::Colliders> Colliders;

    SceneBrick* Brick() const;
    /// That of the standard geometry; null without one.
    QudaPlatform::Connectivity* Connectivity() const;
    void SetConnectivity(Handle<QudaPlatform::Connectivity> connectivity);

    void Init(MekLib::Part* part, const std::string& partId);
    static BrickGeometryAsset* GetFBXPartAsset(const std::string& partId, const BrickDraft& brickDraft);

    /// Each gives false when a decoration cannot be applied, and throws when the draft lacks the model.
    bool AddStandardGeometry(const BrickDraft& brickDraft, const std::string& partId);
    bool AddDefaultGeometry(const BrickDraft& brickDraft, const std::string& partId);
    bool AddVariantGeometry(const BrickDraft& brickDraft, const CompoundEntity* variantBrickDraft,
                            const MekLib::Explode* explode, const std::string& variantId);
    /// For a part that is made from a ready-made object.
    bool SetupExistingGeometry(const BrickDraft& brickDraft, const std::string& partId, SceneObject& existingGeometry);

    /// Null goes back to the standard geometry; an explosion without a variant changes nothing.
    void UseVariantGeometry(const MekLib::Explode* explode);
    /// The replacement takes the current one's place in the scene. Null means the part's own design.
    void ReplaceCurrentGeometry(ScenePartGeometry* replacement);
    /// Shows the part as it comes out of the bag, or as before. Calls must alternate, since each swaps the poses.
    void ToggleDefaultOrStandardGeometry(bool on);
    void ToggleOriginalTransformation(ScenePartGeometry& geometry);
    void CacheOriginalTransformation() { OriginalTransformData = TransformData::FromTransformLocal(*GetTransform()); }

    /// Both geometries must map the same bones.
    static void CopyBoneTransformations(const ScenePartGeometry& from, ScenePartGeometry& to);
    /// Copies the world pose; for a geometry with a skeleton, that of its first joint.
    static void CopyTransformation(Transform& from, Transform& to);

    /// Whether the part's colliders, with its brick at `brickLocalToWorld`, overlap those of other bricks. The
    /// colliders hit land in `colliders`, `hits` of them; with `earlyOut` the first hit answers at once, and `hits`
    /// stays 0. Surfaces that only touch do not count.
    static bool IsColliding(const ScenePart& part, const Matrix4x4& brickLocalToWorld, std::span<Collider*> colliders,
                            int& hits, const SceneBrickSet* ignoredBricks, bool earlyOut);

    /// `decoDescription` holds the surface's name and the decoration's.
    void SetDecorationsFromAsset(const std::pair<std::string, std::string>& decoDescription,
                                 const CompoundDecorationAsset& decoBrief);

private:
    /// A new geometry under this part, and whether it was set up.
    std::pair<ScenePartGeometry*, bool> AddGeometry(const BrickGeometryAsset* asset, const BrickDraft& brickDraft,
                                                    const std::string& partId, const std::string& variantId = {});
    /// A geometry without renderers, for a piece that never arrived.
    ScenePartGeometry* AddEmptyGeometry(const std::string& partId);
};

} // namespace QudaPlatform
