/*
 * Runs the exporter on settings that each test writes, then judges the run by what it leaves on
 * disk. Prepare writes the settings, a start with option words begins the run, and Session and
 * RunFolder find the output by listing folders, since the session's name is not known beforehand.
 * The stored Processed flag tells a completed run from one that broke off. Errors that a test
 * means to cause are announced with ExpectError before the call or wait in which they arise.
 */
#include "support/host/Journey.h"

#include "engine/device/ProcessMemory.h"
#include "engine/graphics/ImageCodec.h"
#include "engine/storage/Files.h"
#include "engine/storage/Folders.h"
#include "engine/storage/Zip.h"
#include "engine/text/Strings.h"
#include "instructions/BuildingExperienceFactory.h"
#include "instructions/model/Brick.h"
#include "instructions/model/BuildingExperience.h"
#include "tools/exporter/ScreenshotController.h"

#include <set>

namespace Testing {
namespace {

using namespace Engine;
using testing::HasSubstr;
namespace fs = std::filesystem;

/// A developer's batch export through the host: a settings file, option words, and the files that the run leaves.
struct Export : Journey {
    // SettingsFile builds its paths from this folder, so it is set before a test's body can write
    // settings or start the host.
    Export() { Options.StreamingFolder = Folders::Data() / "shipped"; }

