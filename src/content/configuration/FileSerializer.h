#pragma once

#include <filesystem>
#include <optional>

#include "engine/json/Json.h"
#include "engine/storage/Files.h"
#include "engine/text/Encoding.h"
#include "framework/logging/DivavEVELogCategories.h"
#include "framework/logging/TavoLogger.h"

namespace QudaPlatform {

/// Keeps a described record in a file, as compressed JSON.
template <class T>
struct FileSerializer {
    /// Nothing when the file is missing or unreadable.
    static std::optional<T> Load(const std::filesystem::path& filename) {
        if (!Files::Exists(filename)) return std::nullopt;
        try {
            return Json::Deserialize<T>(AsText(DecompressBrotli(Files::ReadBytes(filename))));
        } catch (const Exception& error) {
            TavoLogger::LogDebug(DivavEVELogCategories::FileSerializer, error.Message());
            return std::nullopt;
        }
    }

    static void Save(const std::filesystem::path& filename, const T& data) {
        Files::WriteBytes(filename, CompressBrotli(AsBytes(Json::Serialize(data))));
    }
};

} // namespace QudaPlatform
