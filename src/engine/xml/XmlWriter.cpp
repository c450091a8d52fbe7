/*
 * Builds the document as a pugixml tree and appends it to the caller's byte stream when the root
 * element closes. `Open` is the cursor: starting an element moves it to the new child, ending one
 * moves it back to the parent, and attributes and texts go to the element where it stands. The
 * declaration bypasses the tree and goes straight to the stream.
 */
#include "engine/xml/XmlWriter.h"

#include <pugixml.hpp>

#include "engine/core/Collections.h"
#include "engine/core/Exception.h"

namespace Engine {

struct XmlWriter::State final : pugi::xml_writer {
    Bytes& Stream;
    pugi::xml_document Document;
    pugi::xml_node Open;

    // Keeps a reference, so the stream must outlive the writer.
    explicit State(Bytes& stream) : Stream(stream) {}

    void write(const void* data, std::size_t size) override {
        Append(Stream, ByteView(static_cast<const std::uint8_t*>(data), size));
    }
    pugi::xml_node& RequireOpen() {
        if (!Open) throw InvalidOperationException("No XML element is open.");
        return Open;
    }
};

XmlWriter::XmlWriter(Bytes& stream) : _state(std::make_unique<State>(stream)) {}

XmlWriter::XmlWriter(XmlWriter&&) noexcept = default;

XmlWriter::~XmlWriter() = default;

void XmlWriter::WriteStartDocument() {
    if (_state->Document.first_child()) throw InvalidOperationException("The XML declaration must come first.");
    Append(_state->Stream, AsBytes("<?xml version=\"1.0\" encoding=\"utf-8\" standalone=\"no\"?>\n"));
}

void XmlWriter::WriteStartElement(const std::string& name) {
    // After the root has ended, the tree still has a child but nothing is open, so a second root
    // throws.
    pugi::xml_node parent = _state->Document.first_child() ? _state->RequireOpen() : _state->Document.root();
    _state->Open = parent.append_child(name.c_str());
}

void XmlWriter::WriteAttribute(const std::string& name, const std::string& value) {
    _state->RequireOpen().append_attribute(name.c_str()).set_value(value.c_str());
}

void XmlWriter::WriteText(const std::string& text) {
    _state->RequireOpen().append_child(pugi::node_pcdata).set_value(text.c_str());
}

void XmlWriter::WriteEndElement() {
    _state->Open = _state->RequireOpen().parent();
    if (_state->Open != _state->Document) return;
    _state->Open = {};
    // pugixml must not add a declaration of its own, since `WriteStartDocument` is what writes
    // one.
    _state->Document.save(*_state, "\t", pugi::format_indent | pugi::format_no_declaration, pugi::encoding_utf8);
}

} // namespace Engine
