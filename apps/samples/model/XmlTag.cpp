/*
 * Writes XML through pugixml. The setters return a tag for the same node, so calls chain, and
 * WriteXml owns the document that they fill and turns it into text.
 */
#include "samples/model/XmlTag.h"

#include <sstream>

namespace QudaPlatform::Samples {
namespace {

// With `steps` at 1e4, 0.123456 becomes 1234.56, is rounded to 1235 and is written as 0.1235.
std::string ListOf(std::initializer_list<float> numbers, double steps) {
    std::string text;
    for (const float number : numbers) {
        // Adding zero turns a negative zero into a plain one.
        text += fmt::format("{}{}", text.empty() ? "" : ",", std::round(number * steps) / steps + 0.0);
    }
    return text;
}

} // namespace

XmlTag XmlTag::Set(const char* name, std::string_view text) {
    // A string_view need not end in a null character, which pugixml expects, hence the copy.
    _node.append_attribute(name).set_value(std::string(text).c_str());
    return *this;
}

XmlTag XmlTag::SetList(const char* name, std::initializer_list<float> numbers) {
    return Set(name, ListOf(numbers, 1e4));
}

XmlTag XmlTag::SetPose(const Pose& pose) {
    const Quaternion& turn = pose.Rotation;
    // Turns get finer steps than lengths, as an error in a turn grows with the distance from the
    // pivot.
    return Set("position", pose.Position).Set("rotation", ListOf({turn.x, turn.y, turn.z, turn.w}, 1e6));
}

XmlTag XmlTag::SetText(const std::string& text) {
    _node.text().set(text.c_str());
    return *this;
}

std::string WriteXml(const char* root, const std::function<void(XmlTag)>& fill) {
    // Tags are handles into this document, so `fill` must not keep one after it returns.
    pugi::xml_document document;
    fill(XmlTag(document.append_child(root)));
    std::ostringstream text;
    document.save(text, " ");
    return std::move(text).str();
}

} // namespace QudaPlatform::Samples
