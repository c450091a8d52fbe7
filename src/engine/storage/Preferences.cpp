/*
 * Keeps texts in a map in memory and mirrors each change into a journal file. Readers and setters
 * go through `Current`, which opens the journal on first use and again when the persistent folder
 * has moved. A setter updates the map at once, collects the change and marks a flush as due; the
 * end of the frame, a pause or an unload then writes what was collected as one line. Because one
 * line carries a whole flush, replaying the file at the next start applies it entirely or not at
 * all.
 */
#include "engine/storage/Preferences.h"

#include <map>
#include <utility>

#include "engine/async/FrameLoop.h"
#include "engine/core/Log.h"
#include "engine/json/JsonValue.h"
#include "engine/storage/Files.h"
#include "engine/storage/Folders.h"
#include "engine/text/Numbers.h"
#include "engine/text/Strings.h"

namespace Engine::Preferences {
namespace {

/// The file is a journal: each flush appends a line holding a JSON object of the changed keys, with null for a deleted
/// one. A line that a kill cut short does not parse and is passed over. A long journal is replaced by a single line.
class Journal {
public:
    explicit Journal(Files::Path file) : Location(std::move(file)) {
        const std::string text = Files::TryReadText(Location).value_or("");
        for (const std::string& line : Strings::Split(text, '\n', Strings::EmptyPieces::Remove)) {
            const JsonValue changes = JsonValue::TryParse(line).value_or(nullptr);
            for (const auto& [key, value] : changes.Members()) Apply(key, value);
        }
        _size = text.size();
        // A missing or empty file has no final newline either, so the first flush after it writes
        // the whole file.
        _mustRewrite = !text.ends_with('\n');
        // With 8 times the snapshot as the limit, 300,000 bytes of live values allow a journal of
        // 2,400,000, while 100,000 stay at the minimum of 1,048,576.
        _rewriteAtSize = std::max(_rewriteAtSize, GROWTH_BEFORE_REWRITE * Snapshot().size());
    }

    void Change(const std::string& key, JsonValue value) {
        Apply(key, value);
        _changes.Set(key, std::move(value));
    }

    void Flush() {
        if (_changes.IsNull()) return;
        if (_mustRewrite || _size > _rewriteAtSize || !Files::Exists(Location))
            Rewrite();
        else
            Append();
        // Cleared last, so that an exception from the write leaves the changes in place.
        _changes = nullptr;
    }

    const Files::Path Location;
    std::map<std::string, std::string> Values;

private:
    static constexpr std::size_t SMALLEST_REWRITE_SIZE = 1 << 20;
    static constexpr std::size_t GROWTH_BEFORE_REWRITE = 8;

    // Anything but a string deletes the key, not just null.
    void Apply(const std::string& key, const JsonValue& value) {
        if (value.IsString())
            Values[key] = value.AsString();
        else
            Values.erase(key);
    }

    std::string Snapshot() const {
        JsonValue all = JsonValue::Object();
        for (const auto& [key, value] : Values) all.Add(key, value);
        return all.ToString() + '\n';
    }

    void Rewrite() {
        // Pending changes are in it already, since `Change` applies them to the values first.
        const std::string line = Snapshot();
        Files::WriteText(Location, line, Files::Survives::PowerLoss);
        _size = line.size();
        _rewriteAtSize = std::max(SMALLEST_REWRITE_SIZE, GROWTH_BEFORE_REWRITE * _size);
        _mustRewrite = false;
    }

    void Append() {
        const std::string line = _changes.ToString() + '\n';
        // A write that fails may leave half a line, to which nothing must be appended.
        _mustRewrite = true;
        File(Location, File::Mode::Append).Write(AsBytes(line));
        _mustRewrite = false;
        _size += line.size();
    }

    JsonValue _changes;
    std::size_t _size = 0;
    std::size_t _rewriteAtSize = SMALLEST_REWRITE_SIZE;
    bool _mustRewrite = false;
};

std::optional<Journal> openJournal;
bool isFlushDue = false;

Journal& Current() {
    Files::Path file = Folders::Persistent() / "preferences.jsonl";
    if (!openJournal || openJournal->Location != file) {
        // Pending changes belong to the old file, so they are written there before its journal is
        // replaced.
        Guarded(Flush);
        openJournal.emplace(std::move(file));
    }
    return *openJournal;
}

void FlushIfDue() {
    // The mark is cleared before the attempt, so a failed flush is not repeated every frame; it
    // waits for the next change or an explicit `Flush`.
    if (std::exchange(isFlushDue, false)) Guarded(Flush);
}

void Change(const std::string& key, JsonValue value) {
    Current().Change(key, std::move(value));
    isFlushDue = true;
}

const FrameHook FLUSH_EVERY_FRAME(FrameStage::EndOfFrame, &FlushIfDue);

// No frame may follow these two.
[[maybe_unused]] const bool FLUSHES_WHEN_LEAVING = [] {
    FrameLoop::PauseChanged() += &FlushIfDue;
    FrameLoop::Unloading() += &FlushIfDue;
    return true;
}();

} // namespace

bool HasKey(const std::string& key) { return Current().Values.contains(key); }

std::optional<std::string> Find(const std::string& key) {
    const auto& values = Current().Values;
    const auto found = values.find(key);
    return found == values.end() ? std::nullopt : std::optional(found->second);
}

std::string GetString(const std::string& key, std::string fallback) { return Find(key).value_or(std::move(fallback)); }

int GetInt(const std::string& key, int fallback) { return Numbers::TryParse<int>(GetString(key)).value_or(fallback); }

std::vector<std::string> Keys() {
    std::vector<std::string> keys;
    for (const auto& entry : Current().Values) keys.push_back(entry.first);
    return keys;
}

void SetString(const std::string& key, std::string value) {
    // A missing key differs from every text, even an empty one, so it is stored; an equal value
    // adds nothing to the journal.
    if (Find(key) != value) Change(key, std::move(value));
}

void SetInt(const std::string& key, int value) { SetString(key, std::to_string(value)); }

void DeleteKey(const std::string& key) {
    if (HasKey(key)) Change(key, nullptr);
}

void DeleteAll() {
    // `Keys` returns a copy, which the erasing in `DeleteKey` cannot invalidate.
    for (const std::string& key : Keys()) DeleteKey(key);
}

void Flush() {
    if (openJournal) openJournal->Flush();
}

// Dropping the journal is enough: the next access reads the file again, and a flush still marked
// as due finds nothing to write.
void Reload() { openJournal.reset(); }

} // namespace Engine::Preferences
