#pragma once

#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/core/Log.h"
#include "engine/json/JsonSerializer.h"

namespace QudaPlatform::CoBuilding::ObjectExtensions {

namespace Detail {

/// Reads a record's `DESCRIBE` list into names, types and setters, and swallows the JSON options.
template <class Record>
struct MemberList {
    struct Field {
        std::string_view Name;
        std::type_index Type;
        /// Null for what can only be read.
        void (*Assign)(Record& record, const void* value) = nullptr;
        const void* (*Read)(const Record& record) = nullptr;
    };

    template <auto Member>
    Engine::MemberInfo& Add(std::string_view name) {
        if constexpr (std::is_member_function_pointer_v<decltype(Member)>) {
            Fields.push_back({name, typeid(void)});
        } else {
            using Value = std::remove_reference_t<decltype(std::declval<Record&>().*Member)>;
            Field field{name, typeid(std::remove_const_t<Value>)};
            field.Read = [](const Record& record) -> const void* { return &(record.*Member); };
            if constexpr (!std::is_const_v<Value> && std::is_copy_assignable_v<Value>)
                field.Assign = [](Record& record, const void* value) {
                    record.*Member = *static_cast<const Value*>(value);
                };
            Fields.push_back(field);
        }
        return Options;
    }

    std::vector<Field> Fields;
    Engine::MemberInfo Options{"", nullptr, nullptr, nullptr};
};

template <class Record>
MemberList<Record> MembersOf() {
    MemberList<Record> list;
    Record::DescribeMembers(list);
    return list;
}

} // namespace Detail

/// Copies what two records of related types share, by the member names that their `DESCRIBE` lists give; the values
/// are assigned as they are, without a deep copy. A member that the target lacks, or can only read, is passed over;
/// one whose type differs is passed over with a warning.
template <class Source, class Target>
void CopyPropertiesTo(const Source& source, Target& target) {
    const auto targetFields = Detail::MembersOf<Target>().Fields;
    for (const auto& field : Detail::MembersOf<Source>().Fields) {
        if (!field.Read) continue;
        for (const auto& candidate : targetFields) {
            if (candidate.Name != field.Name || !candidate.Assign) continue;
            if (candidate.Type != field.Type)
                Engine::Log::Warning("Failed to copy field " + std::string(field.Name) + ": its types differ");
            else
                candidate.Assign(target, field.Read(source));
            break;
        }
    }
}

} // namespace QudaPlatform::CoBuilding::ObjectExtensions
