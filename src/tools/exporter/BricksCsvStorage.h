#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace QudaPlatform {

/// The names of bricks by design id, as the export tools name them in text.
class BricksCsvStorage {
public:
    struct Row {
        std::string DesignId;
        std::string Name;
    };

    /// Loads the table at once.
    BricksCsvStorage() { LoadBrickCsv(); }

    /// The empty text for an id that the table does not know.
    std::string GetBrickNameFromId(const std::string& designId) const;
    /// Reads the table from its resource; without the resource the table is empty.
    void LoadBrickCsv();
    /// A line per brick after a header: the design id, a field that is passed over, the name.
    static std::vector<Row> ParseBrickCsv(std::string_view text);

    const std::optional<std::vector<Row>>& Rows() const { return _rows; }

private:
    static constexpr auto RESOURCE = "AI/brick_names_list_en";

    std::optional<std::vector<Row>> _rows;
};

} // namespace QudaPlatform
