/*
 * Collects the rows that Figure objects register at file scope, measures each chosen one in a
 * forked child and prints the table. main reads the words, picks the rows and calls
 * MeasureInChild, whose child sends back one message with the value or the reason why there is
 * none. The waits, medians and counters are there for the measuring functions and so run inside
 * the child. A child gets a copy of the process-wide state, so main sets the single-pass flag and
 * the log file before the first fork.
 */
#include "Bench.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string_view>
#include <vector>

#include <fmt/format.h>

namespace {

// The child runs Measure; the parent compares what comes back with Target, in the direction that
// Goal gives.
struct Row {
    /// Empty for a row outside a file named as a group's.
    std::string Group;
    std::string Name;
    Bench::Goal Goal;
    double Target;
    std::function<double()> Measure;
};

// A static inside the function is made at its first use, so figures in other files can register
// whatever the order in which the files are initialised.
std::vector<Row>& Rows() {
    static std::vector<Row> rows;
    return rows;
}

// Raised by the operator new below, on whichever thread it is called. Array new arrives there
// through the standard library's default forwarding; new for over-aligned types has an operator of
// its own and is not counted.
std::atomic<std::size_t> allocations;

/// "StepScreenBench.cpp" holds the group "step-screen"; a file of another name, none. The tests name theirs alike
/// (bench/CMakeLists.txt).
std::string GroupOf(const std::filesystem::path& file) {
    constexpr std::string_view SUFFIX = "Bench";
    const std::string stem = file.stem().string();
    // A stem that is only the suffix has no name in front of it, so it gives no group either.
    if (!stem.ends_with(SUFFIX) || stem.size() == SUFFIX.size()) return "";
    const auto isUpper = [](char letter) { return letter >= 'A' && letter <= 'Z'; };
    const auto isLowerOrDigit = [](char letter) {
        return (letter >= 'a' && letter <= 'z') || (letter >= '0' && letter <= '9');
    };
    std::string group;
    for (std::size_t index = 0; index < stem.size() - SUFFIX.size(); ++index) {
        const char letter = stem[index];
        // A hyphen goes only where a capital follows a small letter or a digit, so a run of
        // capitals stays together: "StepScreen" becomes "step-screen", but "UIKit" becomes
        // "uikit".
        if (index > 0 && isUpper(letter) && isLowerOrDigit(stem[index - 1])) group += '-';
        group += isUpper(letter) ? static_cast<char>(letter - 'A' + 'a') : letter;
    }
    return group;
}

/// Where a measuring child writes what the library logs, so that the table stands alone; -1 keeps its output.
int logFile = -1;

/// In a single pass every row is measured once, quickly, and no target is judged: it shows that each row runs.
bool once = false;

/// What a measuring child sends back, after the length of the rest: this byte and the figure, or this byte and why
/// there is none. The length lets the parent stop reading at the end, whatever the child has left running.
constexpr char VALUE = 'v';
constexpr char FAILURE = 'f';

bool WriteAll(int file, std::string_view data) {
    while (!data.empty()) {
        const ssize_t written = write(file, data.data(), data.size());
        // A signal may interrupt the write before anything is written, and a pipe may take only
        // part of the data. The first is tried again; after the second the view shrinks by what
        // went out and the loop goes on from there.
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        data.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

/// Reads `size` bytes, or fewer where the other end closes first.
std::string Read(int file, std::size_t size) {
    std::string data(size, '\0');
    std::size_t done = 0;
    while (done < size) {
        const ssize_t got = read(file, data.data() + done, size - done);
        if (got < 0 && errno == EINTR) continue;
        // Zero means that every writing end is closed, a negative value an error; both end the
        // read with what has come so far.
        if (got <= 0) break;
        done += static_cast<std::size_t>(got);
    }
    data.resize(done);
    return data;
}

// The length goes out as four bytes in the machine's own order, which suits two processes of the
// same program.
bool WriteMessage(int file, const std::string& message) {
    const auto size = static_cast<std::uint32_t>(message.size());
    return WriteAll(file, {reinterpret_cast<const char*>(&size), sizeof size}) && WriteAll(file, message);
}

std::string ReadMessage(int file) {
    const std::string header = Read(file, sizeof(std::uint32_t));
    // A child that died before it answered leaves the header short. The empty result tells
    // MeasureInChild to look at the exit status instead.
    if (header.size() < sizeof(std::uint32_t)) return "";
    std::uint32_t size = 0;
    std::memcpy(&size, header.data(), sizeof size);
    return Read(file, size);
}

} // namespace

#if !__has_feature(address_sanitizer)
void* operator new(std::size_t size) {
    // Relaxed order is enough: the count is a plain total, and no other data is published through
    // it.
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* memory = std::malloc(size)) return memory;
    throw std::bad_alloc();
}
// These replace the library's versions together with operator new, since memory from malloc has to
// go back through free.
void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }
#endif

