/*
 * Reads three independent sections into the LoadMap: configurations with their builds, bags, and
 * brick group systems. Each entry point walks the elements of its section and leaves the parsing
 * of one element to a helper above. Features of the context decide whether build categories and
 * group ids are read.
 */
#include "instructions/reader/Sections.h"

namespace Tavo::MekLib::Internal::Loader {

using namespace GenericParser;

namespace {

Build ReadBuild(const ReadContext& context, XmlElement node) {
    Build build{.UUID = ReadString(node, "uuid"), .Name = ReadString(node, "name")};
    build.Bricks = context.ReadBrickRefs(node);
    if (context.Has(Feature::BUILD_CATEGORIES)) {
        build.MainCategory = ReadString(node, "mainCategory");
        build.SubCategory = ReadString(node, "subCategory");
    }
    // Builds nest to any depth; each one is complete, with its own nested builds, before it joins
    // its parent.
    for (const XmlElement nested : node.Children("Build")) build.NestedBuilds.push_back(ReadBuild(context, nested));
    return build;
}

void ReadBag(const ReadContext& context, XmlElement node, Bag::BagCategory category) {
    const OptionalText name = category == Bag::BagCategory::loose ? std::nullopt : ReadString(node, "name");
    // The right side of an assignment is evaluated first, so the bricks are read before the bag is
    // added. The reference from AddBag is used at once, before another bag can move it.
    context.Loaded.AddBag(ReadString(node, "uuid"), category, name).Bricks = context.ReadBrickRefs(node);
}

BrickGroupSystem ReadBrickGroupSystem(const ReadContext& context, XmlElement systemNode) {
    BrickGroupSystem system;
    system.Name = ReadString(systemNode, "name");
    for (const XmlElement node : systemNode.Children("Group")) {
        BrickGroup& group = system.Groups.emplace_back();
        group.Name = ReadString(node, "name");
        group.Behaviors = ReadBehaviors(node);
        if (context.Has(Feature::UUID_REFERENCES)) group.PersistentId = ReadString(node, "uuid");
        group.Bricks = context.ReadBrickList(node);
    }
    return system;
}

} // namespace

void ReadConfigurations(const ReadContext& context, XmlElement root) {
    for (const XmlElement node : root.Child("Configurations").Children("Configuration")) {
        const auto type = ParseEnum<ConfigType>(node.Attribute("type").value_or(""));
        // Stays valid through the inner loop, as ReadBuild adds no configuration; the next
        // AddConfiguration may move it.
        Configuration& configuration = context.Loaded.AddConfiguration(type);
        for (const XmlElement build : node.Children("Build")) configuration.Builds.push_back(ReadBuild(context, build));
    }
}

void ReadBags(const ReadContext& context, XmlElement root) {
    using enum Bag::BagCategory;
    const XmlElement bags = root.Child("Bags");
    // The order within each loop matters, as AddBag numbers these bags by their position among
    // their own kind.
    for (const XmlElement node : bags.Children("NumberedBag")) ReadBag(context, node, numbered);
    for (const XmlElement node : bags.Children("ColorSortedBag")) ReadBag(context, node, colorSorted);
    for (const XmlElement node : bags.Children("ExcludedBag")) ReadBag(context, node, excluded);
    if (const XmlElement node = bags.Child("LooseBag")) ReadBag(context, node, loose);
}

void ReadGroupSystems(const ReadContext& context, XmlElement root) {
    for (const XmlElement node : root.Child("GroupSystems").Children("BrickGroupSystem"))
        context.Loaded.BrickGroupSystems.push_back(ReadBrickGroupSystem(context, node));
}

} // namespace Tavo::MekLib::Internal::Loader
