#include "journeys/faults/Soak.h"

#include "engine/core/ScopeExit.h"
#include "engine/json/JsonValue.h"
#include "engine/math/Random.h"
#include "engine/storage/Files.h"
#include "engine/storage/Folders.h"
#include "samples/products/Catalogue.h"

#include <fcntl.h>
#include <gmock/gmock.h>
#include <sched.h>
#include <spawn.h>
#include <sys/mount.h>
#include <sys/wait.h>

#include <fmt/format.h>

#include <thread>

extern char** environ;

namespace Testing {
namespace {

namespace fs = std::filesystem;
namespace Files = Engine::Files;
namespace Sku = QudaPlatform::Samples::Sku;
using Engine::JsonValue;
using namespace std::chrono_literals;

constexpr int ERROR_SEVERITY = 3;

/// The desktop host in a process of its own, which writes what it says into a file.
class HostProcess {
public:
    HostProcess(const std::vector<std::string>& arguments, const fs::path& output) {
        const fs::path host = fs::read_symlink("/proc/self/exe").parent_path() / "quda-host";
        std::vector<char*> argv{const_cast<char*>(host.c_str())};
        for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
        const int failure = posix_spawn(&_pid, host.c_str(), &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        if (failure != 0) throw std::runtime_error(fmt::format("cannot start {}: {}", host.string(), failure));
    }
    HostProcess(const HostProcess&) = delete;

    ~HostProcess() {
        if (IsRunning()) Kill();
    }

    bool IsRunning() {
        if (_pid != 0 && waitpid(_pid, &_status, WNOHANG) == _pid) _pid = 0;
        return _pid != 0;
    }

    /// True when it ends by itself within that time.
    bool Await(std::chrono::milliseconds time) {
        const auto end = std::chrono::steady_clock::now() + time;
        while (IsRunning() && std::chrono::steady_clock::now() < end) std::this_thread::sleep_for(5ms);
        return !IsRunning();
    }

    /// True when it ends by itself, false once it has used no processor time for that long, as a host that hangs
    /// does. A busy machine stretches how long a host takes, by far more than its own time limits allow for, but
    /// not how long it goes without running.
    bool AwaitWhileRunning(std::chrono::seconds stillLimit) {
        auto used = ProcessorTime();
        auto moved = std::chrono::steady_clock::now();
        while (IsRunning()) {
            std::this_thread::sleep_for(50ms);
            const auto now = std::chrono::steady_clock::now();
            if (const auto time = ProcessorTime(); time != used) {
                used = time;
                moved = now;
            } else if (now - moved > stillLimit) {
                return false;
            }
        }
        return true;
    }

    /// Of all its threads so far, in clock ticks.
    long ProcessorTime() const {
        std::istringstream stat(Files::TryReadText(fmt::format("/proc/{}/stat", _pid)).value_or(""));
        // Its name, in parentheses, may hold spaces; user and system time are the 12th and 13th fields after it.
        std::string skipped;
        std::getline(stat, skipped, ')');
        for (int field = 0; field < 11; ++field) stat >> skipped;
        long user = 0;
        long system = 0;
        stat >> user >> system;
        return user + system;
    }

    void Kill() {
        kill(_pid, SIGKILL);
        waitpid(_pid, &_status, 0);
        _pid = 0;
    }

    /// Once it has ended.
    bool Succeeded() const { return WIFEXITED(_status) && WEXITSTATUS(_status) == 0; }
    bool WasKilled() const { return WIFSIGNALED(_status) && WTERMSIG(_status) == SIGKILL; }

private:
    pid_t _pid = 0;
    int _status = 0;
};

/// The events of one run, without the line that a kill may have cut off.
std::vector<JsonValue> EventsOf(const fs::path& file) {
    std::vector<JsonValue> events;
    std::istringstream lines(Files::TryReadText(file).value_or(""));
    for (std::string line; std::getline(lines, line);) {
        try {
            events.push_back(JsonValue::Parse(line));
        } catch (const Engine::JsonException&) {
            if (lines.peek() != EOF) throw;
        }
    }
    return events;
}

std::vector<std::string> ErrorLinesOf(const std::vector<JsonValue>& events) {
    std::vector<std::string> lines;
    for (const JsonValue& event : events)
        if (event["event"] == "OnVexelLog" && event["args"][1] == ERROR_SEVERITY)
            lines.push_back(event["args"][0].AsString());
    return lines;
}

/// For each path the step that the record keeps, or -1 before it is begun.
std::map<std::string, int> StepsOf(const JsonValue& record) {
    std::map<std::string, int> steps;
    for (const JsonValue& subModel : record["submodelsProgressList"].Items())
        for (const JsonValue& path : subModel["pathsProgressList"].Items())
            steps[path["pathName"].AsString()] = path["started"].AsBool() ? path["savedStepIndex"].AsInt() : -1;
    return steps;
}

bool IsBuilt(const JsonValue& record) {
    for (const JsonValue& subModel : record["submodelsProgressList"].Items())
        for (const JsonValue& path : subModel["pathsProgressList"].Items())
            if (!path["started"].AsBool() || path["savedStepIndex"].AsInt() < path["totalSteps"].AsInt() - 1)
                return false;
    return true;
}

/// The first or the last progress record among the events.
std::optional<JsonValue> RecordOf(const std::vector<JsonValue>& events, bool isLast) {
    std::optional<JsonValue> found;
    for (const JsonValue& event : events) {
        if (event["event"] != "OnSkuProgressUpdated") continue;
        found = JsonValue::Parse(event["args"][0].AsString());
        if (!isLast) break;
    }
    return found;
}

/// The car is built again and again with --continue, and its host dies at moments that the seed picks.
struct KillsAndFullDisks : testing::Test {
    /// A start takes 4 s on a quiet machine and minutes on one short of processors and memory; a host that hangs
    /// uses no processor time at all.
    static constexpr auto STILL_LIMIT = 120s;

