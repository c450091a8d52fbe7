#pragma once

#include <memory>
#include <string>

#include "engine/text/Bytes.h"

namespace Engine {

/// Writes one document, element by element, as UTF-8 indented by tabs. A call out of place throws.
class XmlWriter {
public:
    /// The document is appended to `stream` when its root element ends.
    explicit XmlWriter(Bytes& stream);
    XmlWriter(XmlWriter&&) noexcept;
    ~XmlWriter();

    /// Writes the declaration, at once.
    void WriteStartDocument();
    void WriteStartElement(const std::string& name);
    void WriteAttribute(const std::string& name, const std::string& value);
    void WriteText(const std::string& text);
    void WriteEndElement();

private:
    struct State;
    std::unique_ptr<State> _state;
};

} // namespace Engine
