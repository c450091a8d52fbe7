/*
 * Tests the settings of an export run, which come from option words or from JSON files in a
 * folder. Words are applied from left to right onto a set of parameters, so a later word can
 * change what an earlier one set. Files are loaded together or by name, marked as processed and
 * saved back in place. Other tests fix which fields tell two runs apart and how a session id is
 * made and kept.
 */
#include <gmock/gmock.h>

#include "engine/json/JsonValue.h"
#include "engine/storage/Files.h"
#include "support/engine/Frames.h"
#include "tools/exporter/ScreenshotControllerParameters.h"

using namespace Engine;
using namespace QudaPlatform;
using testing::HasSubstr;
using testing::SizeIs;

namespace {

using Parameters = ScreenshotControllerParameters;

// Takes the parameters by value, so the words change a copy and the caller's set stays as it was.
Parameters WithWords(const std::string& words, Parameters parameters = {}) {
    parameters.LoadAdditionalParameters(words);
    return parameters;
}

TEST(ExporterParameters, OptionWordsSetPresetsAndLaterWordsAdjustThem) {
    // Case and surplus spaces do not matter. The preset switches on a group of flags, and the
    // following word adds the bags to them.
    const Parameters audio = WithWords("  ExportForAudio   INCLUDEBAGS ");
    EXPECT_TRUE(audio.ExportStepJsonData && audio.IncludeEop && audio.IncludeStepsWithClearBackground &&
                audio.IncludeOutline && audio.UseStepIdNaming && audio.IncludeStepsWithBackground &&
                audio.IncludeSubBuilds && audio.IncludeEoah);
    EXPECT_TRUE(audio.IncludeBags);
    EXPECT_FALSE(audio.Archive);

    // This preset also clears flags that it does not use, so the two words before it have no
    // effect.
    const Parameters zemora = WithWords("includeeop includeoutline exportwithzemora");
    EXPECT_TRUE(zemora.ExportZemora && zemora.Archive && zemora.UseStepIdNaming);
    EXPECT_FALSE(zemora.IncludeEop || zemora.IncludeOutline || zemora.IncludeStepsWithBackground);

    // The word flips the flag instead of setting it: two uses cancel out, and one use after the
    // audio preset switches off what the preset had switched on.
    EXPECT_FALSE(WithWords("usestepidnaming usestepidnaming").UseStepIdNaming);
    EXPECT_FALSE(WithWords("exportforaudio usestepidnaming").UseStepIdNaming);
    EXPECT_TRUE(WithWords("excludestepsscreenshots").ExcludeStepsWithBackground);

    // Words with "=" carry a value. The first two values are stored in lower case, the step filter
    // keeps its case, and an unknown word is ignored.
    const Parameters ids = WithWords("VXID=Model-7A Revision=R2 FilterStep=Step-Ab3 nonsense");
    EXPECT_EQ(ids.Vxid, "model-7a");
    EXPECT_EQ(ids.Revision, "r2");
    EXPECT_EQ(ids.FilterStepId, "Step-Ab3");

    const Parameters untouched = WithWords("   ");
    EXPECT_TRUE(untouched.IsSame(Parameters{}));
}

TEST(ExporterParameters, SameRunsIgnoreTheFilterCapturesAndWhatWasDone) {
    Parameters one = WithWords("exportforaudio");
    one.SKU = "900555";
    Parameters other = one;
    other.FilterStepId = "Step-1";
    other.CaptureVexelUI = true;
    other.Processed = true;
    // The audio preset had set this flag, so the two sets really differ here and still count as
    // the same run.
    other.IncludeStepsWithBackground = false;
    EXPECT_TRUE(one.IsSame(other));
    other.OverrideExplosionMask = ExplosionMask::NoArrows;
    EXPECT_FALSE(one.IsSame(other));
    // Starts again from an equal copy, so that the revision is the one difference.
    other = one;
    other.Revision = "";
    EXPECT_FALSE(one.IsSame(other)) << "an empty revision is not an absent one";
}

// The first call builds the id from the product and the current time and keeps it. Later calls
// return the same text, although the clock has moved on.
TEST(ExporterParameters, TheSessionIsMadeOnceFromTheProductAndTheTime) {
    Parameters parameters;
    parameters.SKU = "900555";
    const std::string session = parameters.SessionId();
    EXPECT_THAT(session, testing::MatchesRegex("900555_[0-9]{4}-[0-9]{2}-[0-9]{2}T[0-9]{2}-[0-9]{2}-[0-9]{2}"));
    EXPECT_EQ(parameters.SessionId(), session);
    EXPECT_THAT(parameters.GetOutputString(), HasSubstr("\nSessionId: " + session + "\n"));
    // An absent value is still printed, as its name with nothing behind it.
    EXPECT_THAT(parameters.GetOutputString(), HasSubstr("\nVxid: \n"));
    EXPECT_TRUE(parameters.GetOutputString().starts_with("LogAdbCommand: \nOnProcessed: \nSKU: 900555\n"));
}

// Puts one good file, one broken JSON file and one text file into the folder. Loading must return
// the good one, log the broken one and not count the text file.
TEST(ExporterParameters, AreReadFromTheirFolderAndSavedBackProcessed) {
    const auto folder = Parameters::FolderPath();
    Files::WriteText(folder / "audio.json",
                     R"({"SKU": "900555", "Vxid": "tower-1", "OverrideExplosionMask": 2, "IncludeEop": true})");
    Files::WriteText(folder / "broken.json", "{\"SKU\": ");
    Files::WriteText(folder / "notes.txt", "not settings");
    Testing::LogCapture log;

    std::vector<Parameters> all = Parameters::LoadAll();
    ASSERT_THAT(all, SizeIs(1));
    EXPECT_TRUE(log.Has("broken.json holds no exporter settings"));
    Parameters& audio = all[0];
    EXPECT_EQ(audio.Vxid, "tower-1");
    // The file stores the mask as a number, and 2 stands for NoArrows in both directions.
    EXPECT_EQ(audio.OverrideExplosionMask, ExplosionMask::NoArrows);
    audio.SetProcessed(true);
    // Writes back to the file that the settings were read from.
    audio.Save();

    const JsonValue stored = JsonValue::Parse(Files::ReadText(folder / "audio.json"));
    EXPECT_EQ(stored["Processed"], true);
    // Absent texts are stored as null here, whereas a step record leaves them out.
    EXPECT_TRUE(stored["LogAdbCommand"].IsNull());
    EXPECT_TRUE(stored["Revision"].IsNull());
    EXPECT_EQ(stored["OverrideExplosionMask"], 2);
    // The session id and the callback belong to the running export and are not stored.
    EXPECT_FALSE(stored.Contains("SessionId") || stored.Contains("OnProcessed"));
    EXPECT_TRUE(Parameters::LoadScreenshotParameters("audio")->Processed);

    // A missing file gives an empty result and a log line, not an exception.
    EXPECT_FALSE(Parameters::LoadScreenshotParameters("missing"));
    EXPECT_TRUE(log.Has("File at " + (folder / "missing.json").string() + " does not exist"));

    // These settings were not read from a file, so saving them writes nothing. The folder still
    // holds the three files made above.
    Parameters unsaved;
    unsaved.Save();
    EXPECT_THAT(Files::ListFiles(folder), SizeIs(3));
}

} // namespace
