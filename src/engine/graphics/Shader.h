#pragma once

#include "engine/graphics/MaterialPropertyBlock.h"
#include "engine/graphics/RenderState.h"

#include <memory>

namespace Engine {

namespace Gl {
class Program;
}

/// One way to draw with a shader, or one kernel of a compute shader.
struct ShaderPass {
    /// A fixed number, or the property that holds it.
    struct Setting {
        int Value = 0;
        std::optional<PropertyId> Property;
    };

    std::vector<PropertyId> Tags;
    std::array<Setting, static_cast<int>(StateField::Count)> State;
};

/// What a sampler reads while no texture is set. `Black` is transparent and `Bump` is a flat normal.
enum class DefaultTexture { White, Black, Gray, Bump };

/// A GLSL file under assets/shaders/, whose format docs/graphics.md describes. Shaders last as long as the process, and
/// each variant is compiled when it is first drawn with.
class Shader {
public:
    /// The tag of a pass that names none.
    static constexpr const char* DEFAULT_PASS = "Default";
    static constexpr const char* SHADOW_CASTER_PASS = "ShadowCaster";

    /// A keyword that selects variants; one with a texture is on for materials that have that texture set.
    struct Keyword {
        PropertyId Id;
        std::optional<PropertyId> Texture;
        /// The index of the keyword without which this one changes nothing, and so selects no variant of its own.
        std::optional<int> Under;
    };

    /// A number or vector that each instance of one draw may have a value of its own of.
    struct InstancedProperty {
        PropertyId Id;
        bool IsFloat = false;
    };
    static constexpr size_t MAX_INSTANCED_PROPERTIES = 4;

    /// Null when there is none of that name.
    static const Shader* Find(std::string_view name);
    /// Throws when there is none of that name.
    static const Shader* Get(std::string_view name);
    /// Adds a shader from source text. Throws a FormatException for a faulty header or a name that is taken.
    static const Shader* Register(std::string_view source);
    static std::vector<std::string> AllNames();

    ~Shader();

    const std::string& Name() const { return _name; }
    int RenderQueue() const { return _renderQueue; }
    bool IsCompute() const { return _isCompute; }
    const std::vector<ShaderPass>& Passes() const { return _passes; }
    /// The first pass with the tag, or the kernel of that name; -1 without one.
    int FindPass(PropertyId tag) const;
    const std::vector<Keyword>& Keywords() const { return _keywords; }
    /// In the order of the header; the shader declares none of them itself.
    const std::vector<InstancedProperty>& InstancedProperties() const { return _instanced; }
    /// The declared properties with their default values.
    const MaterialPropertyBlock& Defaults() const { return _defaults; }
    DefaultTexture DefaultTextureOf(PropertyId id) const;
    /// Distinct for each shader, for sorting.
    int Index() const { return _index; }

    /// For the engine. Bit n of the mask is keyword n; a keyword whose `Under` is off is left out. With instance
    /// values, the instanced properties come from each instance rather than from uniforms. Throws when the variant does
    /// not compile.
    Gl::Program& GetProgram(int pass, uint32_t keywordMask, bool withInstanceValues = false) const;

    /// Values for every shader whose material does not set them. They do not keep a texture alive.
    static PropertyStore& Globals();
    static void SetGlobalKeyword(PropertyId keyword, bool isEnabled);
    static bool IsGlobalKeywordEnabled(PropertyId keyword);

private:
    friend class ShaderParser;
    friend class ShaderLibrary;

    struct Variant {
        int Pass;
        uint32_t KeywordMask;
        bool HasInstanceValues;
        std::unique_ptr<Gl::Program> Program;
    };

    Shader();

    std::string _name;
    std::string _source;
    int _index = 0;
    int _renderQueue = RenderQueues::Geometry;
    bool _isCompute = false;
    std::vector<ShaderPass> _passes;
    std::vector<Keyword> _keywords;
    std::vector<InstancedProperty> _instanced;
    MaterialPropertyBlock _defaults;
    std::vector<std::pair<PropertyId, DefaultTexture>> _defaultTextures;
    mutable std::vector<Variant> _variants;
};

} // namespace Engine
