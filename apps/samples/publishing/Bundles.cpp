/*
 * Works out which bundles a model needs and hands back a table from path to a function that makes
 * the bytes. `BundlesOf` walks the bricks once and settles paths and manifest entries; encoding
 * waits until a function in the table is called. Parts go through `TreeOf`, which builds the node
 * tree, and `WritePrimitive`, which describes bounds and connections. The manifest's function
 * reads the listed bundles back through the content source to take their checksums.
 */
#include "samples/publishing/Bundles.h"

#include "engine/core/Collections.h"
#include "engine/json/JsonValue.h"
#include "engine/text/Encoding.h"
#include "engine/text/Strings.h"
#include "samples/model/InstructionsWriter.h"
#include "samples/model/XmlTag.h"

namespace QudaPlatform::Samples {
namespace {

// The library's numbers for the points of a grid of studs or sockets, and for the two sides of a connection.
constexpr int KNOB_POINT = 0;
constexpr int ANTI_KNOB_POINT = 15;
constexpr int BLANK_POINT = 29;
constexpr int RECEPTOR = 22;
constexpr int CONNECTOR = 23;

// The reference points into the parent's vector, so it holds only until another child is appended
// to the same parent.
BundleNode& ChildOf(BundleNode& parent, const std::string& name) {
    const auto child = std::ranges::find(parent.Children, name, &BundleNode::Name);
    return child != parent.Children.end() ? *child : parent.Children.emplace_back(BundleNode{name});
}

/// The bones hang in a chain, and come first in the tree so that their places in its pre-order are known.
void AddSkeleton(BundleNode& root, const PartShape& shape, BundleMesh& skin) {
    // The root is node 0, Rig 1 and Skeleton 2, so Bone_0 is node 3 and Bone_4 is node 7.
    constexpr int FIRST_BONE = 3;
    BundleNode* parent = &ChildOf(ChildOf(root, "Rig"), "Skeleton");
    for (int bone = 0; bone < Count(shape.Bones); ++bone) {
        parent = &ChildOf(*parent, fmt::format("Bone_{}", bone));
        // A node's position is relative to its parent: bones at x = 1, 3 and 6 get offsets of 1, 2
        // and 3.
        parent->Position = shape.Bones[bone] - (bone == 0 ? Vector3() : shape.Bones[bone - 1]);
        skin.Bones.push_back(FIRST_BONE + bone);
    }
}

BundleNode TreeOf(const PartShape& shape, std::string name) {
    BundleNode root{std::move(name)};
    BundleMesh shell = shape.Shell;
    // This has to come before every other child of the root, or `FIRST_BONE` would point at the
    // wrong node.
    if (!shape.Bones.empty()) AddSkeleton(root, shape, shell);
    ChildOf(root, "Shell").Mesh = std::move(shell);
    for (const auto& [container, stem, position] : shape.Details) {
        std::vector<BundleNode>& markers = ChildOf(root, container).Children;
        // The number is the container's count before the push, whatever the stem: stems A, A and B
        // in one container give A_0, A_1 and B_2.
        markers.push_back({fmt::format("{}_{}", stem, markers.size()), position});
    }
    for (int i = 0; i < Count(shape.ColourSurfaces); ++i) {
        ChildOf(ChildOf(root, "ColourChangeSurfaces"), fmt::format("Exp_ColorChange_{}", i + 1)).Mesh =
            shape.ColourSurfaces[i];
    }
    for (const PrintSurface& surface : shape.PrintSurfaces)
        ChildOf(ChildOf(root, "DecorationSurfaces"), surface.Name).Mesh = surface.Mesh;
    // Mirrors the whole tree at once, so a node added after this line would stay in the unmirrored
    // frame.
    MirrorInX(root);
    return root;
}

XmlTag Placed(XmlTag tag, Vector3 position) {
    return tag.Set("angle", 0)
        .Set("ax", 0)
        .Set("ay", 1)
        .Set("az", 0)
        .Set("tx", position.x)
        .Set("ty", position.y)
        .Set("tz", position.z);
}

/// One grid, at half the stud pitch, through all the joints that are studs or sockets.
void WriteGrid(XmlTag connectivity, const std::vector<Joint>& joints, int type, int pointType) {
    constexpr float PITCH = STUD_PITCH / 2;
    // Only joints of bone 0 count, as `WritePrimitive` puts the grid of a flexible part under that
    // bone.
    const auto isStud = [](const Joint& joint) { return joint.Kind == JointKind::Stud && joint.Bone == 0; };
    const auto points = Map(Filter(joints, isStud), [](const Joint& joint) { return joint.Place.Position; });
    if (points.empty()) return;

    Bounds area = Bounds::FromPoints(points);
    // The margin keeps a lone joint from giving a grid of size zero. Height gets none, as the grid
    // is flat.
    area.Expand({STUD_PITCH, 0, STUD_PITCH});
    const Vector2Int size = Vector2Int::Round(area.Size().XZ() / PITCH);
    // `size` counts steps between points, so each row has one point more: a size of 2 by 2 needs 9
    // points.
    std::vector<std::string> grid((size.x + 1) * (size.y + 1), fmt::format("{}:4", BLANK_POINT));
    for (const Vector3& point : points) {
        // Counted from the corner that is also written as the field's position. In that 2 by 2
        // grid, cell (1, 1) lands at index 1 * 3 + 1 = 4.
        const Vector2Int cell = Vector2Int::Round((point - area.Min()).XZ() / PITCH);
        grid[cell.y * (size.x + 1) + cell.x] = fmt::format("{}:4", pointType);
    }
    XmlTag field = connectivity.Add("Custom2DField").Set("type", type).Set("width", size.x).Set("height", size.y);
    Placed(field, area.Min()).SetText(Strings::Join(grid, ","));
}

void WritePrimitive(XmlTag root, const PartShape& shape) {
    const Vector3 min = shape.Extent.Min();
    const Vector3 max = shape.Extent.Max();
    XmlTag box = root.Add("Bounding").Add("AABB");
    box.Set("minX", min.x)
        .Set("minY", min.y)
        .Set("minZ", min.z)
        .Set("maxX", max.x)
        .Set("maxY", max.y)
        .Set("maxZ", max.z);
    XmlTag collision = root.Add("Collision");
    for (const Bounds& solid : shape.Solids) {
        Placed(collision.Add("Box").Set("sX", solid.Extents.x).Set("sY", solid.Extents.y).Set("sZ", solid.Extents.z),
               solid.Center);
    }
    XmlTag owner = shape.Bones.empty() ? root : Placed(root.Add("Flex").Add("Bone").Set("boneId", 0), {});
    XmlTag connectivity = owner.Add("Connectivity");
    WriteGrid(connectivity, shape.Seats, CONNECTOR, KNOB_POINT);
    WriteGrid(connectivity, shape.Feet, RECEPTOR, ANTI_KNOB_POINT);
}

Bytes PartBundle(const PartShape& shape) {
    const std::string id = std::to_string(shape.Id);
    const JsonValue info = JsonValue::Object({{"Name", shape.Name},
                                              {"ElementLength", shape.Length > 0 ? std::to_string(shape.Length) : ""},
                                              {"IsFoil", shape.IsFoil ? "true" : "false"}});
    BundleContents bundle{.Objects = {TreeOf(shape, id)},
                          .Texts = {{id, WriteXml("TAVOPrimitive", [&](XmlTag root) { WritePrimitive(root, shape); })},
                                    {"partinfo.json", info.ToString()}}};
    if (shape.IsRibbed) bundle.Textures = {{"shell", RibNormals(), true}};
    return bundle.Encode();
}

Bytes DecorationBundle(Print print) {
    return BundleContents{.Textures = {{std::to_string(DecorationIdOf(print)), PictureOf(print)}}}.Encode();
}

Bytes StickerSheetBundle(const Model& model, const std::string& sheetId) {
    BundleContents bundle;
    // Keyed by pointer, so stickers that share a shape add one cut-out between them.
    OrderedSet<const PartShape*> dieCuts;
    OrderedMap<std::string, Print> pictures;
    for (const int sticker : model.Stickers()) {
        const PartShape* shape = model.Bricks[sticker].Parts().front().Shape;
        // All stickers go on flat faces, so the shape that they take there is the one that they are cut in.
        bundle.Objects.push_back(TreeOf(*shape, model.Id(Model::IdKind::Brick, sticker)));
        dieCuts.insert(shape);
        pictures[StickerNameOf(model, sticker)] = *model.Bricks[sticker].Item.Picture;
    }
    for (const PartShape* shape : dieCuts) bundle.Objects.push_back(TreeOf(*shape, std::to_string(shape->Id)));
    for (const auto& [name, print] : pictures) bundle.Textures.push_back({name, PictureOf(print)});
    const auto listRotations = [&](XmlTag root) {
        // Numbers run from 1 over the distinct names, not the stickers: five stickers with three
        // names give 1, 2 and 3.
        for (int number = 1; number <= Count(pictures); ++number)
            root.Add("rotation").Set("sheet", sheetId).Set("sticker", number).SetText("0");
    };
    bundle.Texts = {{"rotations.xml", WriteXml("rotations", listRotations)}};
    return bundle.Encode();
}

struct ManifestEntry {
    std::string List;
    std::string Id;
    std::string Revision;
    std::string Path;
};

JsonValue ManifestOf(const std::vector<ManifestEntry>& entries, ContentSource& content) {
    std::map<std::string, std::vector<JsonValue>> lists{{"Bricks", {}}, {"Decorations", {}}, {"StickerSheets", {}}};
    for (const ManifestEntry& entry : entries) {
        // Hashes what the source serves at this moment, so a replaced bundle changes the checksum.
        // SHA-256 gives 64 hex digits, of which the first 32 are kept.
        const std::string checksum =
            Strings::ToLower(ToHex(Sha256::Of(Require(content.Read(entry.Path))))).substr(0, 32);
        const JsonValue platform = JsonValue::Object({{"Name", "android"}, {"Checksum", checksum}});
        lists[entry.List].push_back(
            JsonValue::Object({{"Id", entry.Id}, {"Revision", entry.Revision}, {"Platform", platform}}));
    }
    JsonValue manifest = JsonValue::Object();
    for (auto& [name, list] : lists) manifest.Set(name, JsonValue::Array(std::move(list)));
    return manifest;
}

} // namespace

FileMakers BundlesOf(std::shared_ptr<const Model> model, const Paths::Edition& edition) {
    FileMakers files;
    std::vector<ManifestEntry> entries;
    const auto add = [&](const char* list, std::string_view kind, std::string id, std::string revision,
                         std::function<Bytes()> make) {
        const std::string path = Paths::Bundle(kind, id, revision);
        // A path that is already there refuses the second maker, so forty bricks of one shape
        // yield one file and one manifest entry.
        if (files.emplace(path, [make](ContentSource&) { return make(); }).second)
            entries.push_back({list, id, revision, path});
    };
    const std::string revision(PART_REVISION);

    for (const PlacedBrick& brick : model->Bricks) {
        if (brick.StuckTo) {
            const std::string id = fmt::format("{}_{}_{}", edition.Product, edition.Id, STICKER_SHEET);
            // The sheet depends on the edition as well as on the part revision: "4" and "2" would
            // give "4_2". Every later sticker of the model comes to the same path and adds
            // nothing.
            add("StickerSheets", Paths::STICKER_SHEETS, id, edition.Revision + "_" + revision,
                [model, id] { return StickerSheetBundle(*model, id); });
            continue;
        }
        for (const DesignPart& part : brick.Parts()) {
            // Follows the chain of variants to its end, each shape with a bundle of its own. The
            // functions keep bare pointers, so the shapes must live as long as the table.
            for (const PartShape* shape = part.Shape; shape; shape = shape->Variant) {
                add("Bricks", Paths::PARTS, std::to_string(shape->Id), revision,
                    [shape] { return PartBundle(*shape); });
            }
        }
        if (const std::optional<Print> print = brick.Item.Picture) {
            add("Decorations", Paths::DECORATIONS, std::to_string(DecorationIdOf(*print)), revision,
                [print] { return DecorationBundle(*print); });
        }
    }
    // Takes a copy of the entries, which must be complete by now: what is added later would not be
    // listed.
    files[Paths::Manifest(edition)] = [entries](ContentSource& content) {
        return ToBytes(ManifestOf(entries, content).ToIndentedString());
    };
    return files;
}

} // namespace QudaPlatform::Samples
