/*
 * Drives a message logger with hand-written frames and checks the files it leaves on disk and the
 * errors it reports. The fixture holds the clock still and opens a session in a folder of fixed
 * name, so that whole file names can be predicted. Tests that need another folder name build a
 * logger of their own, which writes under the same base folder. Results are read back by listing
 * that folder, or the persistent folder above it to catch strays.
 */
#include "co-building/web-socket/MessageLogger.h"
#include "engine/async/Time.h"
#include "engine/storage/Files.h"
#include "engine/storage/Folders.h"
#include "engine/text/DateTime.h"
#include "support/engine/Frames.h"

#include <gmock/gmock.h>

namespace QudaPlatform::CoBuilding {
namespace {

using namespace Engine;
using testing::ElementsAre;
using testing::IsEmpty;

std::vector<std::string> NamesUnder(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    // Paths come back relative to the folder, so expectations hold wherever the persistent folder
    // lies.
    for (const auto& file : Files::ListFilesRecursively(folder)) names.push_back(file.lexically_relative(folder));
    return names;
}

struct MessageLoggerTest : testing::Test {
    MessageLogger Logger;
    const std::filesystem::path Base = Folders::Persistent() / "MessageLogs";

    MessageLoggerTest() {
        // 14:03:09.250 local time, held still so that two frames share a millisecond.
        Time::SetCalendar(std::chrono::system_clock::time_point(std::chrono::milliseconds(1'893'506'589'250)));
        // Takes the place of the folder name otherwise built from the product number and session
        // id.
        Logger.SetFolderName("run");
        Logger.Enable();
        Logger.InitializeSession("s-1", "60101");
    }

    // Matches the logger's file names only because the clock stands still; at 14:03:09.250 it
    // gives "14-03-09-250".
    std::string Stamp() const { return DateTime::Now().ToString("HH-mm-ss-fff"); }
};

TEST_F(MessageLoggerTest, WritesEachFrameIndentedAndNumbersSameMomentNames) {
    Logger.LogReceivedMessage("buildstep", R"({"MessageType":"buildstep","Message":{"StepId":"s","Receive":null}})");
    Logger.LogReceivedMessage("buildstep", R"({"MessageType":"buildstep"})");
    Logger.LogSentMessage("completestep", R"({"action":"completestep","data":{}})");
    // ElementsAre checks order too: "." sorts before "_", and "Received" before "Sent".
    EXPECT_THAT(NamesUnder(Base), ElementsAre("run/" + Stamp() + "-Received-buildstep.json",
                                              "run/" + Stamp() + "-Received-buildstep_1.json",
                                              "run/" + Stamp() + "-Sent-completestep.json"));
    const std::string first = Files::ReadText(Base / "run" / (Stamp() + "-Received-buildstep.json"));
    EXPECT_THAT(first, testing::HasSubstr("\n  \"Message\": {\n    \"StepId\": \"s\",\n    \"Receive\": null"));
}

TEST_F(MessageLoggerTest, LeavesOutBlacklistedTypesButNotFailedResponses) {
    Logger.AddBlacklist("keepalive");
    Logger.AddBlacklist("responsemessage");
    Logger.LogSentMessage("keepalive", R"({"action":"keepalive","data":{}})");
    Logger.LogReceivedMessage("responsemessage", R"({"Message":{"IsSuccess":true,"StatusCode":200,"Message":""}})");
    EXPECT_THAT(NamesUnder(Base), IsEmpty());
    Logger.LogReceivedMessage("responsemessage", R"({"Message":{"IsSuccess":false,"StatusCode":500,"Message":""}})");
    // The blank before 200 is enough to have this success written. With the failure above that
    // makes two files, kept apart although both carry the same time stamp.
    Logger.LogReceivedMessage("responsemessage", R"({"Message":{"IsSuccess":true,"StatusCode": 200,"Message":""}})");
    EXPECT_EQ(NamesUnder(Base).size(), 2u);
}

TEST_F(MessageLoggerTest, NamesFromTheServerStayInsideTheLogFolder) {
    MessageLogger logger;
    logger.Enable();
    // Slashes turn into dashes and the product number comes first: "../sku/.." and "../../escape"
    // end the folder name as "..-sku-.._..-..-escape".
    logger.InitializeSession("../../escape", "../sku/..");
    logger.LogReceivedMessage("../../../../outside", "{}");
    logger.LogReceivedMessage("a\\b/c", "{}");
    const auto names = NamesUnder(Base);
    ASSERT_EQ(names.size(), 2u);
    // One slash means one folder and one file in it, so no name added a level.
    for (const auto& name : names) EXPECT_EQ(std::count(name.begin(), name.end(), '/'), 1) << name;
    EXPECT_THAT(names[0],
                testing::EndsWith("_..-sku-.._..-..-escape/" + Stamp() + "-Received-..-..-..-..-outside.json"));
    EXPECT_THAT(names[1], testing::EndsWith("-Received-a-b-c.json"));
    EXPECT_THAT(NamesUnder(Folders::Persistent()), testing::Each(testing::StartsWith("MessageLogs/")));
}

// A name that is no name of one file, where a zero byte would end the name early, is reported and nothing written.
TEST_F(MessageLoggerTest, ANameThatIsNoFileNameIsReportedAndNotWritten) {
    Testing::LogCapture log;
    // The explicit length of 10 keeps the zero byte; without it the string would end at "build".
    Logger.LogReceivedMessage(std::string("build\0step", 10), "{}");
    for (const std::string& folder : {std::string(".."), std::string("."), std::string("run\0", 4)}) {
        MessageLogger logger;
        logger.SetFolderName(folder);
        logger.Enable();
        logger.InitializeSession("s-1", "60101");
        logger.LogReceivedMessage("buildstep", "{}");
    }
    // One error for the message type with a zero byte, and one for each of the three folder names.
    EXPECT_THAT(log.Errors(), testing::SizeIs(4));
    EXPECT_THAT(log.Errors(), testing::Each(testing::StartsWith("Failed to log message: ")));
    EXPECT_THAT(NamesUnder(Folders::Persistent()), IsEmpty());
}

TEST_F(MessageLoggerTest, WritesNothingWhileDisabledAndReportsBadContent) {
    Testing::LogCapture log;
    Logger.LogReceivedMessage("buildstep", "{oops");
    EXPECT_THAT(log.Errors(), ElementsAre(testing::StartsWith("Failed to log message: ")));
    Logger.Disable();
    Logger.LogReceivedMessage("buildstep", "{}");
    // Covers both messages: the malformed one left no partial file, and the valid one came after
    // Disable.
    EXPECT_THAT(NamesUnder(Base), IsEmpty());
}

} // namespace
} // namespace QudaPlatform::CoBuilding
