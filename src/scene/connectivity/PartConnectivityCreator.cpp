/*
 * Reads the connectivity sections of a primitive description and builds a "Connectivity" object
 * with one child object per connection field. CreateFromXML goes through the sections and hands
 * each element to the reader function for its kind; these use a shared FieldReader to make the
 * object and to place it, then fill in the feature, add a trigger collider and list the field in
 * the Connectivity. An exception anywhere on the way destroys the whole object before it reaches
 * the caller. CreateConnectivityFields finally hangs the finished object under a part.
 */
#include "scene/connectivity/PartConnectivityCreator.h"

#include <cstdint>
#include <limits>

#include "engine/core/Log.h"
#include "engine/core/ScopeExit.h"
#include "engine/text/Format.h"
#include "engine/text/Numbers.h"
#include "engine/text/Strings.h"
#include "scene/ScenePartGeometry.h"
#include "scene/connectivity/AxleField.h"
#include "scene/connectivity/BallField.h"
#include "scene/connectivity/FixedField.h"
#include "scene/connectivity/HingeField.h"
#include "scene/connectivity/PlanarField.h"
#include "scene/connectivity/PrimitiveXml.h"

namespace QudaPlatform {
namespace {

using namespace PrimitiveXml;
constexpr float LU_1 = BrickUtility::LU_1;
constexpr float LU_5 = BrickUtility::LU_5;

// Fields of such a section are given relative to the bone, so Place has to add the bone's
// position.
bool IsInBone(const XmlElement& connectivityNode) { return connectivityNode.Parent().Name() == "Bone"; }

// The lowest bit tells the two sides apart: type 6 is a receptor and type 7 a connector.
FieldKind KindOf(int type) { return (type & 1) != 0 ? FieldKind::connector : FieldKind::receptor; }

/// A type read from the file must index its table.
int CheckedType(int type, int count, std::string_view what, const std::string& designID) {
    // The number is cast to an enum and later used as an index without another check, so it is
    // stopped here. With a count of 43, type 42 passes and 43 throws.
    if (type < 0 || type >= count)
        throw FormatException(Format("{0} type {1} of part {2} is unknown", what, type, designID));
    return type;
}

/// A number of a planar point: one beyond the range of an integer is as bad as one that is no number.
int PointNumber(std::string_view text, const std::string& designID) {
    if (const std::optional<int> number = Numbers::TryParse<int>(text)) return *number;
    throw FormatException(Format("The planar point number '{0}' of part {1} is no integer", text, designID));
}

/// A grid of (width + 1) x (height + 1) points whose every index fits an integer: a negative size would divide by
/// zero columns, and a huge one would overflow the index arithmetic of every query.
Vector2Int CheckedGridSize(int width, int height, const std::string& designID) {
    // Computed in 64 bits because the product can exceed an int: 65535 x 65535 gives 4294967296
    // points. The signs need their own test, since a width and height of -2 would multiply to a
    // harmless-looking 1. A size of 0 x 0 is valid and means a single point.
    const auto points = (static_cast<std::int64_t>(width) + 1) * (static_cast<std::int64_t>(height) + 1);
    if (width < 0 || height < 0 || points > std::numeric_limits<int>::max())
        throw FormatException(Format("The planar grid {0} x {1} of part {2} is out of range", width, height, designID));
    return {width, height};
}

/// One field reader's common steps: the object, its kind, its pose under the connectivity, its layer and trigger.
class FieldReader {
public:
    // One reader serves one "Connectivity" element, whose parent supplies the bone. The
    // connectivity is kept by reference and must outlive the reader.
    FieldReader(Connectivity& connectivity, const XmlElement& connectivityNode, bool isFlex)
        : _connectivity(connectivity), _node(connectivityNode), _isFlex(isFlex) {}

    // Gives a field that is not yet in any list of the connectivity; the calling function adds it
    // once enough has been read.
    template <class Field>
    Field& Make(const XmlElement& element, const std::string& name) {
        // Under the connectivity from the start, so that a read that fails takes it along.
        SceneObject* object = SceneObject::Create(name, _connectivity.GetTransform());
        auto* field = object->AddComponent<Field>();
        field->Connectivity = &_connectivity;
        // Has to come before the layer, which is chosen by kind.
        field->Kind = KindOf(Integer(element, "type"));
        // A negative result means there is no such layer, and the object then keeps the one it
        // has.
        if (const int layer = BrickUtility::LayerOf(ConnectionField::GetLayer(field->Kind)); layer >= 0)
            object->SetLayer(layer);
        return *field;
    }

