/*
 * Parses shader files, keeps them by name and compiles their variants on demand. ShaderLibrary
 * scans the shader folder for names once; Find() then has ShaderParser read a file, expand its
 * includes and turn its "//!" lines into properties, keywords, passes and render state.
 * GetProgram() combines a pass, a keyword mask and the choice of instance values into a block of
 * defines and caches the program made with it. Global values and keywords are shared by all
 * shaders, and changing one invalidates the current bindings.
 */
#include "engine/graphics/Shader.h"

#include "engine/core/Collections.h"
#include "engine/graphics/gl/Bindings.h"
#include "engine/graphics/gl/Program.h"
#include "engine/storage/Files.h"
#include "engine/storage/Folders.h"

#include <fstream>
#include <sstream>

namespace Engine {
namespace {

// Still a comment to GLSL, so these lines can stay in the source that is compiled.
constexpr std::string_view DIRECTIVE = "//!";
constexpr std::string_view NAME_DIRECTIVE = "//! shader ";
constexpr std::string_view INCLUDE = "#include \"";
// A keyword is one bit of the 32-bit mask that GetProgram() takes.
constexpr size_t MAX_KEYWORDS = 32;

using Words = std::vector<std::string>;
using NameList = std::initializer_list<std::string_view>;

std::filesystem::path ShaderFolder() { return AssetPath("shaders"); }

/// Uniforms; or, where instances carry values of their own, vertex inputs beside the pose, which the vertex stage
/// hands on unchanged to the fragment stage with `PassInstanceValues()`.
std::string InstancedDeclarations(const std::vector<Shader::InstancedProperty>& properties, bool withInstanceValues) {
    std::string uniforms, inputs, handedOn, outputs, renames;
    for (size_t slot = 0; slot < properties.size(); ++slot) {
        const std::string& name = properties[slot].Id.Name();
        const char* type = properties[slot].IsFloat ? "float" : "vec4";
        uniforms += fmt::format("uniform {} {};\n", type, name);
        inputs += fmt::format("layout(location = {}) in {} {};\nflat out {} _Instance{};\n",
                              Gl::INSTANCE_VALUES_LOCATION + slot, type, name, type, slot);
        // All assignments stay on one line, because a define ends at the line break.
        handedOn += fmt::format(" _Instance{} = {};", slot, name);
        outputs += fmt::format("flat in {} _Instance{};\n", type, slot);
        renames += fmt::format("#define {} _Instance{}\n", name, slot);
    }
    // The empty macro lets a vertex stage call PassInstanceValues() in either form.
    if (!withInstanceValues) return uniforms + "#define PassInstanceValues()\n";
    return fmt::format("#ifdef VERTEX\n{}#define PassInstanceValues(){}\n#else\n{}{}#endif\n", inputs, handedOn,
                       outputs, renames);
}

// Values lie at the index of their PropertyId, with empty places for ids that were not set. Find()
// returns null for those. Its pointer must not be kept across a change, since setting a new id can
// grow the vector and move every value.
class GlobalValues final : public PropertyStore {
public:
    std::vector<char> Keywords;

    const PropertyValue* Find(PropertyId id) const override {
        return id.Index() < Count(_values) && _values[id.Index()] ? &*_values[id.Index()] : nullptr;
    }

    void SetTexture(PropertyId id, Ref<Texture> texture) override { Edit(id).Texture = texture; }

private:
    PropertyValue& Edit(PropertyId id) override {
        // Each setter passes through here, so what was bound from the old values is not reused by
        // the next draw.
        Gl::InvalidateBindings();
        if (id.Index() >= Count(_values)) _values.resize(id.Index() + 1);
        auto& value = _values[id.Index()];
        return value ? *value : value.emplace();
    }

