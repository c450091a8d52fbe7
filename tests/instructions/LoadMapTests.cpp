#include <fmt/format.h>
#include <gmock/gmock.h>

#include "engine/core/Exception.h"
#include "instructions/reader/LoadMap.h"

namespace Tavo::MekLib::Internal {
namespace {

// Keys of the lengths that files use: uuids, short numbers, and texts around eight bytes, where the hash's words end.
std::string KeyOf(int index) {
    switch (index % 4) {
    case 0: return fmt::format("{:08x}-3b1d-4e0a-8c2f-{:012x}", index * 2654435761u, index);
    case 1: return std::to_string(index);
    case 2: return fmt::format("part{:04}", index);
    default: return fmt::format("P{}", index);
    }
}

TEST(KeyTable, FindsEveryKeyThroughGrowthAndRemovals) {
    constexpr int COUNT = 3'000;
    std::vector<int> objects(COUNT);
    KeyTable table;
    for (int index = 0; index < COUNT; ++index) table.Add(KeyOf(index), &objects[index]);

    // Removing entries moves others back in their runs; each must stay where a look-up finds it.
    for (int index = 0; index < COUNT; index += 3) table.Remove(KeyOf(index));
    table.Remove("no such key");
    for (int index = 0; index < COUNT; ++index)
        EXPECT_EQ(table.Find(KeyOf(index)), index % 3 == 0 ? nullptr : &objects[index]) << KeyOf(index);

    // Looked up together, in batches and past their ends, with keys that were never added among them.
    std::vector<std::string> keys;
    for (int index = 0; index < COUNT + 100; ++index) keys.push_back(KeyOf(index));
    const std::vector<std::string_view> views(keys.begin(), keys.end());
    std::vector<void*> found(views.size(), &objects[0]);
    table.FindEach(views, found);
    for (std::size_t index = 0; index < views.size(); ++index)
        ASSERT_EQ(found[index], table.Find(views[index])) << index;
    KeyTable().FindEach(views, found);
    EXPECT_THAT(found, testing::Each(nullptr));

    for (int index = 0; index < COUNT; index += 3) table.Add(KeyOf(index), &objects[index]);
    for (int index = 0; index < COUNT; ++index) ASSERT_EQ(table.At(KeyOf(index)), &objects[index]);
    EXPECT_THROW(table.Add(KeyOf(7), &objects[0]), Engine::ArgumentException);
    EXPECT_THROW(table.At("no such key"), Engine::KeyNotFoundException);
}

TEST(KeyTable, ComparesKeysAsExactTexts) {
    int lower = 0;
    int upper = 0;
    int blank = 0;
    KeyTable table;
    EXPECT_EQ(table.Find("anything"), nullptr);
    table.Add("0f1e2d3c-aaaa-4bbb-8ccc-0123456789ab", &lower);
    table.Add("0F1E2D3C-AAAA-4BBB-8CCC-0123456789AB", &upper);
    table.Add(" ", &blank);
    EXPECT_EQ(table.Find("0f1e2d3c-aaaa-4bbb-8ccc-0123456789ab"), &lower);
    EXPECT_EQ(table.Find("0F1E2D3C-AAAA-4BBB-8CCC-0123456789AB"), &upper);
    EXPECT_EQ(table.Find(" "), &blank);
    EXPECT_EQ(table.Find(""), nullptr);
    EXPECT_EQ(table.Find("0f1e2d3c-aaaa-4bbb-8ccc-0123456789a"), nullptr);
}

} // namespace
} // namespace Tavo::MekLib::Internal
