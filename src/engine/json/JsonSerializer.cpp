/*
 * Turns described records into JSON and back by walking tables of their members. The writer sends
 * each value to a converter or to its type's own function, which can come back for nested values;
 * `_member`, `_openRecords` and `_metLoop` carry the context between these calls. The reader
 * matches keys to members and keeps the way to the current one in `_path`, for choosing converters
 * and for error messages. Both look up a record's actual type in one registry, which
 * `JsonSubtypeInfo::Register` must have filled beforehand.
 */
#include "engine/json/JsonSerializer.h"

#include "engine/text/Format.h"
#include "engine/text/Strings.h"

#include <algorithm>
#include <deque>
#include <utility>

namespace Engine {
namespace {

constexpr std::string_view TYPE_KEY = "$type";

/// Filled during static initialisation and only read afterwards.
std::deque<JsonSubtypeInfo>& Subtypes() {
    // Created on first use, so that a registration from another source file's static
    // initialisation finds it whatever the order. A deque leaves its elements in place when it
    // grows at the end, so references handed out stay valid.
    static std::deque<JsonSubtypeInfo> subtypes;
    return subtypes;
}

const JsonSubtypeInfo& SubtypeOf(const std::type_info& type) {
    const auto found =
        std::ranges::find_if(Subtypes(), [&](const JsonSubtypeInfo& subtype) { return *subtype.Id == type; });
    if (found == Subtypes().end())
        throw JsonException(Format("The type {0} is not registered as a JsonSubtype.", type.name()));
    return *found;
}

// A record of exactly the declared type needs no registration; for any other, `SubtypeOf` throws
// unless it is registered.
const RecordTable& TableOf(RecordView record, const RecordTable& declared) {
    return record.Id == declared.Id ? declared : SubtypeOf(record.Id).Table();
}

// "Story.VideoItem, Main" becomes "Story.VideoItem"; without a comma `find` gives `npos` and the
// whole name stays.
std::string_view WithoutModule(std::string_view typeName) { return typeName.substr(0, typeName.find(',')); }

/// Keeps an entry on a stack for one scope.
template <class T>
class ScopedPush {
public:
    // `type_identity_t` lets the stack alone decide `T`, and the entry is converted to fit.
    ScopedPush(std::vector<T>& stack, std::type_identity_t<T> entry) : _stack(stack) { _stack.push_back(entry); }
    ScopedPush(const ScopedPush&) = delete;
    // Runs when an exception leaves the scope too, so the stack stays in step with the calls.
    ~ScopedPush() { _stack.pop_back(); }

private:
    std::vector<T>& _stack;
};

} // namespace

MemberInfo::MemberInfo(std::string_view name, Accessor accessor, const JsonType* type, Getter getter)
    : _name(name), _key(name), _accessor(accessor), _type(type), _getter(getter) {}

MemberInfo& MemberInfo::Key(std::string_view key) {
    _key = key;
    return *this;
}

MemberInfo& MemberInfo::Required() {
    _required = true;
    return *this;
}

MemberInfo& MemberInfo::OmitNull() {
    _omitNull = true;
    return *this;
}

MemberInfo& MemberInfo::EnumAsName() {
    _enumAsName = true;
    return *this;
}

MemberInfo& MemberInfo::EnumAsNumber() {
    _enumAsName = false;
    return *this;
}

MemberInfo& MemberInfo::NotInFields() {
    _notInFields = true;
    return *this;
}

MemberInfo& MemberInfo::Ignore() {
    _ignored = true;
    return *this;
}

// Writing a record and matching its keys both ask this, so a member that is left out is not read
// back either.
bool MemberInfo::IsIn(const JsonOptions& options) const {
    return !_ignored && !(options.Fields && _notInFields) && !(options.WritableMembersOnly && _getter);
}

void JsonSubtypeInfo::Register(JsonSubtypeInfo subtype) { Subtypes().push_back(std::move(subtype)); }

const JsonConverter* JsonWriter::ConverterFor(const JsonType& type, const MemberInfo* member,
                                              const JsonOptions& options) {
    // The member's own converter goes first, but only for the type it handles. `_member` stays set
    // while `WriteInto` writes the items of a list, so a converter for the item type is passed
    // over for the list and used for each item.
    if (member && member->_converter && member->_converter->CanConvert(type.Id)) return member->_converter.get();
    for (const auto& converter : options.Converters) {
        if (converter->CanConvert(type.Id)) return converter.get();
    }
    return nullptr;
}

JsonValue JsonWriter::Write(const void* value, const JsonType& type) {
    const JsonConverter* converter = ConverterFor(type, _member, Options);
    return converter ? converter->WriteJson(value, type, *this) : type.Write(value, *this);
}

void JsonWriter::WriteInto(JsonValue& container, const std::string* key, const void* value, const JsonType& type) {
    JsonValue written = Write(value, type);
    // A loop leaves no entry at all, since the null that came back for it would look like real
    // data. Clearing the flag keeps the next entry from being dropped as well.
    if (std::exchange(_metLoop, false)) return;
    if (key)
        container.Add(*key, std::move(written));
    else
        container.Add(std::move(written));
}

JsonValue JsonWriter::WriteEnum(std::int64_t value, const EnumTable* names) const {
    // The member's own setting beats the general one, except with `Fields`, where only the options
    // count.
    const bool asName =
        _member && !Options.Fields ? _member->_enumAsName.value_or(Options.EnumsAsNames) : Options.EnumsAsNames;
    if (!asName || !names) return value;
    // For an enum that defines just 0 and 1, a 7 stays a number unless the enum is one of flags.
    return names->IsFlags || names->IsDefined(value) ? JsonValue(names->NameOf(value)) : JsonValue(value);
}

JsonValue JsonWriter::WriteMember(const void* record, const MemberInfo& member) {
    const MemberInfo* outer = std::exchange(_member, &member);
    JsonValue value = member._getter ? member._getter(record, *this)
                                     : Write(member._accessor(const_cast<void*>(record)), *member._type);
    _member = outer;
    return value;
}

JsonValue JsonWriter::WriteRecord(RecordView record, const RecordTable& declared) {
    const RecordTable& table = TableOf(record, declared);
    // The address alone would not do: a record and its first member can share one, and would be
    // taken for a loop.
    const std::pair identity(record.Address, &table);
    if (std::ranges::find(_openRecords, identity) != _openRecords.end()) {
        if (!Options.IgnoreLoops) throw JsonException("Self referencing loop detected while writing JSON.");
        _metLoop = true;
        return nullptr;
    }
    // A long chain of different records is no loop, yet each one takes the recursion deeper.
    if (_openRecords.size() >= JsonValue::MAXIMUM_DEPTH)
        throw JsonException("The records nest too deeply to be written.");
    const ScopedPush open(_openRecords, identity);

    JsonValue object = JsonValue::Object();
    // Goes in first, because `NamedType` looks only at the first member.
    if (Options.TypeNames && record.Id != declared.Id) object.Add(std::string(TYPE_KEY), SubtypeOf(record.Id).Name);
    for (const MemberInfo& member : table.Members) {
        if (!member.IsIn(Options)) continue;
        JsonValue value = WriteMember(record.Address, member);
        if (std::exchange(_metLoop, false)) continue;
        if (value.IsNull() && (Options.IgnoreNulls || member._omitNull)) continue;
        // Comes after the null check, so an empty list is written as null even where nulls are
        // left out.
        if (Options.EmptyListsAsNull && value.IsArray() && value.Size() == 0) value = nullptr;
        object.Add(std::string(member._key), std::move(value));
    }
    return object;
}

std::string JsonWriter::ListMembers(RecordView record, const RecordTable& declared) {
    std::string lines;
    // `IsIn` is not asked here, so ignored members are listed as well.
    for (const MemberInfo& member : TableOf(record, declared).Members) {
        const JsonValue value = WriteMember(record.Address, member);
        _metLoop = false;
        const std::string text = value.IsNull()   ? std::string()
                                 : value.IsBool() ? ToText(value.AsBool())
                                                  : value.TryAs<std::string>().value_or(value.ToString());
        lines += Format("{0} : {1}\n", member._name, text);
    }
    return lines;
}

void JsonReader::Read(const JsonValue& json, void* value, const JsonType& type) {
    const JsonConverter* converter = JsonWriter::ConverterFor(type, _path.empty() ? nullptr : _path.back(), Options);
    if (converter)
        converter->ReadJson(json, value, type, *this);
    else
        type.Read(json, value, *this);
}

template <class T>
T JsonReader::ReadScalar(const JsonValue& json) const {
    if (auto value = json.TryAs<T>()) return std::move(*value);
    // `bool` counts as integral too, so it has to be asked about first.
    Fail(std::is_same_v<T, bool>       ? "a boolean"
         : std::is_integral_v<T>       ? "an integer"
         : std::is_floating_point_v<T> ? "a number"
                                       : "a text",
         json);
}

// The template's body is in this file, so other files can link only to the types listed here.
template bool JsonReader::ReadScalar(const JsonValue&) const;
template std::int64_t JsonReader::ReadScalar(const JsonValue&) const;
template std::uint64_t JsonReader::ReadScalar(const JsonValue&) const;
template double JsonReader::ReadScalar(const JsonValue&) const;
template std::string JsonReader::ReadScalar(const JsonValue&) const;

std::int64_t JsonReader::ReadEnum(const JsonValue& json, const EnumTable* names) const {
    // An integer is taken whether or not the enum defines it; names are looked up only for a text
    // that gave none.
    std::optional<std::int64_t> value = json.TryAs<std::int64_t>();
    if (!value && names && json.IsString()) value = names->Find(Strings::Trim(json.AsString()), true);
    if (!value) Fail(Format("a value of {0}", names ? names->TypeName : "an enum"), json);
    return *value;
}

const std::vector<JsonValue>& JsonReader::ItemsOf(const JsonValue& json) const {
    if (Options.TypeNames && json["$values"].IsArray()) return json["$values"].Items();
    if (!json.IsArray() && !json.IsNull()) Fail("an array", json);
    return json.Items();
}

const std::vector<JsonMember>& JsonReader::MembersOf(const JsonValue& json) const {
    if (!json.IsObject() && !json.IsNull()) Fail("an object", json);
    return json.Members();
}

const MemberInfo* JsonReader::FindMember(const RecordTable& table, std::string_view key) const {
    const MemberInfo* nearMatch = nullptr;
    for (const MemberInfo& member : table.Members) {
        if (member._key.size() != key.size() || !member._accessor || !member.IsIn(Options)) continue;
        if (member._key == key) return &member;
        // A near match is only remembered, as an exact one may follow: with the members "id" and
        // "ID", the key "ID" gets the second and "Id" the first.
        if (!nearMatch && !Options.Fields && !Options.ExactKeys && Strings::EqualsIgnoreCase(member._key, key))
            nearMatch = &member;
    }
    return nearMatch;
}

void JsonReader::ReadRecord(const JsonValue& json, RecordView record, const RecordTable& declared) {
    if (!json.IsObject()) Fail("an object", json);
    // The record exists already and cannot change its type, so a named type is only checked here;
    // `CreateNamedType` is what acts on one.
    if (const JsonSubtypeInfo* named = NamedType(json); named && *named->Id != record.Id) {
        Fail("the declared type", json[TYPE_KEY]);
    }
    const RecordTable& table = TableOf(record, declared);
    void* address = const_cast<void*>(record.Address);
    for (const auto& [key, value] : json.Members()) {
        const MemberInfo* member = FindMember(table, key);
        if (!member || (value.IsNull() && Options.IgnoreNulls)) continue;
        const ScopedPush step(_path, member);
        Read(value, member->_accessor(address), *member->_type);
    }
    // Looks into the JSON, since the record itself cannot tell a default from a value that was
    // read.
    for (const MemberInfo& member : table.Members) {
        if (member._required && !(Options.ExactKeys ? json.Find(member._key) : json.FindIgnoreCase(member._key)))
            Fail(Format("the member '{0}'", member._key), json);
    }
    // Runs only once the members are filled and the required ones are known to be present.
    if (table.AfterRead) table.AfterRead(address);
}

const JsonSubtypeInfo* JsonReader::NamedType(const JsonValue& json) const {
    if (!Options.TypeNames || json.Members().empty() || json.Members().front().Key != TYPE_KEY) return nullptr;
    const JsonValue& name = json.Members().front().Value;
    const auto text = ReadScalar<std::string>(name);
    for (const JsonSubtypeInfo& subtype : Subtypes()) {
        if (WithoutModule(subtype.Name) == WithoutModule(text)) return &subtype;
    }
    Fail("a registered type", name);
}

std::shared_ptr<void> JsonReader::CreateNamedType(const JsonValue& json, const std::type_info& declared) const {
    const JsonSubtypeInfo* subtype = NamedType(json);
    if (!subtype) return nullptr;
    for (const auto& conversion : subtype->Conversions) {
        // Only the record itself and the bases listed at its registration can match; other bases
        // fail below.
        if (*conversion.To != declared) continue;
        const std::shared_ptr<void> record = subtype->Create();
        // Shares ownership of the whole record but points at its part of the declared type, whose
        // address can differ.
        return {record, conversion.Cast(record.get())};
    }
    Fail("a type that fits the declared one", json[TYPE_KEY]);
}

void JsonReader::Fail(std::string_view expected, const JsonValue& found) const {
    std::vector<std::string> keys;
    keys.reserve(_path.size());
    // The path is made of JSON keys without list positions, as in 'Owner.Name', and ends with the
    // member being read.
    for (const MemberInfo* member : _path) keys.emplace_back(member->_key);
    // Containers are not quoted: they may be large, and may hold secrets.
    const std::string text = found.IsObject()  ? "an object"
                             : found.IsArray() ? "an array"
                                               : found.ToString().substr(0, 80);
    throw JsonException(Format("Expected {0} but found {1}. Path '{2}'.", expected, text, Strings::Join(keys, ".")));
}

} // namespace Engine