    std::vector<std::optional<PropertyValue>> _values;
};

GlobalValues& TheGlobals() {
    static auto& globals = *new GlobalValues;
    return globals;
}

} // namespace

/// Expands the includes of a shader file and reads its "//!" lines.
class ShaderParser {
public:
    // No pass exists yet, so these defaults land in the common state that each pass starts from.
    explicit ShaderParser(Shader& shader) : _shader(shader) {
        Set(StateField::SrcBlend, BlendFactor::One);
        Set(StateField::SrcBlendAlpha, BlendFactor::One);
        Set(StateField::Cull, CullMode::Back);
        Set(StateField::ZWrite, 1);
        Set(StateField::ZTest, CompareFunction::LessEqual);
        Set(StateField::ColorMask, ColorWriteMask::All);
        Set(StateField::StencilReadMask, 255);
        Set(StateField::StencilWriteMask, 255);
    }

    void Parse(std::string_view source) {
        ReadLines(source);
        if (_shader._name.empty()) throw FormatException("A shader must start with its name");
        // Without a pass line there is one default pass, which takes the common state as it stands
        // after the whole source was read.
        if (_shader._passes.empty()) AddPass({Shader::DEFAULT_PASS});
        if (_shader._keywords.size() > MAX_KEYWORDS) throw FormatException(_shader._name + " has too many keywords");
        // Comes last because an "instanced" line may stand above the properties it names.
        ReadInstanced();
    }

private:
    void ReadLines(std::string_view source) {
        std::istringstream lines{std::string(source)};
        for (std::string line; std::getline(lines, line);) {
            if (line.starts_with(INCLUDE)) {
                const std::string path = line.substr(INCLUDE.size(), line.rfind('"') - INCLUDE.size());
                // Each path is expanded once, which also ends includes that run in a circle.
                // Directives of an included file take effect as if they stood here.
                if (_included.insert(path).second) ReadLines(Files::ReadText(ShaderFolder() / path));
                continue;
            }
            _shader._source += line + '\n';
            if (!line.starts_with(DIRECTIVE)) continue;
            try {
                std::istringstream words(line.substr(DIRECTIVE.size()));
                std::string command;
                words >> command;
                Run(command, {std::istream_iterator<std::string>(words), {}});
            } catch (const std::logic_error&) {
                throw FormatException(fmt::format("Shader {} has a faulty line: {}", _shader._name, line));
            }
        }
    }

    // Dispatches on the first word; what is not known here is tried as render state, which throws
    // if it does not know the word either. A keyword's place in the list becomes its bit in the
    // mask, so the order of the keyword lines matters.
    void Run(const std::string& command, const Words& words) {
        if (command == "shader") {
            _shader._name = fmt::format("{}", fmt::join(words, " "));
        } else if (command == "queue") {
            _shader._renderQueue = static_cast<int>(Number(words.at(0)));
        } else if (command == "property") {
            AddProperty(words);
        } else if (command == "keywords") {
            for (const std::string& word : words) _shader._keywords.push_back({word});
        } else if (command == "keyword" && words.at(1) == "under") {
            // The index is looked up before the keyword is added, so it is lower than the
            // keyword's own and a keyword cannot stand under itself.
            _shader._keywords.push_back({.Id = words.at(0), .Under = KeywordIndex(words.at(2))});
        } else if (command == "keyword") {
            _shader._keywords.push_back({words.at(0), words.at(2)});
        } else if (command == "instanced") {
            _instanced.insert(_instanced.end(), words.begin(), words.end());
        } else if (command == "pass" || command == "kernel") {
            _shader._isCompute = command == "kernel";
            AddPass(words.empty() ? Words{Shader::DEFAULT_PASS} : words);
        } else {
            SetState(command, words);
        }
    }

    /// Only a keyword named above can be another's `Under`.
    int KeywordIndex(const std::string& name) const {
        const auto& keywords = _shader._keywords;
        const auto found = std::ranges::find(keywords, PropertyId(name), &Shader::Keyword::Id);
        if (found == keywords.end()) throw std::invalid_argument("No such keyword above: " + name);
        return static_cast<int>(found - keywords.begin());
    }

