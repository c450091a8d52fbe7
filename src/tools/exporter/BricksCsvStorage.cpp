/*
 * Reads brick names from a comma-separated text resource and looks them up by design id.
 * LoadBrickCsv replaces the row list with what ParseBrickCsv makes of the text, and
 * GetBrickNameFromId scans those rows from the top, so the first of two rows with one id wins.
 */
#include "tools/exporter/BricksCsvStorage.h"

#include "engine/core/Log.h"
#include "engine/storage/Resources.h"
#include "engine/text/Format.h"
#include "engine/text/Strings.h"

namespace QudaPlatform {

using namespace Engine;

std::string BricksCsvStorage::GetBrickNameFromId(const std::string& designId) const {
    if (!_rows) {
        Log::Error("Bricks CSV is not loaded!");
        return {};
    }
    for (const Row& row : *_rows)
        if (row.DesignId == designId) return row.Name;
    return {};
}

void BricksCsvStorage::LoadBrickCsv() {
    // An empty table is set first, so after a failed load the lookups give empty text instead of
    // the not-loaded error.
    _rows.emplace();
    const std::optional<std::string> text = Resources::LoadText(RESOURCE);
    if (!text) return Log::Error(Format("Failed to load CSV file from Resources/{0}", RESOURCE));
    _rows = ParseBrickCsv(*text);
}

std::vector<BricksCsvStorage::Row> BricksCsvStorage::ParseBrickCsv(std::string_view text) {
    std::vector<Row> rows;
    const std::vector<std::string> lines = Strings::SplitAny(text, "\n\r", Strings::EmptyPieces::Remove);
    for (std::size_t index = 1; index < lines.size(); ++index) {
        const std::vector<std::string> fields = Strings::Split(lines[index], ',');
        if (fields.size() < 3) {
            Log::Warning(Format("Invalid CSV line at index {0}: {1}", index, lines[index]));
            continue;
        }
        rows.push_back({fields[0], fields[2]});
    }
    return rows;
}

} // namespace QudaPlatform
