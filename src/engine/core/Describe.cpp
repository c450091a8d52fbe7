/*
 * Turns enum values into names and back, over the table that DESCRIBE_ENUM fills. The table's
 * constructor calls AddNext once a value, and each call cuts one name off the front of the macro's
 * argument text, so names and values pair up by position. Lookups scan the entries in declaration
 * order, so of two names with one value the first is given.
 */
#include "engine/core/Describe.h"

#include "engine/text/Strings.h"

#include <algorithm>
#include <ranges>

namespace Engine {
namespace {

bool IsAscii(std::string_view text) {
    // Read as unsigned: where char is signed, bytes from 0x80 up would be negative and pass the
    // test.
    return std::ranges::all_of(text, [](unsigned char letter) { return letter < 0x80; });
}

char AsciiLower(char letter) { return letter >= 'A' && letter <= 'Z' ? static_cast<char>(letter - 'A' + 'a') : letter; }

} // namespace

void EnumTable::AddNext(std::string_view& names, std::int64_t value) {
    // From ", Flexible" this drops the separators that the call before left in front.
    names.remove_prefix(names.find_first_not_of(", "));
    const std::string_view name = names.substr(0, names.find_first_of(", "));
    names.remove_prefix(name.size());
    Entries.push_back({name, value});
    _namesAreAscii = _namesAreAscii && IsAscii(name);
}

std::string EnumTable::NameOf(std::int64_t value) const {
    const auto exact = std::ranges::find(Entries, value, &Entry::Value);
    if (exact != Entries.end()) return std::string(exact->Name);
    if (!IsFlags || value == 0) return std::to_string(value);

    // Largest first, so that a named combination wins over its parts.
    std::vector<Entry> flags = Entries;
    std::ranges::stable_sort(flags, std::greater{}, &Entry::Value);
    std::vector<std::string> names;
    std::int64_t rest = value;
    for (const Entry& flag : flags) {
        // With Init = 1 and Progress = 2, value 3 takes Progress, then Init, and leaves 0. A zero
        // entry would match every value, so it is passed over; a bit that no entry covers stays in
        // the rest and turns the whole result into the number.
        if (flag.Value == 0 || (rest & flag.Value) != flag.Value) continue;
        // Flags are met from the largest down, so putting each in front lists the smallest first.
        names.emplace(names.begin(), flag.Name);
        rest &= ~flag.Value;
    }
    return rest == 0 ? Strings::Join(names, ", ") : std::to_string(value);
}

std::optional<std::int64_t> EnumTable::Find(std::string_view name, bool ignoreCase) const {
    if (IsFlags && name.find(',') != std::string_view::npos) {
        std::int64_t combined = 0;
        for (const std::string& part : Strings::Split(name, ',')) {
            const auto flag = Find(Strings::Trim(part), ignoreCase);
            // One unknown part fails the whole list.
            if (!flag) return std::nullopt;
            combined |= *flag;
        }
        return combined;
    }
    // The exact spelling wins over an earlier name that differs in case only.
    const auto exact = std::ranges::find(Entries, name, &Entry::Name);
    if (exact != Entries.end()) return exact->Value;
    if (!ignoreCase) return std::nullopt;
    // ASCII letters that differ in case only are of one size, and compare one by one; other texts are folded.
    const bool isAscii = _namesAreAscii && IsAscii(name);
    for (const Entry& entry : Entries) {
        const bool same = isAscii ? std::ranges::equal(entry.Name, name, {}, AsciiLower, AsciiLower)
                                  : Strings::EqualsIgnoreCase(entry.Name, name);
        if (same) return entry.Value;
    }
    return std::nullopt;
}

bool EnumTable::IsDefined(std::int64_t value) const {
    return std::ranges::find(Entries, value, &Entry::Value) != Entries.end();
}

} // namespace Engine