    /// Under the "Connectivity" object, at the element's pose, and tied to its bone.
    void Place(ConnectionField& field, const XmlElement& element, bool followsBone = true) {
        const Vector3 offset = PrimitiveXml::Position(element);
        const Quaternion rotation = MirroredRotation(element);
        // The field's object hangs under the connectivity, not under the bone, so the bone's
        // position goes into its pose, while the joint settings keep the plain offset. With the
        // bone at y 2 and an offset of 0.5 the field sits at 2.5 and its joint offset stays 0.5.
        // Only the bone's position is added, no rotation.
        Vector3 position = offset;
        if (IsInBone(_node)) {
            Vector3 bone;
            PartConnectivityCreator::GetBonePositionAndRotation(_node, bone);
            position = offset + bone;
        }
        field.GetTransform()->SetLocalPositionAndRotation(position, rotation);
        if (followsBone) PartConnectivityCreator::SetConnectionFieldSettings(_isFlex, _node, field, offset, rotation);
    }

private:
    Connectivity& _connectivity;
    XmlElement _node;
    bool _isFlex;
};

// The template parameter hides the engine's Collider class within this function.
template <class Collider>
Collider& Trigger(ConnectionField& field) {
    auto* collider = field.GetSceneObject()->AddComponent<Collider>();
    collider->IsTrigger = true;
    return *collider;
}

void AddBoxTrigger(ConnectionField& field, Vector3 center, Vector3 size) {
    auto& box = Trigger<BoxCollider>(field);
    box.Center = center;
    box.Size = size;
}

// Reads a grid of points whose text is a list such as "0:4,5:2:1": type, quadrants and optional
// flags, in the order of their index. A field that ends up without points is destroyed and not
// listed.
void ReadPlanar(FieldReader& reader, Connectivity& connectivity, const XmlElement& element,
                const std::string& designID) {
    auto& field = reader.Make<PlanarField>(element, "Custom2DField");
    field.GridSize = CheckedGridSize(Integer(element, "width"), Integer(element, "height"), designID);
    // The box reaches half a spacing beyond the outermost points. A width of 2 means 3 points, so
    // the box is 3 LU_5 wide with its centre at x = -LU_5, covering 0.5 LU_5 down to -2.5 LU_5.
    // The grid runs towards negative x and positive z.
    const Vector3 size{static_cast<float>(field.GridSize.x + 1) * LU_5, 0,
                       static_cast<float>(field.GridSize.y + 1) * LU_5};
    AddBoxTrigger(field, {-(size.x - LU_5) / 2, 0, (size.z - LU_5) / 2}, size);

    // Declared before the guard, which reads it when the function is left, be it by the early
    // return or by an exception.
    bool kept = false;
    const ScopeExit dropUnkept([&] {
        if (!kept) field.GetSceneObject()->DestroyImmediate();
    });
    for (const std::string& entry : Strings::Split(element.InnerText(), ',')) {
        const std::vector<std::string> parts = Strings::Split(entry, ':');
        // An entry with the wrong number of parts is logged and skipped and takes no index, so
        // later points move up by one. A bad number or unknown type, in contrast, throws and ends
        // the whole read.
        if (parts.size() < 2 || parts.size() > 3) {
            Log::Error("Connectivity description has wrong format -> " + designID);
            continue;
        }
        auto point = std::make_unique<PlanarFeature>(&field);
        point->ConnectionType = PlanarFeature::PlanarConnectionType(CheckedType(
            PointNumber(parts[0], designID), PartConnectivityCreator::PLANAR_TYPE_COUNT, "Planar", designID));
        point->Quadrants = PointNumber(parts[1], designID);
        point->FeatureFlags = PlanarFeature::Flags(parts.size() == 3 ? PointNumber(parts[2], designID) : 0);
        // Taken before the point is appended, so it equals the point's position in Connections.
        // PlanarFeature uses it to look up its connection in the field.
        point->Index = static_cast<int>(field.Connections.size());
        // Looks at ConnectionType, which therefore has to be set by now.
        if (point->IsConnectableType()) ++field.ConnectableConnections;
        field.Connections.push_back(std::move(point));
    }
    reader.Place(field, element);
    if (field.Connections.empty()) return;
    // One slot for each point, under the same index, which is why it waits until all points are
    // in.
    field.ConnectedTo.resize(field.Connections.size());
    connectivity.PlanarFields.emplace_back(&field);
    // Set only after the field is listed: from here on the guard must leave the object alone, or
    // the list would refer to a destroyed field.
    kept = true;
}

void ReadAxle(FieldReader& reader, Connectivity& connectivity, const XmlElement& element, const std::string& designID) {
    auto& field = reader.Make<AxleField>(element, "AxleField");
    // The whole number names the axle type, although its lowest bit also gives the kind. Type 5 is
    // a connector and axle type 5, whereas the single-point fields drop that bit.
    const int type = CheckedType(Integer(element, "type"), PartConnectivityCreator::AXLE_TYPE_COUNT, "Axle", designID);
    field.Feature = std::make_unique<AxleFeature>(&field);
    field.Feature->AxleType = AxleFeature::AxelType(type);
    field.GetSceneObject()->Name = "AxleField " + EnumName(field.Feature->AxleType);
    field.Length = Decimal(element, "length");
    field.RequireGrabbing = Flag(element, "requireGrabbing");
    field.StartCapped = Flag(element, "startCapped");
    field.EndCapped = Flag(element, "endCapped");
    field.Grabbing = Flag(element, "grabbing");
    reader.Place(field, element);
    auto& capsule = Trigger<CapsuleCollider>(field);
    // The axle starts at the field's origin and runs along its local y, so the capsule is moved up
    // by half its length: a length of 4 puts the centre at y 2.
    capsule.Center = {0, field.Length / 2, 0};
    capsule.Height = field.Length;
    capsule.Radius = LU_1;
    connectivity.AxleFields.emplace_back(&field);
}

/// Fixed, hinge and ball fields: one point with a type id, named after it and its kind.
template <class Field, class Feature>
Field& ReadSinglePoint(FieldReader& reader, const XmlElement& element, std::string_view kindName) {
    const int type = Integer(element, "type");
    // The name is left empty because it is made of the type id and the kind, which are known only
    // further down.
    auto& field = reader.Make<Field>(element, "");
    field.Feature = std::make_unique<Feature>(&field);
    // Drops the bit that holds the kind, so types 6 and 7 both get id 3 and differ only in being
    // receptor and connector.
    field.Feature->TypeId = type >> 1;
    field.GetSceneObject()->Name = Format("{0} {1}_{2}", kindName, field.Feature->TypeId, EnumName(field.Kind));
    return field;
}

void ReadFixed(FieldReader& reader, Connectivity& connectivity, const XmlElement& element,
               const std::string& designID) {
    auto& field = ReadSinglePoint<FixedField, FixedFeature>(reader, element, "FixedField");
    reader.Place(field, element);
    // One axis or two: no other count names an axis type.
    const int axes = Integer(element, "axes", 1);
    if (axes != 1 && axes != 2) throw FormatException(Format("A fixed field of part {0} has {1} axes", designID, axes));
    // Turns the count into the zero-based enum: one axis is value 0, two axes are value 1. A
    // missing attribute counts as one.
    field.Feature->Axes = FixedFeature::AxisType(axes - 1);
    connectivity.FixedFields.emplace_back(&field);
    AddBoxTrigger(field, Vector3::Zero, {LU_1, 0, LU_1});
}

void ReadHinge(FieldReader& reader, Connectivity& connectivity, const XmlElement& element) {
    auto& field = ReadSinglePoint<HingeField, HingeFeature>(reader, element, "HingeField");
    reader.Place(field, element);
    HingeLimits& limit = field.Feature->Limit;
    // Either limit alone switches the limits on, and the other one then keeps its default.
    if (element.HasAttribute("LimMin")) {
        limit.MinimumLimit = Decimal(element, "LimMin");
        // Without a value of its own the flipped limit follows the normal one: a LimMin of -45
        // alone sets both to -45.
        limit.MinimumLimitFlipped = Decimal(element, "FlipLimMin", limit.MinimumLimit);
        limit.EnableLimits = true;
    }
    if (element.HasAttribute("LimMax")) {
        limit.MaximumLimit = Decimal(element, "LimMax");
        limit.MaximumLimitFlipped = Decimal(element, "FlipLimMax", limit.MaximumLimit);
        limit.EnableLimits = true;
    }
    connectivity.HingeFields.emplace_back(&field);
    AddBoxTrigger(field, Vector3::Zero, {LU_1, 0, LU_1});
}

void ReadBall(FieldReader& reader, Connectivity& connectivity, const XmlElement& element) {
    auto& field = ReadSinglePoint<BallField, BallFeature>(reader, element, "BallField");
    // Passes false so that Place leaves the joint settings alone; the index is set to "no bone"
    // directly below. CreateFromXML reads balls for rigid parts only.
    reader.Place(field, element, false);
    field.FlexJointIndex = -1;
    connectivity.BallFields.emplace_back(&field);
    AddBoxTrigger(field, Vector3::Zero, {LU_5, 0, LU_5});
}

Bounds ReadExtents(const XmlElement& root) {
    const XmlElement box = root.Child("Bounding").Child("AABB");
    if (!box) throw FormatException("The primitive description has no \"Bounding/AABB\"");
    Bounds extents;
    // Mirroring x turns the largest value into the smallest, so the two change places: an x range
    // of -1 to 3 becomes -3 to 1. Negating without the swap would put the minimum above the
    // maximum.
    extents.SetMinMax({-Decimal(box, "maxX"), Decimal(box, "minY"), Decimal(box, "minZ")},
                      {-Decimal(box, "minX"), Decimal(box, "maxY"), Decimal(box, "maxZ")});
    return extents;
}

} // namespace

SceneObject* PartConnectivityCreator::CreateFromXML(const std::string& designID, std::string_view stream) {
    const XmlDocument document = XmlDocument::Parse(stream);
    const XmlElement root = document.Root().Name() == "TAVOPrimitive" ? document.Root() : XmlElement();
    const bool isFlex = static_cast<bool>(root.Child("Flex"));
    // Searched at every depth, since a section may stand inside a "Bone" as well as directly under
    // the root.
    const std::vector<XmlElement> groups = document.Root().Descendants("Connectivity");
    // Comes before the object is made, so there is nothing to clean up. A description without
    // connectivity also gets by without a bounding box, which is read only for a section.
    if (groups.empty()) return nullptr;

    SceneObject* object = SceneObject::Create("Connectivity");
    bool succeeded = false;
    // Destroying the object takes along all fields made so far, as they are its children from the
    // start.
    const ScopeExit cleanUp([&] {
        if (!succeeded) object->DestroyImmediate();
    });
    auto& connectivity = *object->AddComponent<Connectivity>();
    for (const XmlElement& group : groups) {
        connectivity.Extents = ReadExtents(root);
        // Made anew for each section, because each may belong to another bone.
        FieldReader reader(connectivity, group, isFlex);
        for (const XmlElement& element : group.Children("Custom2DField"))
            ReadPlanar(reader, connectivity, element, designID);
        for (const XmlElement& element : group.Children("Axel")) ReadAxle(reader, connectivity, element, designID);
        for (const XmlElement& element : group.Children("Fixed")) ReadFixed(reader, connectivity, element, designID);
        for (const XmlElement& element : group.Children("Hinge")) ReadHinge(reader, connectivity, element);
        if (!isFlex)
            for (const XmlElement& element : group.Children("Ball")) ReadBall(reader, connectivity, element);
    }
    succeeded = true;
    return object;
}

void PartConnectivityCreator::GetBonePositionAndRotation(const XmlElement& collisionAddNode, Vector3& position) {
    // Reads the parent of the element it is given, so that parent has to be the "Bone"; Place
    // checks this with IsInBone first.
    position = PrimitiveXml::Position(collisionAddNode.Parent());
}

void PartConnectivityCreator::SetConnectionFieldSettings(bool isFlex, const XmlElement& connectivityNode,
                                                         ConnectionField& fieldComponent, Vector3 offset,
                                                         Quaternion rotation) {
    // In a rigid part the field gets index -1 for "no bone", and its joint offset and rotation are
    // not touched.
    if (!isFlex) {
        fieldComponent.FlexJointIndex = -1;
        return;
    }
    // The bone's id is an attribute of the element around the "Connectivity". Offset and rotation
    // are those of the field as read, relative to that bone.
    fieldComponent.FlexJointIndex = Integer(connectivityNode.Parent(), "boneId");
    fieldComponent.FlexJointOffset = offset;
    fieldComponent.FlexJointRotation = rotation;
}

Connectivity* ScenePartGeometry::CreateConnectivityFields(const std::string& designId, Transform& partTransform,
                                                          const std::string& metaXml) {
    SceneObject* object = PartConnectivityCreator::CreateFromXML(designId, metaXml);
    if (!object) return nullptr;
    // The object was built without a parent. Once it is under the part its local pose is cleared,
    // so the fields' poses count from the part's own origin.
    object->GetTransform()->SetParent(&partTransform, false);
    object->GetTransform()->ResetLocalPose();
    return object->GetComponent<Connectivity>();
}

} // namespace QudaPlatform
