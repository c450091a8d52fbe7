#pragma once

#include <string>

#include "engine/xml/Xml.h"
#include "scene/connectivity/Connectivity.h"

namespace QudaPlatform {

/// Builds a part's connection fields from the connectivity section of its primitive description.
class PartConnectivityCreator {
public:
    static constexpr int PLANAR_TYPE_COUNT = 43;
    static constexpr int AXLE_TYPE_COUNT = 22;

    /// The "Connectivity" object, or null when the description has no connectivity. `designID` only names the part
    /// in messages. Malformed input throws, and then nothing is left behind.
    static SceneObject* CreateFromXML(const std::string& designID, std::string_view stream);

    /// The position of the "Bone" that holds the "Connectivity" element.
    static void GetBonePositionAndRotation(const XmlElement& collisionAddNode, Vector3& position);
    /// Ties the field to the bone of its "Connectivity" element in a flexible part, or to none.
    static void SetConnectionFieldSettings(bool isFlex, const XmlElement& connectivityNode,
                                           ConnectionField& fieldComponent, Vector3 offset, Quaternion rotation);
};

} // namespace QudaPlatform