    // Copies the common state, not that of the pass before. With "cull Off" above the first pass
    // and "zwrite Off" below the second, all passes have culling off and the second alone does not
    // write depth.
    void AddPass(const Words& tags) { _shader._passes.push_back({{tags.begin(), tags.end()}, _common.State}); }

    /// Only numbers, colours and vectors, since an instance's values are vectors beside its pose.
    void ReadInstanced() {
        for (const std::string& name : _instanced) {
            const auto kind = _kinds.find(name);
            const bool isTwice = std::ranges::find(_shader._instanced, PropertyId(name),
                                                   &Shader::InstancedProperty::Id) != _shader._instanced.end();
            // Rejects names without a property line, textures, and names listed twice, which would
            // declare the same shader input twice.
            if (kind == _kinds.end() || kind->second == "texture" || isTwice)
                throw FormatException(
                    fmt::format("Shader {} cannot give each instance its own {}", _shader._name, name));
            // Colours and vectors both become vec4; the flag picks float instead.
            _shader._instanced.push_back({name, kind->second == "float"});
        }
        if (_shader._instanced.size() > Shader::MAX_INSTANCED_PROPERTIES)
            throw FormatException(_shader._name + " has too many instanced properties");
    }

    // Takes a name, a kind and the default. "_Tint color 1 0.5 0 1" stores the kind for
    // ReadInstanced() and sets the default colour from the four numbers; a float needs one number,
    // a texture one of four names.
    void AddProperty(const Words& words) {
        const std::string& name = words.at(0);
        const std::string& kind = words.at(1);
        _kinds[name] = kind;
        MaterialPropertyBlock& defaults = _shader._defaults;
        if (kind == "texture") {
            // The position is cast to DefaultTexture, so the names must stand in the order of that
            // enum.
            const int fallback = IndexOf(NameList{"white", "black", "gray", "bump"}, words.at(2));
            if (fallback < 0) throw std::invalid_argument(kind);
            _shader._defaultTextures.emplace_back(name, static_cast<DefaultTexture>(fallback));
            defaults.Edit(name);
            return defaults.SetVector(name + "_ST", {1, 1, 0, 0});
        }
        if (kind == "float") return defaults.SetFloat(name, Number(words.at(2)));
        const Vector4 values(Number(words.at(2)), Number(words.at(3)), Number(words.at(4)), Number(words.at(5)));
        if (kind == "color") return defaults.SetColor(name, Color(values));
        if (kind != "vector") throw std::invalid_argument(kind);
        defaults.SetVector(name, values);
    }

    void SetState(const std::string& command, const Words& words) {
        using enum StateField;
        // The position of a name in these lists is stored as its enum value: "SrcAlpha" is at 5,
        // as in BlendFactor, and "Off" at 0 stands for CompareFunction::Disabled. A value added to
        // an enum needs its name at the same place.
        const NameList factors = {"Zero",
                                  "One",
                                  "DstColor",
                                  "SrcColor",
                                  "OneMinusDstColor",
                                  "SrcAlpha",
                                  "OneMinusSrcColor",
                                  "DstAlpha",
                                  "OneMinusDstAlpha",
                                  "SrcAlphaSaturate",
                                  "OneMinusSrcAlpha"};
        const NameList comparisons = {"Off",     "Never",    "Less",         "Equal", "LessEqual",
                                      "Greater", "NotEqual", "GreaterEqual", "Always"};
        const NameList operations = {
            "Keep",   "Zero",          "Replace",      "IncrementSaturate", "DecrementSaturate",
            "Invert", "IncrementWrap", "DecrementWrap"};
        if (command == "blend") {
            // Two words serve for colour and alpha alike, so "SrcAlpha OneMinusSrcAlpha" stores 5
            // and 10 for both. With four, the last two are for alpha. Three fail, as at(3) throws.
            const size_t alpha = words.size() > 2 ? 2 : 0;
            Read(SrcBlend, words.at(0), factors);
            Read(DstBlend, words.at(1), factors);
            Read(SrcBlendAlpha, words.at(alpha), factors);
            Read(DstBlendAlpha, words.at(alpha + 1), factors);
        } else if (command == "cull") {
            Read(Cull, words.at(0), {"Off", "Front", "Back"});
        } else if (command == "zwrite") {
            Read(ZWrite, words.at(0), {"Off", "On"});
        } else if (command == "ztest") {
            Read(ZTest, words.at(0), comparisons);
        } else if (command == "colormask") {
            Read(ColorMask, words.at(0), {});
        } else if (command == "stencil") {
            Read(StencilRef, words.at(0), {});
            Read(StencilCompare, words.at(1), comparisons);
            Read(StencilPass, words.at(2), operations);
            // The masks are optional but come as a pair; without them the pass keeps the ones it
            // has.
            if (words.size() == 3) return;
            Read(StencilReadMask, words.at(3), {});
            Read(StencilWriteMask, words.at(4), {});
        } else {
            throw std::invalid_argument(command);
        }
    }

