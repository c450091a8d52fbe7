/*
 * Exercises the screenshot exporter without taking pictures: how it names folders and files, when
 * it runs, how a broken run ends, how a session is zipped, and how a requested instructions file
 * and the timing lines are written. Settings and Exporter build a controller whose output goes
 * below Base, so the expected paths are spelled out from there. ArchiveSession, ShouldSaveZemora
 * and Instance are static, which lets some tests work with no controller at all. One test expects
 * Base not to exist yet, so no test may depend on files from another.
 */
#include <gmock/gmock.h>

#include "content/product/SubModelInfo.h"
#include "engine/storage/Files.h"
#include "engine/storage/Folders.h"
#include "engine/storage/Zip.h"
#include "support/engine/Frames.h"
#include "support/instructions/InstructionFiles.h"
#include "timeline/data/TimelineStep.h"
#include "tools/exporter/ScreenshotController.h"
#include "tools/exporter/ScreenshotTimer.h"

using namespace Engine;
using namespace QudaPlatform;
using testing::ContainsRegex;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::UnorderedElementsAre;

namespace fs = std::filesystem;

namespace {

fs::path Base() { return Folders::Data() / "runs"; }

// An empty SKU is a legal argument here: it makes settings that the exporter refuses to run.
std::shared_ptr<ScreenshotControllerParameters> Settings(std::string sku = "900777") {
    auto parameters = std::make_shared<ScreenshotControllerParameters>();
    parameters->SKU = std::move(sku);
    parameters->SetSessionId("session-1");
    return parameters;
}

// The default argument is evaluated at each call, so exporters made without arguments do not share
// one parameters object.
Ref<ScreenshotController> Exporter(std::shared_ptr<ScreenshotControllerParameters> parameters = Settings()) {
    return Make<ScreenshotController>(std::move(parameters), Base());
}

// Compares the path text only, so neither path has to exist. Both are normalised first:
// "/r/a/../../x" against "/r/a" becomes "/x", whose relative form "../../x" starts with ".." and
// counts as outside. An empty result means that no relative path can be formed. The folder itself
// gives "." and counts as inside.
bool IsInside(const fs::path& path, const fs::path& folder) {
    const fs::path relative = path.lexically_normal().lexically_relative(folder.lexically_normal());
    return !relative.empty() && *relative.begin() != "..";
}

std::vector<std::string> NamesIn(const fs::path& archive) {
    std::vector<std::string> names;
    for (const Zip::Entry& entry : Zip::Read(archive)) names.push_back(entry.Name);
    return names;
}

TEST(ScreenshotController, NamesFromTheModelCannotLeaveTheRunFolder) {
    struct Case {
        std::string Name;
        std::string Safe;
    };
    // Both kinds of slash turn into "_", while dots within a longer name stay, so "../../../etc"
    // with its three slashes becomes ".._.._.._etc". A name that is nothing but "." or ".." would
    // still steer the path, so there each dot is replaced as well. An empty name stays empty.
    for (const auto& [name, safe] : std::vector<Case>{{"Step 4", "Step 4"},
                                                      {"60242300-00c5-4a00", "60242300-00c5-4a00"},
                                                      {"..", "__"},
                                                      {".", "_"},
                                                      {"a/b", "a_b"},
                                                      {"..\\..\\up", ".._.._up"},
                                                      {"../../../etc", ".._.._.._etc"},
                                                      {"/absolute", "_absolute"},
                                                      {"", ""}}) {
        const Ref<ScreenshotController> exporter = Exporter();
        // The same name fills both folder levels, so each of them is tried with every case.
        exporter->SetVxId(name, name);
        const fs::path product = exporter->GetBaseFolder() / "session-1" / "900777";
        EXPECT_TRUE(IsInside(exporter->GetFolder(), product)) << name << ": " << exporter->GetFolder();
        const Ref<MediaStep> film = Make<MediaStep>(name, nullptr);
        const fs::path picture = exporter->GetFilePath(*film, "Eop");
        // A separator left in the film's name would add a folder level and make the parent differ
        // from GetFolder.
        EXPECT_EQ(picture.parent_path(), exporter->GetFolder()) << name;
        EXPECT_EQ(picture.filename(), safe + "_Eop.png");
    }
}

TEST(ScreenshotController, NamesItsFilesBySuffix) {
    const Ref<ScreenshotController> exporter = Exporter();
    exporter->SetVxId("vx-1", "3");
    const Ref<MediaStep> film = Make<MediaStep>("Film 2", nullptr);
    const fs::path folder = Base() / "Screenshoter" / "session-1" / "900777" / "vx-1" / "3";
    EXPECT_EQ(exporter->GetFolder(), folder);
    // "Clear" is written as "_nobg" and "Step" adds nothing; another suffix is appended as it is
    // after an underscore.
    EXPECT_EQ(exporter->GetFilePath(*film, "Clear"), folder / "Film 2_nobg.png") << "a media step by its name";
    EXPECT_EQ(exporter->GetFilePath(*film, "Step"), folder / "Film 2.png");
    EXPECT_EQ(exporter->GetFilePath(*film, "sprite_Eop"), folder / "Film 2_sprite_Eop.png");
    EXPECT_EQ(exporter->GetStepScreenshotFilePath(*film, true), folder / "Film 2_nobg.png");
    // The flag passed below is still true, yet without an id the suffix changes from "_nobg" to
    // "_SubBuild".
    film->CoreTimelineStep->Id.clear();
    EXPECT_EQ(exporter->GetStepScreenshotFilePath(*film, true), folder / "Film 2_SubBuild.png")
        << "a step without an id";
    // No picture was written, so the folder comes from the calls above: a caller can save to a
    // returned path without creating its folder.
    EXPECT_TRUE(Files::DirectoryExists(folder));
    // The result begins at the SKU folder, and the backslashes are kept.
    EXPECT_EQ(exporter->GetRelativePath("C:\\runs\\900777\\vx-1\\a.png"), "900777\\vx-1\\a.png");
}

TEST(ScreenshotController, RunsOnlySettingsThatNameAProductAndAreNotDone) {
    auto parameters = Settings();
    // The test and the exporter hold the same parameters object, so SetProcessed further down is
    // seen by ShouldRun.
    const Ref<ScreenshotController> exporter = Exporter(parameters);
    EXPECT_TRUE(exporter->ShouldRun());
    EXPECT_FALSE(exporter->IsRunning());
    // ShouldRun only judges the settings; it is OnStart that makes IsRunning true.
    exporter->OnStart();
    EXPECT_TRUE(exporter->IsRunning());
    parameters->SetProcessed(true);
    EXPECT_FALSE(exporter->ShouldRun());
    EXPECT_FALSE(Exporter(Settings(""))->ShouldRun());
}

TEST(ScreenshotController, ARunThatBreaksOffEndsAndLeavesItsSettingsToRunAgain) {
    auto parameters = Settings();
    std::vector<std::string> lines;
    parameters->LogAdbCommand = [&](const std::string& line) { lines.push_back(line); };
    bool processedCalled = false;
    parameters->OnProcessed = [&](ScreenshotControllerParameters&, const std::string&) { processedCalled = true; };
    const Ref<ScreenshotController> exporter = Exporter(parameters);
    exporter->OnStart();

    Testing::LogCapture log;
    std::vector<bool> completions;
    // A context without a step view: the run cannot even begin its set-up.
    exporter->ProcessScreenshots({}, [&](bool finished) { completions.push_back(finished); });
    // Gives the run a few frames to fail and to report back before the results are checked.
    Testing::RunFrames(3);

    // Exactly one entry: the callback must come once, with false, and not again in later frames.
    EXPECT_THAT(completions, ElementsAre(false)) << "the experience is told, so that it leaves";
    EXPECT_FALSE(exporter->IsRunning());
    // ShouldRun refuses processed settings, so this flag has to stay false for the same settings
    // to be run again.
    EXPECT_FALSE(parameters->Processed);
    EXPECT_FALSE(processedCalled);
    // Current is static; a timer left there would outlive the run it measured.
    EXPECT_EQ(ScreenshotTimer::Current, nullptr);
    EXPECT_THAT(log.Errors(), ElementsAre(testing::HasSubstr("The screenshot process failed")));
    EXPECT_THAT(lines, testing::Contains("Starting screenshot process"));
}

TEST(ScreenshotController, AnArchiveReplacesTheOneThatAnEarlierModelOfTheSessionLeft) {
    const fs::path session = Base() / "session-1";
    Files::WriteText(session / "900777" / "vx-1" / "1" / "a.png", "first model");
    ScreenshotController::ArchiveSession(Base(), "session-1", "900777");
    // Entry names start at the SKU folder and use forward slashes.
    EXPECT_THAT(NamesIn(session / "900777.zip"), ElementsAre("900777/vx-1/1/a.png"));

    Files::WriteText(session / "900777" / "vx-2" / "1" / "b.png", "second model");
    // The archive takes shape under this name beside the session folder and ends up inside it, so
    // a file already lying here must not get in the way.
    Files::WriteText(Base() / "session-1.zip", "left over by a run that broke off");
    ScreenshotController::ArchiveSession(Base(), "session-1", "900777");
    // The second archive holds the pictures of both models, because it is built anew from the
    // whole SKU folder. The order of entries is not part of the contract.
    EXPECT_THAT(NamesIn(session / "900777.zip"), UnorderedElementsAre("900777/vx-1/1/a.png", "900777/vx-2/1/b.png"))
        << "neither the earlier archive nor the left-over one is packed";
    EXPECT_FALSE(Files::Exists(Base() / "session-1.zip"));
}

TEST(ScreenshotController, AnArchiveThatCannotBeWrittenFails) {
    Files::WriteText(Base() / "session-1" / "900777" / "a.png", "picture");
    // Writing a file below "session-1.zip" makes a folder of that name, and a folder cannot be
    // overwritten by the archive.
    Files::WriteText(Base() / "session-1.zip" / "in the way", "");
    EXPECT_THROW(ScreenshotController::ArchiveSession(Base(), "session-1", "900777"), IOException);
    // The failure must not leave a partial archive at the final place, where it would pass for a
    // finished one.
    EXPECT_FALSE(Files::Exists(Base() / "session-1" / "900777.zip"));
}

TEST(ScreenshotController, SavesTheInstructionsOnlyWhenAskedAndForARunningExporter) {
    const std::string text = Testing::FileWithSteps({9, 0}, "<Steps/>");
    // A request for one file: it stands until an exporter has written the instructions, and is
    // then cleared.
    ScreenshotController::ShouldSaveZemora = true;
    SubModelInfo::InstructionsObserver("vx/1", "2", text);
    EXPECT_TRUE(ScreenshotController::ShouldSaveZemora) << "no exporter: nothing written, the request stands";
    EXPECT_FALSE(Files::DirectoryExists(Base()));

    const Ref<ScreenshotController> exporter = Exporter();
    // The observer finds the exporter through Instance, which is set by hand here; OnStart is not
    // called.
    ScreenshotController::Instance = exporter;
    SubModelInfo::InstructionsObserver("vx/1", "2", text);
    EXPECT_FALSE(ScreenshotController::ShouldSaveZemora);
    // The slash in "vx/1" is replaced in the folder name and in the file name alike.
    const fs::path file = Base() / "Screenshoter" / "session-1" / "900777" / "vx_1" / "2" / "vx_1.zemora";
    EXPECT_EQ(Files::TryReadText(file), text);

    SubModelInfo::InstructionsObserver("vx-2", "1", text);
    EXPECT_FALSE(Files::Exists(exporter->GetFolder() / "vx-2.zemora")) << "only the file that was asked for";
}

TEST(ScreenshotTimer, LogsEachStepAndTheWholeRun) {
    std::vector<std::string> lines;
    ScreenshotTimer timer([&](const std::string& line) { lines.push_back(line); });
    timer.Start();
    timer.BeginStep("s-1");
    timer.EndStep();
    timer.BeginStep("Bag_2");
    timer.EndStep();
    timer.EndTotal();
    // Two ended steps and the total give three lines; Start and BeginStep write none. The check is
    // fatal because the lines are indexed next.
    ASSERT_EQ(lines.size(), 3u);
    // The times vary from run to run, so the patterns pin the layout and accept any digits.
    EXPECT_THAT(lines[0], ContainsRegex(R"(^\[TIMING\] step=s-1 elapsed_ms=[0-9]+ cumulative_ms=[0-9]+$)"));
    EXPECT_THAT(lines[1], ContainsRegex(R"(^\[TIMING\] step=Bag_2 )"));
    EXPECT_THAT(lines[2], ContainsRegex(R"(^\[TIMING\] total elapsed_ms=[0-9]+ steps=2 memory_mb=[0-9]+$)"));
}

} // namespace
