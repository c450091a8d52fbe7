/*
 * Finds the plastic for a colour in the material library, which is read from the resources at the
 * first request and then kept.
 */
#include "samples/parts/Colours.h"

#include "engine/json/JsonValue.h"
#include "engine/storage/Resources.h"

#include <map>

namespace QudaPlatform::Samples {
namespace {

using namespace Engine;

std::map<int, Plastic> ReadColourTable() {
    const JsonValue library = JsonValue::Parse(Require(Resources::LoadText("TavoMaterials/MaterialLibraryAsset")));
    std::map<int, Plastic> table;
    for (const JsonValue& row : library["materials"].Items()) {
        const JsonValue& tint = row["currentColor"];
        // If an id occurs twice, the later row wins.
        table[row["id"].AsInt()] = {
            {tint["r"].AsFloat(), tint["g"].AsFloat(), tint["b"].AsFloat(), tint["a"].AsFloat()},
            row["shaderMode"].AsString()};
    }
    return table;
}

} // namespace

const Plastic& PlasticOf(Colour colour) {
    static const std::map<int, Plastic> table = ReadColourTable();
    // The colour's number is the material id, and one that the table lacks throws
    // std::out_of_range. The reference stays valid, as the table does not change once read.
    return table.at(colour);
}

} // namespace QudaPlatform::Samples