    /// A word is a name from the list, a number, or a property in square brackets.
    void Read(StateField field, const std::string& word, NameList names) {
        if (word.starts_with('[')) {
            // "[_Cull]" becomes the property _Cull, whose value then decides instead of a fixed
            // number. The whole setting is replaced, so the last line for a field wins.
            SettingOf(field) = {.Property = word.substr(1, word.size() - 2)};
            return;
        }
        const int named = IndexOf(names, word);
        // A misspelt name is not found in the list and then fails as a number, so it is reported
        // with its line.
        Set(field, named >= 0 ? named : static_cast<int>(Number(word)));
    }

    void Set(StateField field, auto value) { SettingOf(field) = {static_cast<int>(value)}; }

    /// State before the first pass is common to all passes.
    ShaderPass::Setting& SettingOf(StateField field) {
        return (_shader._passes.empty() ? _common : _shader._passes.back()).State[static_cast<int>(field)];
    }

    // from_chars ignores the locale, so a decimal point is read alike on every system.
    static float Number(const std::string& word) {
        float value = 0;
        if (std::from_chars(word.data(), word.data() + word.size(), value).ec != std::errc())
            throw std::invalid_argument(word);
        return value;
    }

    Shader& _shader;
    ShaderPass _common;
    std::set<std::string> _included;
    std::map<std::string, std::string> _kinds;
    Words _instanced;
};

/// Every shader by name; a file is parsed when its shader is first asked for.
class ShaderLibrary {
public:
    // A shader from a file has its path from the start and `Loaded` once it is asked for; a
    // registered one has no path. The shader lies behind a pointer and entries are not removed, so
    // the pointers given out by Find() stay valid.
    struct Entry {
        std::filesystem::path File;
        std::unique_ptr<Shader> Loaded;
    };

    std::map<std::string, Entry, std::less<>> Entries;

    static ShaderLibrary& Instance() {
        static auto& library = *new ShaderLibrary;
        return library;
    }

    std::unique_ptr<Shader> Parse(std::string_view source) {
        std::unique_ptr<Shader> shader(new Shader);
        ShaderParser(*shader).Parse(source);
        // Numbered after parsing, so a source that fails to parse uses up no index.
        shader->_index = _parsedCount++;
        return shader;
    }

private:
    ShaderLibrary() {
        for (const auto& file : std::filesystem::recursive_directory_iterator(ShaderFolder())) {
            std::string firstLine;
            // Reads just the first line of each file. One that does not start with its name, such
            // as a file meant for including, gets no entry.
            if (file.path().extension() == ".glsl") std::getline(std::ifstream(file.path()), firstLine);
            if (firstLine.starts_with(NAME_DIRECTIVE))
                Entries[firstLine.substr(NAME_DIRECTIVE.size())].File = file.path();
        }
    }

