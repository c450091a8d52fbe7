/*
 * Exercises storage mostly through round trips: tests write preferences, files and archives, in
 * places cut or damage them, and read them back. Preferences are saved by Flush or at the end of a
 * frame, and Reload then shows what reached the disk. Paths and names from outside are checked for
 * staying in their folder, and resources, settings and string tables for what a lookup by path
 * finds.
 */
#include <gmock/gmock.h>

#include "engine/storage/Files.h"
#include "engine/storage/Folders.h"
#include "engine/storage/Preferences.h"
#include "engine/storage/Resources.h"
#include "engine/storage/Settings.h"
#include "engine/storage/StringTables.h"
#include "engine/storage/Zip.h"
#include "support/engine/Frames.h"
#include "support/engine/Processes.h"

namespace Engine {
namespace {

using namespace Testing;
using testing::ElementsAre;

// Takes the first file of the folder, so preferences must have been saved before; with no file
// there, at throws.
Files::Path PreferencesFile() { return Files::ListFiles(Folders::Persistent()).at(0); }

TEST(Preferences, ChangesOutliveTheRunOnceTheFrameEnds) {
    // The line break and the byte that is not valid UTF-8 must both come back from the file
    // unchanged.
    Preferences::SetString("kept", "line\nbreak \xFF");
    Preferences::SetString("gone", "x");
    Preferences::Flush();
    // The value is on disk by now, so the deletion has to be saved as well. The end of the frame
    // does that without a Flush.
    Preferences::DeleteKey("gone");
    Preferences::SetString("empty", "");
    RunFrames();
    Preferences::Reload();
    EXPECT_THAT(Preferences::Keys(), ElementsAre("empty", "kept"));
    EXPECT_EQ(Preferences::GetString("kept"), "line\nbreak \xFF");
}

TEST(Preferences, AFlushThatWasCutShortCostsOnlyItself) {
    for (const int step : {1, 2}) {
        Preferences::SetInt("step", step);
        Preferences::Flush();
    }
    // Losing three bytes at the end spoils only the last flush, so the value falls back to 1. The
    // 3 written afterwards must be readable in spite of the torn end before it.
    std::filesystem::resize_file(PreferencesFile(), Files::Size(PreferencesFile()) - 3);
    Preferences::Reload();
    EXPECT_EQ(Preferences::GetInt("step"), 1);
    Preferences::SetInt("step", 3);
    Preferences::Flush();
    Preferences::Reload();
    EXPECT_EQ(Preferences::GetInt("step"), 3);
}

TEST(Preferences, SurviveTheWriterBeingKilled) {
    // The letter follows from the step, such as b for step 27, as 27 % 26 = 1. Step and record are
    // saved by one Flush, so a save that went only halfway shows as a mismatch.
    const auto recordOf = [](int step) { return std::string(60'000, static_cast<char>('a' + step % 26)); };
    int reached = 0;
    for (int steps = 5; steps < 15; ++steps) {
        RepeatUntilKilled(steps, [&](int) {
            const int step = Preferences::GetInt("step") + 1;
            Preferences::SetInt("step", step);
            Preferences::SetString("record", recordOf(step));
            Preferences::Flush();
        });
        Preferences::Reload();
        // A lower bound, as the writer may save more steps than asked before it is killed.
        EXPECT_GE(Preferences::GetInt("step"), reached + steps);
        reached = Preferences::GetInt("step");
        // Compared outside the macro's own operands, so a failure does not print the 60,000
        // characters.
        EXPECT_TRUE(Preferences::GetString("record") == recordOf(reached));
    }
    // At least 5 + 6 + ... + 14 = 95 records of 60,000 bytes were saved, some 5.7 million bytes,
    // so old records must have been dropped from the file.
    EXPECT_LT(Files::Size(Folders::Persistent() / "preferences.jsonl"), 2'000'000u);
}

TEST(Files, PathsFromOutsideStayInsideTheirFolder) {
    // With the x added, /a/bb becomes /a/bbx, which begins with the letters of /a/b but lies
    // beside it; comparing bare prefixes would let it in.
    for (const char* path : {"../b", "c/../../b", "/a/bb", "/etc/passwd"})
        EXPECT_FALSE(Files::ResolveInside("/a/b", std::string(path) + "x")) << path;
    EXPECT_EQ(Files::ResolveInside("/a/b/", "c/../d"), "/a/b/d");
    EXPECT_EQ(Files::ResolveInside("/a/b", "/a/b/c"), "/a/b/c");

    // The file has to exist, or the refusals below could pass merely because nothing is there.
    ASSERT_TRUE(Files::Exists(AssetPath("settings.json")));
    EXPECT_EQ(Resources::LoadText("../settings"), std::nullopt);
    EXPECT_EQ(Resources::LoadText(AssetPath("settings.json").string()), std::nullopt);
    EXPECT_THAT(Resources::ListFiles(".."), ElementsAre());
}

TEST(Files, ANameFromOutsideStaysOneNameInItsFolder) {
    // Both kinds of slash become underscores. Dots stay in a longer name, but a name that is just
    // one or two dots is replaced, as it would mean a folder.
    const std::pair<const char*, const char*> cases[] = {{"Workshop", "Workshop"},
                                                         {"v1.2", "v1.2"},
                                                         {".", "_"},
                                                         {"..", "__"},
                                                         {"a/b", "a_b"},
                                                         {"a\\b", "a_b"},
                                                         {"../up", ".._up"},
                                                         {"/up", "_up"},
                                                         {"..\\..\\up", ".._.._up"},
                                                         {"", ""}};
    for (const auto& [name, safe] : cases) {
        EXPECT_EQ(Files::SafeName(name), safe) << name;
        // A plain name is one that stays as it is.
        EXPECT_EQ(Files::IsPlainName(name), name[0] != '\0' && std::string_view(name) == safe) << name;
    }
    // The system would end the name at a zero byte, as "a" here, which may be another file of the folder.
    EXPECT_EQ(Files::SafeName(std::string_view("a\0b", 3)), "a_b");
    // The length of 3 is needed, since a view made from the literal alone would end at the zero
    // byte.
    EXPECT_FALSE(Files::IsPlainName(std::string_view("a\0b", 3)));
}

TEST(Files, AFailedReplacementLeavesNothingBehind) {
    // This makes taken a folder, which a file of that name cannot replace. The listing below would
    // also show a leftover temporary file.
    Files::WriteText(Folders::Data() / "taken/file", "x");
    EXPECT_THROW(Files::WriteText(Folders::Data() / "taken", "y"), IOException);
    EXPECT_THAT(Files::ListFilesRecursively(Folders::Data()), ElementsAre(Folders::Data() / "taken/file"));
    EXPECT_THROW(Files::ReadText(Folders::Data() / "missing"), FileNotFoundException);
}

TEST(Zip, AFolderIsPackedWithItsSubFoldersAndReadsBackByteForByte) {
    const Files::Path run = Folders::Data() / "run";
    Bytes picture(300'000);
    // The pattern repeats after 251 bytes, so it compresses well and the archive ends up smaller
    // than the picture alone.
    for (std::size_t index = 0; index < picture.size(); ++index) picture[index] = std::uint8_t(index * 7 % 251);
    Files::WriteBytes(run / "steps/step-01.png", picture);
    Files::WriteText(run / "record.json", R"({"step":1})");
    Files::WriteText(run / "bags/bag 2/é.txt", "");
    Files::CreateDirectory(run / "empty");
    // The archive may lie in the folder that it packs, and is then left out of it.
    Zip::CreateFromDirectory(run, run / "run.zip");
    // Now the first archive lies in the folder. Three entries below mean that neither it nor the
    // empty folder got one.
    Zip::CreateFromDirectory(run, run / "run.zip");

    const auto entries = Zip::Read(run / "run.zip");
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].Name, "bags/bag 2/é.txt");
    EXPECT_TRUE(entries[0].Content.empty());
    EXPECT_EQ(entries[1].Name, "record.json");
    EXPECT_EQ(AsText(entries[1].Content), R"({"step":1})");
    EXPECT_EQ(entries[2].Name, "steps/step-01.png");
    EXPECT_EQ(entries[2].Content, picture);
    EXPECT_LT(Files::Size(run / "run.zip"), picture.size());

    Zip::CreateFromDirectory(run / "empty", Folders::Data() / "nothing.zip");
    EXPECT_TRUE(Zip::Read(Folders::Data() / "nothing.zip").empty());
}

TEST(Folders, TheDesktopAndTheStreamingFolderCanBeWritten) {
    for (const Files::Path& folder : {Folders::Desktop(), Folders::Streaming()}) {
        Files::WriteText(folder / "ScreenshotParameters/run.json", "{}");
        EXPECT_EQ(Files::ReadText(folder / "ScreenshotParameters/run.json"), "{}") << folder;
    }
    EXPECT_NE(Folders::Desktop(), Folders::Data());
}

TEST(Zip, DamagedOrMissingArchivesFailAsInputErrors) {
    const Files::Path folder = Folders::Data() / "packed";
    Files::WriteText(folder / "a.txt", std::string(5000, 'a'));
    Zip::CreateFromDirectory(folder, Folders::Data() / "a.zip");
    Bytes archive = Files::ReadBytes(Folders::Data() / "a.zip");
    // XOR with a value other than zero is certain to change the byte.
    archive[archive.size() / 3] ^= 0x5A;
    Files::WriteBytes(Folders::Data() / "damaged.zip", archive);

    EXPECT_THROW(Zip::Read(Folders::Data() / "damaged.zip"), IOException);
    EXPECT_THROW(Zip::Read(Folders::Data() / "missing.zip"), IOException);
    EXPECT_THROW(Zip::CreateFromDirectory(Folders::Data() / "missing", Folders::Data() / "b.zip"), IOException);
    EXPECT_FALSE(Files::Exists(Folders::Data() / "b.zip"));
}

TEST(Resources, EveryShippedFileLoadsByItsListedPath) {
    const std::vector<std::string> paths = Resources::ListFiles("");
    // With an empty list the loop below would check nothing and pass.
    ASSERT_FALSE(paths.empty());
    for (const std::string& path : paths) EXPECT_TRUE(Resources::LoadBytes(path)) << path;
    EXPECT_EQ(Resources::LoadText(paths.front() + "-missing"), std::nullopt);
}

struct Badge : Object {};
struct Banner : Object {};

const Resource<Badge> GOLD("Awards/Gold", Make<Badge>);
const Resource<Badge> SILVER("Awards/Lesser/Silver", Make<Badge>);
// Shares its first letters with Awards but lies in another folder, so LoadAll must leave it out.
const Resource<Badge> ELSEWHERE("AwardsOld/Tin", Make<Badge>);

TEST(Resources, MadeObjectsAreSharedUntilNobodyUsesThem) {
    const Ref<Badge> gold = GOLD.Load();
    // A handle does not keep the object alive, a Ref does. Silver still outlasts the frame and
    // goes only after ReleaseUnused; it can then be loaded again.
    const Handle<Badge> silver = SILVER.Load();
    RunFrames();
    EXPECT_THAT(Resources::LoadAll<Badge>("Awards"), ElementsAre(gold.Get(), silver.Get()));
    EXPECT_FALSE(Resources::Load<Banner>("Awards/Gold"));

    Resources::ReleaseUnused();
    RunFrames();
    EXPECT_FALSE(silver);
    EXPECT_THAT(Resources::Loaded<Badge>(), ElementsAre(gold.Get()));
    EXPECT_THAT(Resources::LoadedPaths(TypeOf<Badge>()), ElementsAre("Awards/Gold"));
    EXPECT_TRUE(SILVER.Load());
    EXPECT_EQ(GOLD.Load().Get(), gold.Get());
}

TEST(Settings, OverridesMergeObjectsAndReplaceTheRest) {
    Settings::Override(JsonValue::Parse(R"({"test": {"origin": "a", "ids": [1, 2]}})"));
    // The array is replaced as a whole, not joined to 1 and 2, while origin beside it stays.
    Settings::Set("test.ids", JsonValue::Array({3}));
    EXPECT_EQ(Settings::GetString("test.origin"), "a");
    EXPECT_THAT(Settings::GetStrings("test.ids"), ElementsAre("3"));
    // A path that goes on below a string finds nothing, so the fallback is returned.
    EXPECT_EQ(Settings::GetString("test.origin.deeper", "none"), "none");
}

TEST(StringTables, MergeTheFilesOfALocale) {
    // Nested keys are joined with slashes, so Open within Menu is found as Menu/Open, just like
    // Steps/Next, which is written flat.
    Files::WriteText(Folders::Data() / "Platform/de/menu.json", R"({"Menu": {"Open": "Öffnen", "Blank": ""}})");
    Files::WriteText(Folders::Data() / "Platform/de/steps.json", R"({"Steps/Next": "Weiter"})");
    Files::WriteText(Folders::Data() / "Extra/de-AT/menu.json", "{}");
    StringTables tables(Folders::Data());
    EXPECT_THAT(tables.Locales(), ElementsAre("de", "de-AT"));
    EXPECT_THAT(tables.FallbacksOf("de-AT"), ElementsAre("de"));
    EXPECT_EQ(tables.Find("Platform", "de", "Menu/Open"), "Öffnen");
    EXPECT_EQ(tables.Find("Platform", "de", "Steps/Next"), "Weiter");
    EXPECT_EQ(tables.Find("Platform", "de", "Menu/Blank"), "");
    // Find looks in the given locale only; it does not go on to de, although FallbacksOf names it.
    EXPECT_EQ(tables.Find("Platform", "de-AT", "Menu/Open"), std::nullopt);
}

} // namespace
} // namespace Engine
