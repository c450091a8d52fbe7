/*
 * Builds oversized but well-formed variants of a product's recipe and instructions, each paired
 * with the route it is to replace. Every builder starts from the product's real files, read
 * through the content source, and throws when these lack what it needs. The instructions are
 * edited as text, by searching for tags and splicing strings, so the builders rely on how the
 * elements are written: attribute order, spacing and quotes matter. Only the recipe is parsed as
 * JSON and written anew.
 */
#include "samples/service/HostileDocuments.h"

#include "engine/core/Exception.h"
#include "engine/json/JsonValue.h"
#include "engine/text/Strings.h"

#include <array>
#include <vector>

namespace QudaPlatform::Samples::Hostile {

using Engine::AsText;
using Engine::Bytes;
using Engine::JsonValue;

namespace {

// An unknown product ends in an exception here, so callers can go on without a check.
JsonValue RecipeOf(ContentSource& content, const std::string& product) {
    const std::optional<Bytes> recipe = content.Read(Paths::Recipe(product));
    if (!recipe) throw Engine::ArgumentException("No product " + product);
    return JsonValue::Parse(AsText(*recipe));
}

/// How far the copy of this number stands from the brick, of so many copies.
std::array<double, 3> OffsetOf(Placement placement, std::size_t copy, std::size_t copies) {
    // Copy 0 stands at 0.0002 and copy 4 at 0.001; the one added keeps the first copy off the
    // brick itself.
    if (placement == Placement::AHairApart) return {0.0002 * static_cast<double>(copy + 1), 0, 0};
    // Two studs apart across, a brick and a bit apart up, the brick itself at a corner of the cube.
    constexpr double ACROSS = 1.6;
    constexpr double UP = 1.28;
    // The smallest cube with room for the copies and the brick: 7 copies need 8 places and a side
    // of 2, while 8 copies need 9 and a side of 3.
    std::size_t side = 1;
    while (side * side * side < copies + 1) ++side;
    // Place 0 is the brick's own, so the copies start at 1. With a side of 3, copy 13 takes place
    // 14: column 2, row 1, layer 1, which gives the offset {3.2, 1.28, 1.6}.
    const std::size_t place = copy + 1;
    const std::size_t column = place % side;
    const std::size_t row = place / side % side;
    const std::size_t layer = place / (side * side);
    return {ACROSS * static_cast<double>(column), UP * static_cast<double>(layer), ACROSS * static_cast<double>(row)};
}

/// Moves every bone of a brick's text by an offset; each must give its position.
void MoveBones(std::string& brick, const std::array<double, 3>& offset) {
    constexpr std::string_view POSITION = "position=\"";
    std::size_t moved = 0;
    // The replacement happens behind `at`, so that index stays valid even when the new numbers are
    // longer or shorter than the old ones.
    for (std::size_t at = brick.find(POSITION); at != std::string::npos; at = brick.find(POSITION, at + 1)) {
        const std::size_t start = at + POSITION.size();
        const std::size_t end = brick.find('"', start);
        const std::vector<std::string> values = Engine::Strings::Split(brick.substr(start, end - start), ',');
        if (values.size() != 3) throw Engine::ArgumentException("A bone's position is not of three numbers.");
        std::string position;
        // The offset is added to the position that the bone has, so bones of one brick keep their
        // distances from each other.
        for (std::size_t axis = 0; axis < 3; ++axis)
            position += fmt::format("{}{}", axis ? "," : "", std::stod(values[axis]) + offset[axis]);
        brick.replace(start, end - start, position);
        ++moved;
    }
    // Without this the copies would silently stay in the brick's own place, though another
    // placement was asked for.
    if (moved == 0) throw Engine::ArgumentException("The brick has no bone with a position to move.");
}

} // namespace

Document RecipeWithPaths(ContentSource& content, const std::string& product, std::size_t paths,
                         std::string_view origin) {
    JsonValue recipe = RecipeOf(content, product);
    // The list is changed as a vector of its own and put back into the recipe below; `at(0)`
    // throws when the recipe has no sub-model.
    std::vector<JsonValue> instructions = recipe["BuildingInstructions"].Items();
    JsonValue first = instructions.at(0)["Paths"][0];
    // Kept aside because the loop overwrites `ImageUrl`; building on the changed value would pile
    // up one query after another.
    const std::string cover = first["ImageUrl"].AsString();
    JsonValue many = JsonValue::Array();
    for (std::size_t index = 0; index < paths; ++index) {
        // Each cover at an address of its own, which the service answers with the same picture.
        first.Set("Name", fmt::format("Path {}", index + 1));
        first.Set("ImageUrl", fmt::format("{}?path={}", cover, index + 1));
        many.Add(first);
    }
    instructions.at(0).Set("Paths", std::move(many));
    recipe.Set("BuildingInstructions", JsonValue::Array(std::move(instructions)));
    // The question mark keeps the route to the recipe itself:
    // "/api/v1/buildinginstructions/specific" does not contain it. The origin is replaced in the
    // finished text, which covers the new cover addresses too.
    return {.Route = "/api/v1/buildinginstructions?",
            .Body = Engine::Strings::Replace(recipe.ToString(), WRITTEN_ORIGIN, origin)};
}

Document InstructionsWithBricksInOneStep(ContentSource& content, const std::string& product, std::size_t bricks) {
    const std::string url = RecipeOf(content, product)["BuildingInstructions"][0]["Url"].AsString();
    // What follows "/files/" serves twice: as the path to read from the content, and as the route
    // that the altered file answers.
    const std::string path = url.substr(url.find("/files/") + std::string_view("/files/").size());
    const std::optional<Bytes> file = content.Read(path);
    if (!file) throw Engine::ArgumentException("No instructions at " + path);
    const std::string_view text = AsText(*file);
    const std::size_t start = text.find("<In ");
    const std::size_t end = text.find('>', start);
    // The slash before the closing bracket shows that the element has no content. Repeating the
    // opening tag of one that does would leave the document unbalanced. The position is tested
    // first, since `end - 1` needs a real one.
    if (start == std::string_view::npos || end == std::string_view::npos || text[end - 1] != '/')
        throw Engine::ArgumentException("No step of " + product + " brings a brick alone.");
    const std::string_view in = text.substr(start, end + 1 - start);
    std::string body;
    body.reserve(text.size() + in.size() * bricks);
    body += text.substr(0, start);
    // The original element is left out of both the head and the tail, so the count is exact; 0
    // takes the brick out of the step.
    for (std::size_t index = 0; index < bricks; ++index) body += in;
    body += text.substr(end + 1);
    return {.Route = path, .Body = std::move(body)};
}

Document InstructionsWithCopiesInOneStep(ContentSource& content, const std::string& product, std::size_t bricks,
                                         Placement placement) {
    const std::string url = RecipeOf(content, product)["BuildingInstructions"][0]["Url"].AsString();
    const std::string path = url.substr(url.find("/files/") + std::string_view("/files/").size());
    const std::optional<Bytes> file = content.Read(path);
    if (!file) throw Engine::ArgumentException("No instructions at " + path);
    const std::string_view text = AsText(*file);

    constexpr std::string_view REFERENCE = "<In brickRef=\"";
    const std::size_t in = text.find(REFERENCE);
    if (in == std::string_view::npos) throw Engine::ArgumentException("No step of " + product + " brings a brick.");
    const std::size_t idStart = in + REFERENCE.size();
    const std::string_view id = text.substr(idStart, text.find('"', idStart) - idStart);
    const std::size_t inEnd = text.find('>', in) + 1;
    // The bricks that the step brings already, up to its next step or its end.
    const std::size_t step = text.rfind("<Step", in);
    // A tag that is not found gives `npos`, the largest value, so the minimum picks the other one.
    const std::size_t stepEnd = std::min(text.find("<Step", inEnd), text.find("</Step>", inEnd));
    std::size_t brought = 0;
    for (std::size_t at = text.find("<In ", step); at < stepEnd; at = text.find("<In ", at + 1)) ++brought;
    // The count of copies is an unsigned difference, which would wrap to a huge number here. With
    // 10 bricks asked for and 3 brought, 7 copies are made.
    if (brought > bricks) throw Engine::ArgumentException("The step brings more than that already.");

    const std::size_t brickStart = text.find(fmt::format("<Brick uuid=\"{}\"", id));
    if (brickStart == std::string_view::npos) throw Engine::ArgumentException("No brick " + std::string(id));
    const std::size_t brickEnd = text.find("</Brick>", brickStart) + std::string_view("</Brick>").size();
    const std::string_view brick = text.substr(brickStart, brickEnd - brickStart);

    std::string copies;
    std::string references;
    for (std::size_t copy = 0; copy < bricks - brought; ++copy) {
        std::string made(brick);
        // Each id of the brick, its parts and bones ends anew: "f", which of them it is, and the copy's number.
        std::size_t kind = 0;
        for (std::size_t at = made.find("uuid=\""); at != std::string::npos; at = made.find("uuid=\"", at + 1)) {
            const std::size_t end = made.find('"', at + 6);
            // Twelve characters replace twelve, so the length of each id stays and ids need at
            // least that many. The second id in copy 10 ends in "f0010000000a". The three
            // hexadecimal digits hold 4,096 ids per brick before the text grows.
            made.replace(end - 12, 12, fmt::format("f{:03x}{:08x}", kind++, copy));
        }
        // Copies in the very place skip this, so for them the brick needs no bone with a position.
        if (placement != Placement::InPlace) MoveBones(made, OffsetOf(placement, copy, bricks - brought));
        // The first id in the text is the brick's own, already renewed by the loop above, so the
        // reference names the copy and not the original.
        const std::size_t own = made.find("uuid=\"") + 6;
        fmt::format_to(std::back_inserter(references), "<In brickRef=\"{}\" />", made.substr(own, id.size()));
        copies += made;
    }
    std::string body;
    body.reserve(text.size() + copies.size() + references.size());
    // The pieces are joined in file order: the copies right behind their brick, the references
    // right behind the first one in the step. This needs the brick's element to end before the
    // step's reference.
    body += text.substr(0, brickEnd);
    body += copies;
    body += text.substr(brickEnd, inEnd - brickEnd);
    body += references;
    body += text.substr(inEnd);
    return {.Route = path, .Body = std::move(body)};
}

} // namespace QudaPlatform::Samples::Hostile