namespace Bench {

// The default for `where` is evaluated at the place of the call, so the file name is that of the
// file which defines the figure, not of this one.
Figure::Figure(std::string name, Goal goal, double target, std::function<double()> measure,
               std::source_location where) {
    Rows().push_back({GroupOf(where.file_name()), std::move(name), goal, target, std::move(measure)});
}

double MeasureInChild(const std::function<double()>& measure) {
    int channel[2];
    if (pipe2(channel, O_CLOEXEC) != 0) throw std::runtime_error("No pipe for a measuring process.");
    // Text still in the buffers would be copied by the fork and printed twice, once by each
    // process.
    std::fflush(stdout);
    std::fflush(stderr);
    const pid_t child = fork();
    if (child < 0) throw std::runtime_error("No measuring process.");
    if (child == 0) {
        close(channel[0]);
        if (logFile >= 0) {
            dup2(logFile, STDOUT_FILENO);
            dup2(logFile, STDERR_FILENO);
        }
        std::string answer;
        try {
            const double value = measure();
            // The value travels as its raw bytes, so no digit is lost to formatting: one byte for
            // the tag and then the double.
            answer.assign(1, VALUE).append(reinterpret_cast<const char*>(&value), sizeof value);
        } catch (const std::exception& error) {
            answer.assign(1, FAILURE).append(error.what());
        } catch (...) {
            answer.assign(1, FAILURE).append("an exception that is not a std::exception");
        }
        // _Exit runs no static destructors or exit handlers, which would act on state copied from
        // the parent. It need not flush the streams either, so that is done first.
        std::fflush(nullptr);
        std::_Exit(WriteMessage(channel[1], answer) ? 0 : 1);
    }
    // While the parent held its own writing end, a child that died without a word would never
    // bring the read to its end.
    close(channel[1]);
    // The answer is read before the child is waited for. A long message fills the pipe, and the
    // child would then stand in its write while the parent stood in waitpid.
    const std::string answer = ReadMessage(channel[0]);
    close(channel[0]);
    int status = 0;
    waitpid(child, &status, 0);
    // The exact size is checked as well as the tag, so a value that was cut short is not taken for
    // a figure.
    if (answer.size() == 1 + sizeof(double) && answer[0] == VALUE) {
        double value = 0;
        std::memcpy(&value, answer.data() + 1, sizeof value);
        return value;
    }
    if (!answer.empty() && answer[0] == FAILURE) throw std::runtime_error(answer.substr(1));
    if (WIFSIGNALED(status)) throw std::runtime_error(fmt::format("killed by signal {}", WTERMSIG(status)));
    throw std::runtime_error(fmt::format("ended with status {} and no figure", WEXITSTATUS(status)));
}

bool IsOnce() { return once; }

bool AwaitProgress(const std::function<bool()>& isDone, const std::function<std::size_t()>& progress,
                   const std::function<void()>& step) {
    using Clock = std::chrono::steady_clock;
    // Only a change counts, not its direction, so a number that falls, such as work left to do,
    // serves as well as one that grows.
    std::size_t seen = progress();
    Clock::time_point lastNews = Clock::now();
    while (!isDone()) {
        step();
        if (const std::size_t now = progress(); now != seen) {
            seen = now;
            lastNews = Clock::now();
        } else if (Clock::now() - lastNews > QUIET_LIMIT) {
            // Asked once more, because the last step may have finished the work without moving the
            // progress.
            return isDone();
        }
    }
    return true;
}

bool AwaitOwed(const std::function<bool()>& isDone, const std::function<bool()>& isOwed,
               const std::function<void()>& step) {
    for (int idle = 0; !isDone(); step()) {
        // One look that finds something owed sets the count back to zero. With 1,875 allowed, the
        // wait gives up at the 1,876th idle look in a row, after 1,875 steps between them.
        idle = isOwed() ? 0 : idle + 1;
        if (idle > IDLE_STEPS) return isDone();
    }
    return true;
}

double MedianMs(const std::function<void()>& work, int runs) {
    if (once)
        runs = 1;
    else
        work();
    std::vector<double> times;
    for (int run = 0; run < runs; ++run) {
        const auto start = std::chrono::steady_clock::now();
        work();
        times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::ranges::sort(times);
    // Nine sorted times give index 4, the middle one; eight also give index 4, the later of the
    // two in the middle. There must be at least one run, or there is nothing to index.
    return times[times.size() / 2];
}

double ThreadMs() {
    timespec time{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &time);
    // Seconds and nanoseconds are both brought to milliseconds: 1 s and 500,000 ns give 1000.5.
    return static_cast<double>(time.tv_sec) * 1e3 + static_cast<double>(time.tv_nsec) / 1e6;
}

double MedianRatio(const std::function<void()>& work, const std::function<void()>& base, int runs) {
    if (once) {
        runs = 1;
    } else {
        work();
        base();
    }
    const auto time = [](const std::function<void()>& measured, std::vector<double>& times) {
        const double start = ThreadMs();
        measured();
        times.push_back(ThreadMs() - start);
    };
    std::vector<double> workTimes;
    std::vector<double> baseTimes;
    for (int run = 0; run < runs; ++run) {
        time(work, workTimes);
        time(base, baseTimes);
    }
    const auto median = [](std::vector<double>& times) {
        std::ranges::sort(times);
        return times[times.size() / 2];
    };
    // Each side gets its own median before the division, so one slow run does not carry over:
    // medians of 6 ms and 3 ms give 2. The base has to use enough processor time for the clock to
    // show, since it is the divisor.
    return median(workTimes) / median(baseTimes);
}

std::size_t CountAllocations(const std::function<void()>& work) {
    // The counter is never set back; the difference leaves out what was allocated before.
    // Allocations of other threads count while the work runs.
    const std::size_t before = allocations;
    work();
    return allocations - before;
}

} // namespace Bench

/// quda-bench [--once] [--group GROUP] [REPORT.json [PART-OF-A-NAME]]: the table on standard output; with a report,
/// what the library logs goes into a file beside it (REPORT.log). Fails when no row has the group or the name, when a
/// row could not be measured, and, unless `--once`, when one misses its target.
int main(int argumentCount, char** arguments) {
    constexpr std::string_view USAGE = "usage: quda-bench [--once] [--group GROUP] [REPORT.json [PART-OF-A-NAME]]\n";
    std::vector<std::string> words(arguments + 1, arguments + argumentCount);
    std::optional<std::string> group;
    // Options come first; the first word without a dash begins the report and the filter. An
    // unknown option, a second --group or one without a value ends in the usage text and status 2.
    while (!words.empty() && words.front().starts_with("-")) {
        if (words.front() == "--once") {
            once = true;
        } else if (words.front() == "--group" && words.size() > 1 && !group) {
            // Drops the option so that its value stands in front; the erase at the end of the loop
            // then drops the value.
            words.erase(words.begin());
            group = words.front();
        } else {
            fmt::print(stderr, USAGE);
            return 2;
        }
        words.erase(words.begin());
    }
    if (words.size() > 2) {
        fmt::print(stderr, USAGE);
        return 2;
    }
    const std::string report = !words.empty() ? words[0] : "";
    // The filter can be given without a report by passing an empty first word: "" and then
    // "bricks" writes no files and picks the rows with "bricks" in their names.
    const std::string filter = words.size() > 1 ? words[1] : "";
    // The tests run each group apart, so a row outside every group would never run there.
    for (const Row& row : Rows())
        if (row.Group.empty()) {
            fmt::print(stderr, "quda-bench: the row '{}' lies outside a file named NameBench.cpp\n", row.Name);
            return 2;
        }
    // Pointers into the list stay valid because main adds no row. An empty filter is found in
    // every name, so it leaves nothing out.
    std::vector<const Row*> chosen;
    for (const Row& row : Rows())
        if ((!group || row.Group == *group) && row.Name.find(filter) != std::string::npos) chosen.push_back(&row);
    if (chosen.empty()) {
        if (group && filter.empty())
            fmt::print(stderr, "quda-bench: no group '{}'\n", *group);
        else if (group)
            fmt::print(stderr, "quda-bench: no row of the group '{}' has '{}' in its name\n", *group, filter);
        else
            fmt::print(stderr, "quda-bench: no row's name has '{}'\n", filter);
        return 2;
    }
    if (!report.empty()) {
        std::string log = report;
        // "out.json" gives "out.log"; a name with another ending keeps it, so "out.txt" gives
        // "out.txt.log".
        if (log.ends_with(".json")) log.resize(log.size() - 5);
        // Appending lets one child after another add to the same file, and an older log is kept.
        // If the file cannot be opened, the result is -1 and the children's output stays where it
        // was.
        logFile = open((log + ".log").c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    }
    std::vector<std::string> lines;
    std::vector<std::string> failures;
    bool allMet = true;
    fmt::print("{:<84} {:>10} {:>12}  {}\n", "name", "figure", "target", once ? "seconds" : "met");
    for (const Row* row : chosen) {
        const auto start = std::chrono::steady_clock::now();
        std::optional<double> value;
        // A row that fails does not stop the rest. Its value stays empty, which shows as "failed"
        // in the table, as null in the report, and as a target not met.
        try {
            value = Bench::MeasureInChild(row->Measure);
        } catch (const std::exception& error) {
            failures.push_back(fmt::format("{}: {}", row->Name, error.what()));
        }
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        const bool atMost = row->Goal == Bench::Goal::AtMost;
        const bool met = value && (atMost ? *value <= row->Target : *value >= row->Target);
        allMet &= met;
        // A single pass tells how long each row took in place of the verdict.
        const std::string last = once ? fmt::format("{:.1f}", seconds) : met ? "yes" : "NO";
        fmt::print("{:<84} {:>10} {:>12}  {}\n", row->Name, value ? fmt::format("{:.4g}", *value) : "failed",
                   fmt::format("{} {:g}", atMost ? "<=" : ">=", row->Target), last);
        std::fflush(stdout);
        // Doubled braces print as single ones, and {:?} puts the name in quotes with its special
        // characters escaped.
        lines.push_back(fmt::format(R"(  {{"name": {:?}, "value": {}, "target": {}, "met": {}}})", row->Name,
                                    value ? fmt::to_string(*value) : "null", row->Target, met));
    }
    for (const std::string& failure : failures) fmt::print(stderr, "failed: {}\n", failure);
    if (!report.empty()) std::ofstream(report) << fmt::format("[\n{}\n]\n", fmt::join(lines, ",\n"));
    return failures.empty() && (once || allMet) ? 0 : 1;
}