    // "car" gives ScreenshotParameters/car.json below the streaming folder; StartExporter takes
    // the same bare name.
    fs::path SettingsFile(const std::string& name) const {
        return Options.StreamingFolder / "ScreenshotParameters" / (name + ".json");
    }
    // Stores the product and nothing else, so whatever else is found in the file after a run was
    // put there by that run.
    void Prepare(const std::string& name, const std::string& product) {
        Files::WriteText(SettingsFile(name), JsonValue::Object({{"SKU", product}}).ToString());
    }
    JsonValue StoredSettings(const std::string& name) const {
        return JsonValue::Parse(Files::ReadText(SettingsFile(name)));
    }
    // A missing flag counts as not processed: Prepare writes none, so the null check comes before
    // AsBool.
    bool IsProcessed(const std::string& name) const {
        const JsonValue processed = StoredSettings(name)["Processed"];
        return !processed.IsNull() && processed.AsBool();
    }
    /// Where the exporter writes: two folders above the library's data folder, which is in the host's.
    fs::path Base() const { return Options.DataFolder / "Screenshoter"; }
    /// The one session folder that a run has begun, or nothing yet.
    std::optional<fs::path> Session() const {
        std::vector<fs::path> sessions = Files::ListDirectories(Base());
        // A folder can bear the archive's name as well: the test of a run that breaks off makes
        // one here. Counted as a session it would make two, and RunFolder would find none.
        std::erase_if(sessions, [](const fs::path& folder) { return folder.extension() == ".zip"; });
        // No session and several sessions both give nothing: a wait then polls on, while value()
        // in RunFolder throws.
        return sessions.size() == 1 ? std::optional(sessions.front()) : std::nullopt;
    }
    /// The folder of the product's model, with its revision below it.
    fs::path RunFolder(const std::string& product) const {
        // Takes the first entry at both levels, so it expects one model with one revision; at(0)
        // throws if either level is empty.
        const std::vector<fs::path> models = Files::ListDirectories(Session().value() / product);
        return Files::ListDirectories(models.at(0)).at(0);
    }
    // Returns only after the exit has ended, so callers can read the run's files without further
    // waiting.
    void RunToTheEnd(const std::string& name, const std::string& words) {
        Host().StartExporter(name, words);
        Host().WaitFor("OnExperienceStart");
        Host().WaitFor("OnExperienceExitEnd");
        EXPECT_FALSE(Host().IsRunning());
    }
};

Bitmap Decoded(const fs::path& file) {
    const std::optional<Bitmap> bitmap = ImageCodec::Decode(Files::ReadBytes(file));
    // Throws instead of noting a failed expectation, because the callers cannot go on without a
    // bitmap.
    if (!bitmap) throw std::runtime_error("not a picture: " + file.string());
    return *bitmap;
}

std::vector<Color32> Corners(const Bitmap& picture) {
    const int right = picture.Width - 1;
    // Row 0 is the bottom one, so the last row is the top: a height of 100 gives 99.
    const int top = picture.Height - 1;
    return {picture.At(0, 0), picture.At(right, 0), picture.At(0, top), picture.At(right, top)};
}

std::vector<JsonValue> StepRecords(const fs::path& folder) {
    std::vector<JsonValue> records;
    for (const fs::path& file : Files::ListFiles(folder))
        if (file.string().ends_with("_StepJson.json")) records.push_back(JsonValue::Parse(Files::ReadText(file)));
    // The order of the listed files says nothing about the build, and callers compare neighbouring
    // records and read bag numbers in sequence.
    std::ranges::sort(records, {}, [](const JsonValue& record) { return record["AbsoluteIndex"].AsInt(); });
    return records;
}

struct TopRect {
    float X, Y, W, H;
    // Allows one pixel of slack on each side: with X 10 and W 5, an x from 9 to 16 is held. Y is
    // measured from the top.
    bool Holds(float x, float y) const { return x >= X - 1 && x <= X + W + 1 && y >= Y - 1 && y <= Y + H + 1; }
};

TEST_F(Export, PhotographsEveryStepRecordsItArchivesTheRunAndLeaves) {
    Prepare("car", Sku::CAR);
    RunToTheEnd("car", "exportforaudio archive");
    EXPECT_TRUE(IsProcessed("car")) << "the same settings do not run twice";
    EXPECT_TRUE(StoredSettings("car")["IncludeEop"].AsBool()) << "saved as the option words made them";

    const fs::path folder = RunFolder(Sku::CAR);
    const std::vector<JsonValue> records = StepRecords(folder);
    // The loops below would pass without a single record, so the count is asserted first.
    ASSERT_GT(records.size(), 10u);

    // Pictures of every step, with the scene's background and without it, and each unlike the one before.
    std::optional<Bitmap> previous;
    for (const JsonValue& record : records) {
        const std::string id = record["StepId"].AsString();
        ASSERT_EQ(record["ScreenshotFilePath"].AsString(), id + ".png");
        const Bitmap withBackground = Decoded(folder / (id + ".png"));
        const Bitmap clear = Decoded(folder / (id + "_nobg.png"));
        // The corners stand for the background: opaque where it was drawn, fully transparent where
        // it was left out.
        for (const Color32 corner : Corners(withBackground)) EXPECT_EQ(corner.a, 255) << id;
        for (const Color32 corner : Corners(clear)) EXPECT_EQ(corner.a, 0) << id;
        if (previous) EXPECT_NE(withBackground, *previous) << id << " looks like the step before";
        previous = withBackground;
    }

    // The records are those of the model's steps, bricks and parts.
    const auto model = Tavo::MekLib::BuildingExperienceFactory::Create(SampleInstructions(Sku::CAR));
    const Tavo::MekLib::BuildingInstruction& path = *model->BuildingInstructions.at(0);
    // Gathered over the whole path: the checks show that a recorded brick or part belongs to the
    // path, not that it belongs to that very step.
    std::set<std::string> partIds;
    std::set<std::string> designIds;
    for (const Tavo::MekLib::Step* step : path.ChronologicalSteps) {
        for (const Tavo::MekLib::InBrick& placed : step->InBricks) {
            if (!placed.Brick) continue;
            designIds.insert(std::to_string(placed.Brick->Design.Id));
            for (const Tavo::MekLib::Part* part : placed.Brick->Parts) partIds.insert(part->PersistentId);
        }
    }
    // An index outside the path makes at() throw, so as many distinct indexes as there are steps
    // means that no step was left out.
    std::set<int> indexes;
    for (const JsonValue& record : records) {
        const int index = record["ChronologicalIndex"].AsInt();
        indexes.insert(index);
        const Tavo::MekLib::Step& step = *path.ChronologicalSteps.at(index);
        // The recorded name may go on after the step's own. A step without a name gives an empty
        // prefix, which matches anything.
        EXPECT_THAT(record["StepName"].AsString(), testing::StartsWith(step.Name.value_or("")));
        EXPECT_EQ(record["ParentId"].AsString(), step.Parent->PersistentId.value_or(""));
        EXPECT_EQ(record["ParentBuildingInstructionId"].AsString(), path.PersistentId);
        for (const JsonValue& brick : record["Bricks"].Items()) {
            EXPECT_TRUE(designIds.contains(brick["Id"].AsString())) << brick["Id"].AsString();
            for (const JsonValue& part : brick["Parts"].Items())
                EXPECT_TRUE(partIds.contains(part["Id"].AsString())) << part["Id"].AsString();
        }
    }
    EXPECT_EQ(indexes.size(), path.ChronologicalSteps.size()) << "one record for each step of the path";

    // Each drawn pixel of a parts panel picture lies in an entry's rectangle, and each rectangle holds a brick.
    int sprites = 0;
    for (const JsonValue& record : records) {
        if (record["EopScreenshotFilePath"].AsString().empty()) continue;
        const std::string id = record["StepId"].AsString();
        const Bitmap panel = Decoded(folder / (id + "_Eop.png"));
        const JsonValue sheet = JsonValue::Parse(Files::ReadText(folder / (id + "_sprite_Eop.json")));
        // Rectangles are held against pixels one to one, which works only if the sheet states the
        // picture's own size.
        ASSERT_EQ(sheet["textureWidth"].AsInt(), panel.Width);
        ASSERT_EQ(sheet["textureHeight"].AsInt(), panel.Height);
        std::vector<TopRect> rects;
        for (const JsonValue& sprite : sheet["sprites"].Items()) {
            const JsonValue& rect = sprite["screenRect"];
            rects.push_back({rect["x"].AsFloat(), rect["y"].AsFloat(), rect["w"].AsFloat(), rect["h"].AsFloat()});
            EXPECT_GE(sprite["count"].AsInt(), 1);
            EXPECT_FALSE(sprite["brickIds"].Items().empty());
        }
        std::vector<bool> holdsABrick(rects.size());
        for (int y = 0; y < panel.Height; ++y) {
            for (int x = 0; x < panel.Width; ++x) {
                if (panel.At(x, y).a == 0) continue;
                // Bitmap rows count from the bottom and the sheet's rectangles from the top: in a
                // panel 100 high, row 99 becomes 0 and row 0 becomes 99.
                const float fromTop = static_cast<float>(panel.Height - 1 - y);
                bool inside = false;
                // Goes on after a match: where rectangles overlap or their slack meets, the pixel
                // counts for each of them.
                for (std::size_t i = 0; i < rects.size(); ++i)
                    if (rects[i].Holds(static_cast<float>(x), fromTop)) inside = holdsABrick[i] = true;
                ASSERT_TRUE(inside) << id << ": a drawn pixel at " << x << ", " << fromTop << " from the top";
            }
        }
        for (std::size_t i = 0; i < rects.size(); ++i) EXPECT_TRUE(holdsABrick[i]) << id << " entry " << i;
        ++sprites;
    }
    EXPECT_GT(sprites, 5);

    // The archive holds the whole session, in the session's folder, named after the product.
    const fs::path session = Session().value();
    const std::vector<Zip::Entry> archive = Zip::Read(session / (Sku::CAR + ".zip"));
    std::set<std::string> packed;
    for (const Zip::Entry& entry : archive) packed.insert(entry.Name);
    // Entry names start below the session: product, model, revision, then the file. generic_string
    // joins them with forward slashes on every platform.
    const fs::path relative = folder.lexically_relative(session);
    for (const fs::path& file : Files::ListFiles(folder))
        EXPECT_TRUE(packed.contains((relative / file.filename()).generic_string())) << file;
    // Nothing of that name may stay beside the session; the test of a run that breaks off blocks
    // this very path to make the run fail.
    EXPECT_FALSE(Files::Exists(Base() / (session.filename().string() + ".zip")));
}

TEST_F(Export, RecordsBagsStickersAndMountedSubBuildsWithoutPictures) {
    Prepare("records", Sku::LIGHTHOUSE);
    RunToTheEnd("records", "exportstepjsondata");
    std::vector<std::string> bagNumbers;
    int stuck = 0;
    int mounting = 0;
    for (const JsonValue& record : StepRecords(RunFolder(Sku::LIGHTHOUSE))) {
        EXPECT_EQ(record["ScreenshotFilePath"], "") << "made no picture, named none";
        EXPECT_EQ(record["EopScreenshotFilePath"], "");
        // Null on a step that opens no bag. Each number found is kept, so a bag named by two steps
        // would appear twice in the list.
        if (!record["BagNumber"].IsNull()) bagNumbers.push_back(record["BagNumber"].AsString());
        if (!record["ChildSubBuilds"].Items().empty()) ++mounting;
        for (const JsonValue& brick : record["Bricks"].Items())
            for (const JsonValue& part : brick["Parts"].Items())
                if (!part["StickerDescription"]["PartStuckTo"].IsNull()) ++stuck;
    }
    // ElementsAre checks the order too, which rests on StepRecords having sorted the records.
    EXPECT_THAT(bagNumbers, testing::ElementsAre("2", "3", "4", "5", "6", "7", "8", "9", "10"))
        << "each of bags 1 to 9 once, counted from one more";
    EXPECT_GT(stuck, 0) << "the lighthouse's stickers name the part that they are stuck to";
    EXPECT_GT(mounting, 0);
}

TEST_F(Export, AFilterThatMatchesNoStepLeavesTheSubBuildsTheFinishedModelAndTheArchive) {
    Prepare("none", Sku::CAR);
    RunToTheEnd("none", "includestepswithclearbackground includesubbuilds includeeoah archive hidenextbutton "
                        "filterstep=NoSuchStep");
    // A filter that leaves no step still makes a completed run, not a failed one.
    EXPECT_TRUE(IsProcessed("none"));
    std::vector<std::string> names;
    for (const fs::path& file : Files::ListFiles(RunFolder(Sku::CAR))) names.push_back(file.filename().string());
    // Each also holds for an empty list; the two Contains checks after it prove that there are
    // files.
    EXPECT_THAT(names, testing::Each(testing::Not(HasSubstr("_nobg")))) << "no step is left to photograph";
    EXPECT_THAT(names, testing::Contains(testing::EndsWith("_EOAH.png")));
    EXPECT_THAT(names, testing::Contains(testing::Not(HasSubstr("_")))) << "the car's body, by its name";
    EXPECT_TRUE(Files::Exists(Session().value() / (Sku::CAR + ".zip")));
}

TEST_F(Export, CapturesTheRealScreenAsAPhoneDoes) {
    // Set before the run starts, so that its captures are written to the library's folder first
    // and then moved, which the last loop checks.
    QudaPlatform::ScreenshotController::CapturesIntoPersistentFolder = true;
    Prepare("screen", Sku::CAR);
    RunToTheEnd("screen", "capturevexelui includeeop includestepsui");

    const fs::path folder = RunFolder(Sku::CAR);
    int panels = 0;
    int steps = 0;
    for (const fs::path& file : Files::ListFiles(folder)) {
        // Decodes whatever the folder holds, so a file that is no picture would end the test by an
        // exception.
        const Bitmap screen = Decoded(file);
        EXPECT_EQ(screen.Width, static_cast<int>(Host().ScreenSize().X)) << file;
        (file.string().ends_with("_Eop.png") ? panels : steps) += 1;
    }
    EXPECT_GT(panels, 5);
    EXPECT_GT(steps, 10);
    for (const fs::path& left : Files::ListFilesRecursively(Options.DataFolder / "library"))
        EXPECT_NE(left.extension(), ".png") << "a capture's first copy is moved, not left: " << left;
}

TEST_F(Export, PhotographsEachNewBagOnce) {
    Prepare("bags", Sku::LIGHTHOUSE);
    RunToTheEnd("bags", "includebags");
    std::vector<fs::path> bags;
    for (const fs::path& file : Files::ListFiles(RunFolder(Sku::LIGHTHOUSE)))
        if (file.string().ends_with("_Bag.png")) bags.push_back(file);
    EXPECT_EQ(bags.size(), 9u) << "bags 1 to 9, each at the first step that opens it";
    for (const fs::path& bag : bags) EXPECT_EQ(Decoded(bag).Width, static_cast<int>(Host().ScreenSize().X));
}

TEST_F(Export, ARunThatBreaksOffLeavesItsSettingsToRunAgainAndTheExperienceEnds) {
    Prepare("car", Sku::CAR);
    // Started directly, because RunToTheEnd would give no chance to step in during the run.
    Host().StartExporter("car", "includestepswithclearbackground includesubbuilds archive");
    // The sub-builds wait two seconds after the clear pictures; meanwhile something takes the archive's place.
    Host().WaitUntil([&] { return Session().has_value(); }, "the run's folder");
    const fs::path session = *Session();
    // The archive's name derives from the session's, hence the wait for that folder. Writing a
    // file below the name turns it into a folder, where the archive can't be written.
    Files::WriteText(Base() / (session.filename().string() + ".zip") / "in the way", "");
    // Announced before the wait, since the run reaches the archive and fails while the host runs
    // on in it.
    ExpectError("The screenshot process failed");

    Host().WaitFor("OnExperienceExitEnd");
    EXPECT_FALSE(Host().IsRunning());
    EXPECT_FALSE(IsProcessed("car"));
    EXPECT_FALSE(Files::Exists(session / (Sku::CAR + ".zip")));
    EXPECT_FALSE(Files::ListFiles(RunFolder(Sku::CAR)).empty()) << "what was made stays";
}

TEST_F(Export, AnExitDuringARunEndsItQuietlyAndLeavesTheSettingsToRunAgain) {
    Prepare("car", Sku::CAR);
    Host().StartExporter("car", "exportforaudio");
    // The exit has to fall inside the run: one step has been timed by then, and this product has
    // more than ten.
    Host().WaitUntil(
        [&] {
            const auto lines = Host().Events("OnVexelLog");
            return std::ranges::any_of(lines,
                                       [](const BridgeEvent& line) { return line.Text.starts_with("[TIMING] step="); });
        },
        "the first picture");
    Host().Exit();
    EXPECT_FALSE(IsProcessed("car"));
}

TEST_F(Export, StartsNothingForSettingsThatAreMissingOrDone) {
    // A single start with an unknown name reports two errors, so both are announced before it.
    ExpectError("does not exist");
    ExpectError("no exporter settings named");
    EXPECT_THROW(Host().StartExporter("nothing", ""), QudaHostApp::HostError);

    Prepare("done", Sku::CAR);
    JsonValue settings = StoredSettings("done");
    // Marks the settings by hand as a completed run would, which spares the test a whole export.
    settings.Set("Processed", true);
    Files::WriteText(SettingsFile("done"), settings.ToString());
    ExpectError("have been run already");
    EXPECT_THROW(Host().StartExporter("done", "includeeop"), QudaHostApp::HostError);
    EXPECT_FALSE(Host().IsRunning());
    // Checked last, so it covers both refused starts: neither got as far as making the output
    // folder.
    EXPECT_FALSE(Files::DirectoryExists(Base()));
}

} // namespace
} // namespace Testing
