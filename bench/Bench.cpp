#include "Bench.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <vector>

#include <fmt/format.h>

namespace {

struct Row {
    std::string Name;
    Bench::Goal Goal;
    double Target;
    std::function<double()> Measure;
};

std::vector<Row>& Rows() {
    static std::vector<Row> rows;
    return rows;
}

std::atomic<std::size_t> allocations;

/// Where a measuring child writes what the library logs, so that the table stands alone; -1 keeps its output.
int logFile = -1;

std::optional<double> MeasureInChild(const Row& row) { return Bench::MeasureInChild(row.Measure); }

} // namespace

#if !__has_feature(address_sanitizer)
void* operator new(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* memory = std::malloc(size)) return memory;
    throw std::bad_alloc();
}
void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }
#endif

namespace Bench {

Figure::Figure(std::string name, Goal goal, double target, std::function<double()> measure) {
    Rows().push_back({std::move(name), goal, target, std::move(measure)});
}

std::optional<double> MeasureInChild(const std::function<double()>& measure) {
    int channel[2];
    if (pipe(channel) != 0) return std::nullopt;
    std::fflush(stdout);
    const pid_t child = fork();
    double value = 0;
    if (child == 0) {
        if (logFile >= 0) {
            dup2(logFile, STDOUT_FILENO);
            dup2(logFile, STDERR_FILENO);
        }
        value = measure();
        std::_Exit(write(channel[1], &value, sizeof value) == sizeof value ? 0 : 1);
    }
    close(channel[1]);
    const bool measured = read(channel[0], &value, sizeof value) == sizeof value;
    close(channel[0]);
    waitpid(child, nullptr, 0);
    return measured ? std::optional(value) : std::nullopt;
}

double MedianMs(const std::function<void()>& work, int runs) {
    work();
    std::vector<double> times;
    for (int run = 0; run < runs; ++run) {
        const auto start = std::chrono::steady_clock::now();
        work();
        times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::ranges::sort(times);
    return times[times.size() / 2];
}

std::size_t CountAllocations(const std::function<void()>& work) {
    const std::size_t before = allocations;
    work();
    return allocations - before;
}

} // namespace Bench

/// quda-bench [REPORT.json [PART-OF-A-NAME]]: the table on standard output; with a report, what the library logs goes
/// into a file beside it (REPORT.log). Fails when a row could not be measured or misses its target.
int main(int argumentCount, char** arguments) {
    const std::string filter = argumentCount > 2 ? arguments[2] : "";
    if (argumentCount > 1) {
        std::string log = arguments[1];
        if (log.ends_with(".json")) log.resize(log.size() - 5);
        logFile = open((log + ".log").c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    }
    std::vector<std::string> report;
    bool allMet = true;
    fmt::print("{:<84} {:>10} {:>12}  met\n", "name", "figure", "target");
    for (const Row& row : Rows()) {
        if (row.Name.find(filter) == std::string::npos) continue;
        const std::optional<double> value = MeasureInChild(row);
        const bool atMost = row.Goal == Bench::Goal::AtMost;
        const bool met = value && (atMost ? *value <= row.Target : *value >= row.Target);
        allMet &= met;
        fmt::print("{:<84} {:>10} {:>12}  {}\n", row.Name, value ? fmt::format("{:.4g}", *value) : "failed",
                   fmt::format("{} {:g}", atMost ? "<=" : ">=", row.Target), met ? "yes" : "NO");
        std::fflush(stdout);
        report.push_back(fmt::format(R"(  {{"name": {:?}, "value": {}, "target": {}, "met": {}}})", row.Name,
                                     value ? fmt::to_string(*value) : "null", row.Target, met));
    }
    if (argumentCount > 1) std::ofstream(arguments[1]) << fmt::format("[\n{}\n]\n", fmt::join(report, ",\n"));
    return allMet ? 0 : 1;
}
