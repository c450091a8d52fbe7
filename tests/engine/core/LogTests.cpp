#include <gmock/gmock.h>

#include <cstdio>

#include <fmt/format.h>

#include "engine/async/FrameLoop.h"
#include "engine/core/Exception.h"
#include "engine/core/Log.h"
#include "engine/device/ProcessMemory.h"
#include "support/engine/Frames.h"

namespace Engine {
namespace {

using namespace std::chrono_literals;
using testing::ElementsAreArray;
using Testing::LogCapture;

std::vector<std::string> Messages(const LogCapture& log) {
    std::vector<std::string> messages;
    for (const LogEntry& entry : log.Entries) messages.push_back(entry.Message);
    return messages;
}

std::vector<std::string> Times(const std::string& line, int count) { return std::vector<std::string>(count, line); }

std::vector<std::string> Then(std::vector<std::string> lines, const std::vector<std::string>& more) {
    lines.insert(lines.end(), more.begin(), more.end());
    return lines;
}

// A flood of equal messages logs a line for each: the first ten go out, and the rest are told in one line with their
// count once another line comes. No copy goes untold, and a run that another line breaks starts afresh.
TEST(Log, ALineThatRepeatsIsCountedAfterItsFirstTen) {
    const LogCapture log;
    for (int copy = 0; copy < 5000; ++copy) Log::Info("The step came");
    Log::Info("Another");
    for (int copy = 0; copy < 12; ++copy) Log::Warning("Late");
    Log::Info("Late");
    for (int copy = 0; copy < 3; ++copy) Log::Info("Another");
    Log::Info("End");

    const std::vector<std::string> expected =
        Then(Then(Then(Then(Then(Times("The step came", 10), {"The step came (repeated 4990 times)", "Another"}),
                            Times("Late", 10)),
                       {"Late (repeated 2 times)", "Late"}),
                  Times("Another", 3)),
             {"End"});
    EXPECT_THAT(Messages(log), ElementsAreArray(expected));
    EXPECT_EQ(log.Entries[10].Type, LogType::Log);
    EXPECT_EQ(log.Entries[22].Type, LogType::Warning) << "the count has the type of its line";
}

// The count of a run goes out with the place that logged it, which a line alike from another place does not join.
TEST(Log, ALineAlikeFromAnotherPlaceStartsARunOfItsOwn) {
    const LogCapture log;
    for (int copy = 0; copy < 12; ++copy) Log::Warning("Same");
    for (int copy = 0; copy < 12; ++copy) Log::Warning("Same");
    Log::Info("End");

    const std::vector<std::string> run = Then(Times("Same", 10), {"Same (repeated 2 times)"});
    EXPECT_THAT(Messages(log), ElementsAreArray(Then(Then(run, run), {"End"})));
    EXPECT_EQ(log.Entries[10].StackTrace, log.Entries[0].StackTrace);
    EXPECT_EQ(log.Entries[21].StackTrace, log.Entries[11].StackTrace);
    EXPECT_NE(log.Entries[11].StackTrace, log.Entries[0].StackTrace);
}

// A run that nothing breaks still tells its count within a second, and goes on counting what comes after.
TEST(Log, TheCountOfARepeatedLineComesWithinASecond) {
    const LogCapture log;
    for (int copy = 0; copy < 15; ++copy) Log::Error("Stuck");
    Testing::RunFrames();
    EXPECT_EQ(log.Entries.size(), 10u);
    Testing::RunFor(1s);
    EXPECT_THAT(Messages(log), ElementsAreArray(Then(Times("Stuck", 10), {"Stuck (repeated 5 times)"})));
    Log::Error("Stuck");
    Log::Info("Over");
    EXPECT_THAT(Messages(log),
                ElementsAreArray(Then(Times("Stuck", 10), {"Stuck (repeated 5 times)", "Stuck", "Over"})));
}

// The unload is followed by no frame: the count goes out with it.
TEST(Log, TheCountOfARepeatedLineGoesOutAsTheLibraryUnloads) {
    const LogCapture log;
    for (int copy = 0; copy < 13; ++copy) Log::Warning("Going");
    FrameLoop::Unloading()();
    EXPECT_THAT(Messages(log), ElementsAreArray(Then(Times("Going", 10), {"Going (repeated 3 times)"})));
}

/// How many lines the log told in all of those that contain `text`: each line once, and a count for those held back.
std::size_t Told(const LogCapture& log, std::string_view text) {
    std::size_t told = 0;
    for (const LogEntry& entry : log.Entries) {
        if (entry.Message.find(text) == std::string::npos) continue;
        std::size_t count = 0;
        if (const std::size_t more = entry.Message.find(" (and ");
            more != std::string::npos && std::sscanf(entry.Message.c_str() + more, " (and %zu", &count) == 1)
            told += 1 + count;
        else if (const std::size_t repeated = entry.Message.find(" (repeated ");
                 repeated != std::string::npos &&
                 std::sscanf(entry.Message.c_str() + repeated, " (repeated %zu", &count) == 1)
            told += count;
        else
            ++told;
    }
    return told;
}

// A flood of messages that differ in their values writes lines that no run of equal ones catches, each kind of them
// interleaved with the others. Every kind, a place and a form whatever its numbers and quoted texts, goes out ten
// times a second; the rest are told by the last of them and their count once the second is over, as what they are.
TEST(Log, LinesOfOneKindAreCountedPastTenASecond) {
    const LogCapture log;
    const auto flood = [](int copies) {
        for (int copy = 0; copy < copies; ++copy) {
            Log::Info(fmt::format("Sub-build {} completed at {:.3f}", copy, copy * 0.25));
            Log::Error(fmt::format(R"(Unknown builder in {{"Id":"party-{}","Name":"{}"}})", copy,
                                   "Builder " + std::string(copy % 7, 'x')));
        }
    };
    flood(5000);
    Log::Info("Sub-build finished");
    EXPECT_EQ(log.CountOf("Sub-build"), 11) << "a line of another form from the same place is of another kind";
    EXPECT_EQ(log.Errors().size(), 10u);

    Testing::RunFor(1.1s);
    EXPECT_EQ(log.CountOf("Sub-build"), 12);
    EXPECT_TRUE(log.Has("Sub-build 4999 completed at 1249.750 (and 4989 more like it)"));
    EXPECT_EQ(Told(log, "Sub-build"), 5001u) << "lines held back and not told";
    EXPECT_EQ(Told(log, "Unknown builder"), 5000u);
    EXPECT_EQ(log.Errors().size(), 11u) << "the count of errors held back is an error";

    // Once its second is over, a kind goes out again.
    flood(3);
    EXPECT_EQ(log.CountOf("Sub-build"), 15);
    EXPECT_EQ(Told(log, "Unknown builder"), 5003u);
}

// A flood whose messages each log a line a dozen times, with values of their own, writes runs that are each a little
// longer than ten. A run's count is a line of its kind: while the kind holds lines back, the count is held with them,
// and the flood writes no count for each message.
TEST(Log, TheCountsOfShortRunsAreHeldWithTheirKind) {
    constexpr int RUNS = 500;
    constexpr int COPIES = 12;
    const LogCapture log;
    for (int run = 0; run < RUNS; ++run)
        for (int copy = 0; copy < COPIES; ++copy) Log::Warning(fmt::format("Late by {}", run));
    Testing::RunFor(1.1s);
    EXPECT_THAT(Messages(log), testing::Contains("Late by 0 (repeated 2 times)"));
    EXPECT_LE(log.CountOf("Late by"), 12) << "the flood wrote a count for each run";
    EXPECT_EQ(Told(log, "Late by"), static_cast<std::size_t>(RUNS * COPIES)) << "lines held back and not told";
    EXPECT_EQ(log.Entries.back().Message,
              fmt::format("Late by {} (and {} more like it)", RUNS - 1, (RUNS - 1) * COPIES - 1));
}

// The count goes out with the library, and each place counts its own lines.
TEST(Log, EachPlaceCountsItsOwnLinesAndTellsThemAsTheLibraryUnloads) {
    const LogCapture log;
    for (int copy = 0; copy < 12; ++copy) {
        Log::Warning(fmt::format("Late by {}", copy));
        Log::Warning(fmt::format("Late by {}", copy));
    }
    EXPECT_EQ(log.CountOf("Late by"), 20);
    FrameLoop::Unloading()();
    EXPECT_EQ(log.CountOf("Late by"), 22);
    EXPECT_EQ(Told(log, "Late by"), 24u);
    EXPECT_NE(log.Entries[20].StackTrace, log.Entries[21].StackTrace);
}

// A long life writes lines of ever new forms, none of which comes often enough to be held back: each kind is
// forgotten once it has been quiet for a second, not kept for as long as the library runs.
TEST(Log, KindsOfLinesThatNeverFloodAreForgottenOnceQuiet) {
    constexpr int FORMS = 20'000;
    const auto word = [](int index) {
        std::string letters;
        for (; index > 0; index /= 26) letters += static_cast<char>('a' + index % 26);
        return letters;
    };
    LogCapture log;
    // What the first frames set up is not counted, nor the capture's lines.
    Testing::RunFor(1.1s);
    const std::uint64_t before = AllocatedHeapBytes().value();
    for (int form = 1; form <= FORMS; ++form) Log::Info("Opened the " + word(form) + " door");
    ASSERT_EQ(log.CountOf("Opened the"), FORMS) << "a line of its own form was held back";
    std::vector<LogEntry>().swap(log.Entries);
    Testing::RunFor(1.5s);
    const std::uint64_t after = AllocatedHeapBytes().value();
    // Twenty thousand kinds kept come to megabytes; the map's empty buckets to a tenth of that.
    EXPECT_LT(after - std::min(after, before), 1u << 20) << "the kinds of " << FORMS << " lines were kept";
}

// Failures are not counted: each goes out, and to those who hear failures.
TEST(Log, EveryExceptionGoesOut) {
    const LogCapture log;
    int heard = 0;
    const Action<const LogEntry&> hear = [&](const LogEntry&) { ++heard; };
    Log::FailureReceived() += hear;
    for (int copy = 0; copy < 12; ++copy) Log::Exception(std::make_exception_ptr(FormatException("broken")));
    Log::FailureReceived() -= hear;
    EXPECT_EQ(log.CountOf("broken"), 12);
    EXPECT_EQ(heard, 12);
}

} // namespace
} // namespace Engine
