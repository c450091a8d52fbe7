#pragma once

#include "samples/parts/Pose.h"

#include <pugixml.hpp>

namespace QudaPlatform::Samples {

/// An element of an XML document that is being written, whose attributes chain.
class XmlTag {
public:
    explicit XmlTag(pugi::xml_node node) : _node(node) {}

    XmlTag Add(const char* name) { return XmlTag(_node.append_child(name)); }
    XmlTag Set(const char* name, std::string_view text);
    XmlTag Set(const char* name, int number) { return Set(name, std::to_string(number)); }
    /// Lengths are written to a ten-thousandth, which hides the noise of the arithmetic behind them.
    XmlTag Set(const char* name, float number) { return SetList(name, {number}); }
    XmlTag Set(const char* name, Vector3 vector) { return SetList(name, {vector.x, vector.y, vector.z}); }
    XmlTag SetList(const char* name, std::initializer_list<float> numbers);
    /// As "position" and "rotation".
    XmlTag SetPose(const Pose& pose);
    XmlTag SetText(const std::string& text);

private:
    pugi::xml_node _node;
};

/// The text of a document whose root `fill` has filled.
std::string WriteXml(const char* root, const std::function<void(XmlTag)>& fill);

} // namespace QudaPlatform::Samples