    int _parsedCount = 0;
};

Shader::Shader() = default;
// Defined here because deleting the cached programs needs the full type of Gl::Program.
Shader::~Shader() = default;

const Shader* Shader::Find(std::string_view name) {
    ShaderLibrary& library = ShaderLibrary::Instance();
    ShaderLibrary::Entry* entry = Engine::Find(library.Entries, name);
    if (!entry) return nullptr;
    // If parsing throws, `Loaded` stays null and the next call reads the file again.
    if (!entry->Loaded) entry->Loaded = library.Parse(Files::ReadText(entry->File));
    return entry->Loaded.get();
}

const Shader* Shader::Get(std::string_view name) {
    if (const Shader* shader = Find(name)) return shader;
    throw KeyNotFoundException(fmt::format("There is no shader named {}", name));
}

const Shader* Shader::Register(std::string_view source) {
    ShaderLibrary& library = ShaderLibrary::Instance();
    auto shader = library.Parse(source);
    // Parsing comes first because the name is inside the source. A name counts as taken even when
    // its file was not loaded yet.
    const auto [entry, isNew] = library.Entries.try_emplace(shader->Name());
    if (!isNew) throw FormatException("There already is a shader named " + shader->Name());
    entry->second.Loaded = std::move(shader);
    return entry->second.Loaded.get();
}

std::vector<std::string> Shader::AllNames() {
    return Map(ShaderLibrary::Instance().Entries, [](const auto& entry) { return entry.first; });
}

// The first pass with the tag wins; -1 means that there is none.
int Shader::FindPass(PropertyId tag) const {
    for (int pass = 0; pass < Count(_passes); ++pass)
        if (Contains(_passes[pass].Tags, tag)) return pass;
    return -1;
}

DefaultTexture Shader::DefaultTextureOf(PropertyId id) const {
    for (const auto& [texture, fallback] : _defaultTextures)
        if (texture == id) return fallback;
    return DefaultTexture::White;
}

// Returns the program for these choices and compiles it when first needed. The reference stays
// valid as more variants are added, because each program is held by a pointer of its own.
Gl::Program& Shader::GetProgram(int pass, uint32_t keywordMask, bool withInstanceValues) const {
    // Without instanced properties both forms are the same program, so it is not compiled twice.
    withInstanceValues &= !_instanced.empty();
    // Those under another come after it, so a chain is cleared from its top down.
    for (size_t bit = 0; bit < _keywords.size(); ++bit)
        if (const std::optional<int> under = _keywords[bit].Under; under && !(keywordMask >> *under & 1))
            keywordMask &= ~(1u << bit);
    for (const Variant& variant : _variants)
        if (variant.Pass == pass && variant.KeywordMask == keywordMask &&
            variant.HasInstanceValues == withInstanceValues)
            return *variant.Program;

    // The source holds all passes, and these defines select one, by number or by tag. A pass
    // number out of range throws from at() before anything is compiled.
    std::string defines = fmt::format("#define PASS {}\n", pass);
    for (const PropertyId tag : _passes.at(pass).Tags) defines += fmt::format("#define PASS_{}\n", tag.Name());
    for (size_t bit = 0; bit < _keywords.size(); ++bit)
        if (keywordMask >> bit & 1) defines += fmt::format("#define {}\n", _keywords[bit].Id.Name());
    if (!_isCompute) defines += InstancedDeclarations(_instanced, withInstanceValues);
    _variants.push_back(
        {pass, keywordMask, withInstanceValues, std::make_unique<Gl::Program>(*this, defines, _source)});
    return *_variants.back().Program;
}

PropertyStore& Shader::Globals() { return TheGlobals(); }

void Shader::SetGlobalKeyword(PropertyId keyword, bool isEnabled) {
    auto& keywords = TheGlobals().Keywords;
    // New places are filled with 0, so keywords that were not set count as off.
    if (keyword.Index() >= Count(keywords)) keywords.resize(keyword.Index() + 1);
    keywords[keyword.Index()] = isEnabled;
    Gl::InvalidateBindings();
}

bool Shader::IsGlobalKeywordEnabled(PropertyId keyword) {
    const auto& keywords = TheGlobals().Keywords;
    // An index past the end belongs to a keyword that was not set yet.
    return keyword.Index() < Count(keywords) && keywords[keyword.Index()];
}

} // namespace Engine
