/*
 * Checks which messages the logger lets through, how it formats them and where else it sends them.
 * The fixture captures the log for each test, and the tests set the level on the shared logger
 * before they rely on it. The later tests cover messages that reach the logger indirectly, from
 * guarded exceptions and from a library on another thread, and the limit on repeated lines.
 */
#include <gmock/gmock.h>

#include <thread>

#include "engine/core/Collections.h"
#include "framework/logging/MekLibLog.h"
#include "framework/logging/TavoLogger.h"
#include "support/engine/Frames.h"

namespace QudaPlatform {
namespace {

using testing::ElementsAre;
using Category = TavoLogger::LogCategory;

// Stands in for the in-game console and keeps each line with its level in front, so level and text
// are checked together.
struct Console : Object, IGameConsoleController {
    void AddMessage(ConsoleLogLevel level, const std::string& line) override {
        Lines.push_back(Format("{0} {1}", level, line));
    }
    std::vector<std::string> Lines;
};

struct Logger : testing::Test {
    std::vector<std::string> Lines() const { return Map(Captured.Entries, &LogEntry::Message); }
    Testing::LogCapture Captured;
};

TEST_F(Logger, FailuresPassEveryLevelAndTheRestIsFiltered) {
    // Writes one message per category and returns what got through. An empty level leaves the
    // logger as it is, so that call has to come first to see the initial setting. Clearing the
    // entries means later checks on Captured see the latest run alone.
    const auto writtenAt = [&](std::optional<Category> level) {
        if (level) TavoLogger::Instance().SetLogLevel(*level);
        Captured.Entries.clear();
        for (const Category category : EnumValues<Category>())
            TavoLogger::Instance().LogGeneric("A", false, category, EnumName(category));
        return Lines();
    };
    const std::vector<std::string> everything{"[A] Assert",  "[A] Fatal", "[A] Error",
                                              "[A] Warning", "[A] Debug", "[A] Info"};
    EXPECT_EQ(writtenAt(std::nullopt), everything) << "a new logger lets warnings through";
    EXPECT_THAT(Captured.Warnings(), testing::SizeIs(1));
    EXPECT_EQ(writtenAt(Category::Error), everything);
    // Info is the narrowest level used here: warnings and debug lines are dropped, while the three
    // failure categories still pass.
    EXPECT_THAT(writtenAt(Category::Info), ElementsAre("[A] Assert", "[A] Fatal", "[A] Error", "[A] Info"));
    EXPECT_THAT(Captured.Errors(), testing::SizeIs(3));
    EXPECT_THAT(Captured.Warnings(), testing::IsEmpty());
}

TEST_F(Logger, FormatsOnlyWithArgumentsAndFeedsConsoleAndPopup) {
    const auto console = Make<Console>();
    std::vector<std::string> popups;
    TavoLogger::SetIGameConsoleController(console);
    TavoLogger::Instance().ShowDebugPopupAction = [&](const std::string& message) { popups.push_back(message); };

    TavoLogger::Instance().SetLogLevel(Category::Info);
    // A filtered message must not open a popup either, so "dropped" is missing from both lists
    // below.
    TavoLogger::LogPopupAndWarningMessage("A", "dropped");
    TavoLogger::Instance().SetLogLevel(Category::Error);
    // Without arguments the text is not treated as a format, so the braces stay.
    TavoLogger::LogDebug("A", "{0}");
    TavoLogger::LogAssert(true, "A", "holds");
    // The console line carries the [A] tag, while the popup gets the bare message.
    TavoLogger::LogPopupAndWarningMessage("A", "bag {0}", 3);
    EXPECT_THAT(console->Lines, ElementsAre("Debug [A] {0}", "Warning [A] bag 3"));
    EXPECT_THAT(popups, ElementsAre("bag 3"));
    // The one argument has index 0, so {1} refers to nothing and formatting throws.
    EXPECT_THROW(TavoLogger::LogError<IOException>("A", "{1}", 3), FormatException);
}

TEST_F(Logger, HearsEngineExceptionsAndTheLibraryOnAnyThread) {
    // Creates the logger before the exception is thrown, so that it is already listening.
    TavoLogger::Instance();
    Guarded([] { throw IOException("full"); });
    std::thread([] { Tavo::MekLib::Log::Fatal("bad {file}"); }).join();
    // Gives the main thread frames in which to deliver what the other thread logged.
    Testing::RunFrames();
    // The exception appears twice, first as the engine's own line and then as the logger's with a
    // stack trace. The library's text keeps its braces.
    EXPECT_THAT(Lines(),
                ElementsAre(testing::EndsWith("full"), testing::ContainsRegex("^\\[TavoExceptions\\] .*full\r\nat "),
                            "[TavoLogger] bad {file}"));
}

// A flood writes one line a message with other values each time, texts among them. The kind of a line is the format
// that its caller gave and the caller's place, so the flood is held to ten lines a second and a count; the count is
// of the type of its lines, and goes out with the caller's place.
TEST_F(Logger, AFormatWrittenOverAndOverIsCountedWhateverItsValues) {
    TavoLogger::Instance().SetLogLevel(Category::Error);
    const auto flood = [](std::string_view name) {
        // Two letters give 26 * 26 = 676 messages, with different values in each.
        for (char first = 'a'; first <= 'z'; ++first)
            for (char second = 'a'; second <= 'z'; ++second)
                TavoLogger::LogWarning(name, "Hand-over of {0} to unknown builder {1} dropped",
                                       std::string("sub-build-") + first, std::string("builder-") + second);
    };
    flood("A");
    flood("B");
    // Ten lines from each flood: the name counts as part of the kind, so B gets its own allowance
    // although format and place are the same.
    EXPECT_EQ(Captured.CountOf("Hand-over of"), 20);
    // Passes the one-second window, after which the held-back messages are reported.
    Testing::RunFor(1.1s);
    const auto counts = [&] {
        std::vector<std::string> counts;
        for (const LogEntry& entry : Captured.Entries)
            if (entry.Message.ends_with("more like it)")) counts.push_back(entry.Message);
        return counts;
    };
    // Of 676 messages 10 were written and 666 held back. The last of those is shown as the sample,
    // which leaves 665 more.
    EXPECT_THAT(
        counts(),
        ElementsAre("[A] Hand-over of sub-build-z to unknown builder builder-z dropped (and 665 more like it)",
                    "[B] Hand-over of sub-build-z to unknown builder builder-z dropped (and 665 more like it)"));
    // The 20 written lines plus one count for each name; the counts are warnings too.
    EXPECT_THAT(Captured.Warnings(), testing::SizeIs(22));
    EXPECT_THAT(Captured.Entries.back().StackTrace, testing::HasSubstr("TavoLoggerTests.cpp"));
}

} // namespace
} // namespace QudaPlatform
