/*
 * Answers questions about a type's names and ancestry from the compiler's runtime type
 * information. The first question about a type works out all its facts at once and caches them for
 * the life of the process; later ones look them up under a mutex. The references handed out stay
 * valid, since entries are not erased and the map does not move them when it grows.
 */
#include "engine/core/Type.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <unordered_map>

namespace Engine {
namespace {

struct Facts {
    std::string Name;
    std::string FullName;
    std::string DefinitionName;
    std::vector<Type> Lineage;
};

// `from` must not be empty, or the search would not end. It resumes after the inserted text, which
// is not scanned again.
void ReplaceAll(std::string& text, std::string_view from, std::string_view to) {
    for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

std::string DottedName(const std::type_info& info) {
    const std::unique_ptr<char, decltype(&std::free)> demangled(
        abi::__cxa_demangle(info.name(), nullptr, nullptr, nullptr), &std::free);
    std::string name = demangled ? demangled.get() : info.name();
    // Has to run before the colons become dots, or the pattern would no longer match.
    ReplaceAll(name, "(anonymous namespace)::", "");
    ReplaceAll(name, "::", ".");
    return name;
}

// Depth first, the type itself leading: if D derives from B and C, which share base A, the result
// is D, B, A, C.
void CollectLineage(Type type, std::vector<Type>& lineage) {
    if (std::ranges::find(lineage, type) != lineage.end()) return;
    lineage.push_back(type);
    for (const Type base : type.Bases()) CollectLineage(base, lineage);
}

const Facts& FactsOf(Type type) {
    static std::mutex mutex;
    static auto& known = *new std::unordered_map<Type, Facts>;
    // Held while the facts are filled in, and not recursive: `CollectLineage` may use `Bases`, but
    // not the names or `Lineage`, which would lock again.
    const std::lock_guard lock(mutex);
    const auto [entry, isNew] = known.try_emplace(type);
    Facts& facts = entry->second;
    if (isNew) {
        facts.FullName = DottedName(type.Info());
        // "Engine.Ref<Engine.Object>" gives "Engine.Ref", then "Ref". Cutting the arguments first
        // keeps their dots out of the search.
        facts.DefinitionName = facts.FullName.substr(0, facts.FullName.find('<'));
        facts.Name = facts.DefinitionName.substr(facts.DefinitionName.rfind('.') + 1);
        CollectLineage(type, facts.Lineage);
    }
    return facts;
}

} // namespace

const std::string& Type::Name() const { return FactsOf(*this).Name; }
const std::string& Type::FullName() const { return FactsOf(*this).FullName; }
const std::string& Type::DefinitionName() const { return FactsOf(*this).DefinitionName; }
const std::vector<Type>& Type::Lineage() const { return FactsOf(*this).Lineage; }

std::vector<Type> Type::Bases() const {
    std::vector<Type> bases;
    // The ABI has one record for a lone public, non-virtual base at offset zero and another for
    // other inheritance. Types without bases match neither and give an empty list.
    if (const auto* single = dynamic_cast<const abi::__si_class_type_info*>(_info)) {
        bases.emplace_back(*single->__base_type);
    } else if (const auto* multiple = dynamic_cast<const abi::__vmi_class_type_info*>(_info)) {
        const abi::__base_class_type_info* entries = multiple->__base_info;
        for (unsigned index = 0; index < multiple->__base_count; ++index)
            bases.emplace_back(*entries[index].__base_type);
    }
    return bases;
}

bool Type::Is(Type other) const {
    const std::vector<Type>& lineage = Lineage();
    return std::ranges::find(lineage, other) != lineage.end();
}

bool Type::Is(std::string_view name) const {
    return std::ranges::any_of(Lineage(), [name](Type type) {
        const Facts& facts = FactsOf(type);
        return name == facts.Name || name == facts.FullName || name == facts.DefinitionName;
    });
}

} // namespace Engine
