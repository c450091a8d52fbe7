#pragma once

#include "engine/xml/Xml.h"

#include <optional>
#include <string_view>

namespace Engine {

/// The two readings behind `XmlDocument::Parse` one at a time, so that their results can be compared.
struct XmlReaders {
    /// The library's reading, which `Parse` falls back on; throws `XmlException` as `Parse` does.
    static XmlDocument Library(std::string_view text);
    /// The document's own reading, or nothing where it hands the text over to the library.
    static std::optional<XmlDocument> Own(std::string_view text);
};

} // namespace Engine