    fs::path Folder = Engine::Folders::Data() / "kills";
    fs::path Data = Folder / "data";
    std::uint32_t Seed = Soak::Seed();
    Engine::RandomGenerator Random{Seed};
    int Runs = 0;
    int Builds = 0;

    KillsAndFullDisks() { Files::CreateDirectory(Folder); }

    std::vector<std::string> HostOptions(const fs::path& events) const {
        return {"--headless", "--product", Sku::CAR, "--continue", "--data", Data, "--events", events};
    }

    /// Builds on from where the last run left off; a product that is built is begun afresh.
    std::unique_ptr<HostProcess> StartBuilding(fs::path& events) {
        if (const auto record = RecordOf(EventsOf(events), true); record && IsBuilt(*record)) {
            Files::DeleteDirectory(Data / "progress");
            ++Builds;
        }
        events = Folder / fmt::format("run-{}.jsonl", ++Runs);
        std::vector<std::string> options = HostOptions(events);
        options.insert(options.end(), {"--tour", Folder / "pictures"});
        return std::make_unique<HostProcess>(options, Folder / fmt::format("run-{}.txt", Runs));
    }

    /// Its first start sets up the library's data cache and writes the cache's version file, and the library does not
    /// start where it cannot: a disk that fills before then is full from the outset. On a busy machine that can take
    /// longer than a moment in the start, so the disk fills only after it.
    void AwaitDataCache(HostProcess& host) const {
        const fs::path version = Data / "library" / "persistent" / "datacache" / "cache_version.txt";
        const auto end = std::chrono::steady_clock::now() + 300s;
        while (host.IsRunning() && !Files::Exists(version) && std::chrono::steady_clock::now() < end)
            std::this_thread::sleep_for(5ms);
    }

    /// Half of the moments fall in the start, where the caches fill, and the rest anywhere in the build.
    std::chrono::milliseconds AMoment() {
        const float seconds = Random.Value() < 0.5f ? Random.Range(0.0f, 4.0f) : Random.Range(0.0f, 25.0f);
        return std::chrono::milliseconds(static_cast<int>(seconds * 1000));
    }

