#pragma once

#include <filesystem>
#include <string_view>

#include "engine/bundles/Bundle.h"
#include "engine/text/Bytes.h"
#include "engine/xml/Xml.h"
#include "engine/xml/XmlWriter.h"

namespace QudaPlatform {

using namespace Engine;

/// Throws for malformed XML.
inline XmlDocument GetXmlDocument(std::string_view text) { return XmlDocument::Parse(text); }

/// A stream in memory is its bytes. No name or path that is joined to the data folder can lead out of it.
namespace Utils {

/// The stream must outlive the writer.
XmlWriter CreateXmlWriter(Bytes& stream, bool writeStartDocument = false);
inline Bytes GenerateStreamFromString(std::string_view text) { return ToBytes(text); }
void WriteMemoryStreamToFile(ByteView stream, const std::filesystem::path& path);
/// Into "Resources" of the data folder, with ".xml" added to the name.
void WriteXmlToFile(ByteView stream, std::string_view fileName);
/// These two read from "OfflineFiles" of the data folder.
Bytes LoadFileBytes(std::string_view path);
Ref<Bundle> CreateFileSystemBundle(std::string_view path);
Ref<Bundle> CreateResourceBundle(std::string_view path);

/// Marks for a profiler. None is attached, so they cost nothing.
inline void ProfilerStartSample(std::string_view /*name*/) {}
inline void ProfilerEndSample() {}

} // namespace Utils
} // namespace QudaPlatform