    /// A healthy start after the harm: settings and caches open, and no progress is older than the host was told.
    void ExpectSoundStart(const fs::path& harmed, const std::string& harm) {
        SCOPED_TRACE(fmt::format("seed {} (QUDA_SEED={}), run {}: {}", Seed, Seed, Runs, harm));
        const std::optional<JsonValue> told = RecordOf(EventsOf(harmed), true);
        const fs::path events = Folder / fmt::format("check-{}.jsonl", Runs);
        Files::WriteText(Folder / "check.txt", "wait-for OnHideLoadingScreen\nwait 1\n");
        std::vector<std::string> options = HostOptions(events);
        options.insert(options.end(), {"--script", Folder / "check.txt"});
        HostProcess check(options, Folder / "check.txt.out");
        const auto began = std::chrono::steady_clock::now();
        const bool ended = check.AwaitWhileRunning(STILL_LIMIT);
        if (!ended) check.Kill();
        if (const auto took = std::chrono::steady_clock::now() - began; took > 300s)
            Soak::Progress(fmt::format("A start took {} s", std::chrono::ceil<std::chrono::seconds>(took).count()));
        ASSERT_TRUE(ended && check.Succeeded())
            << (ended ? "" : fmt::format("the host did nothing for {} s\n", STILL_LIMIT.count()))
            << Files::ReadText(Folder / "check.txt.out");

        const std::vector<JsonValue> said = EventsOf(events);
        EXPECT_THAT(ErrorLinesOf(said), testing::IsEmpty());
        EXPECT_FALSE(
            std::ranges::any_of(said, [](const JsonValue& event) { return event["event"] == "OnLoadingError"; }));
        const std::optional<JsonValue> now = RecordOf(said, false);
        ASSERT_TRUE(now) << "the start sent no progress record";
        if (!told) return;
        for (const auto& [path, step] : StepsOf(*told))
            EXPECT_GE(StepsOf(*now)[path], step) << path << " has gone back";
    }
};

TEST_F(KillsAndFullDisks, AKillAtAnyMomentLosesNoProgress) {
    const int kills = Soak::Count("QUDA_KILLS", 4);
    Soak::Progress(fmt::format("Seed {}", Seed));
    fs::path events;
    // A run that has built the car before its moment comes is no kill, and another run follows.
    for (int killed = 0; killed < kills && !HasFailure();) {
        const auto moment = AMoment();
        const auto host = StartBuilding(events);
        const bool ended = host->Await(moment);
        if (!ended) host->Kill();
        ASSERT_TRUE(host->WasKilled() || host->Succeeded())
            << Files::ReadText(Folder / fmt::format("run-{}.txt", Runs));
        EXPECT_THAT(ErrorLinesOf(EventsOf(events)), testing::IsEmpty());
        ExpectSoundStart(events, fmt::format("{} after {} ms", ended ? "ended by itself" : "killed", moment.count()));
        if (!ended && ++killed % 10 == 0) Soak::Progress(fmt::format("{} kills so far", killed));
    }
    fmt::print("{} kills in {} runs, {} builds finished\n", kills, Runs, Builds);
}

/// Fills the disk that holds the folder until a write fails, and gives the file that does it.
fs::path Fill(const fs::path& folder) {
    const fs::path filler = folder / "filler";
    const std::vector<char> block(1 << 16, 'x');
    std::FILE* file = std::fopen(filler.c_str(), "wb");
    while (file && std::fwrite(block.data(), 1, block.size(), file) == block.size()) {
    }
    if (file) std::fclose(file);
    return filler;
}

TEST_F(KillsAndFullDisks, AFullDiskLosesNoProgressAndTheNextStartWorks) {
    const fs::path library = Data / "library";
    Files::CreateDirectory(library);
    // A disk of its own, seen only by this process and the hosts that it starts.
    if (unshare(CLONE_NEWNS) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        mount("tmpfs", library.c_str(), "tmpfs", 0, "size=8m") != 0)
        GTEST_SKIP() << "A disk of its own takes the right to mount: " << std::strerror(errno);
    const Engine::ScopeExit unmount([&] { umount2(library.c_str(), MNT_DETACH); });

    const int disks = Soak::Count("QUDA_FULL_DISKS", 2);
    Soak::Progress(fmt::format("Seed {}", Seed));
    fs::path events;
    for (int disk = 0; disk < disks && !HasFailure(); ++disk) {
        const auto filled = AMoment();
        const auto killed = filled + AMoment();
        const auto host = StartBuilding(events);
        AwaitDataCache(*host);
        bool ended = host->Await(filled);
        const fs::path filler = Fill(library);
        ended = ended || host->Await(killed - filled);
        if (!ended) host->Kill();
        ASSERT_TRUE(host->WasKilled() || host->Succeeded())
            << Files::ReadText(Folder / fmt::format("run-{}.txt", Runs));
        Files::Delete(filler);
        if (const auto lines = ErrorLinesOf(EventsOf(events)); !lines.empty())
            fmt::print("With the disk full, {} error lines such as: {}\n", lines.size(), lines[0].substr(0, 120));
        ExpectSoundStart(events, fmt::format("the disk full after {} ms, {} after {} ms", filled.count(),
                                             ended ? "ended by itself" : "killed", killed.count()));
    }
}

} // namespace
} // namespace Testing
