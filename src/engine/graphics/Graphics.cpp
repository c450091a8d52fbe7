#include "engine/graphics/Graphics.h"

#include "engine/core/Log.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/GpuResource.h"
#include "engine/graphics/Primitives.h"
#include "engine/graphics/gl/Bindings.h"
#include "engine/graphics/gl/Context.h"
#include "engine/graphics/gl/Program.h"

#include <algorithm>
#include <utility>

namespace Engine {
namespace {

/// The triangles that draws hand a software rasteriser between two fences. Before handing it more, the device waits for
/// the fence before the last, so that the driver holds about twice as many at most.
constexpr int64_t TRIANGLES_BETWEEN_FENCES = 250'000;
/// A wait for a fence asks the driver this many times, each for this long: many times over the seconds that the
/// slowest of the test machine's pictures took.
constexpr int FENCE_WAITS = 10;
constexpr GLuint64 FENCE_WAIT_NANOSECONDS = 1'000'000'000;

using DrawState = std::array<int, static_cast<int>(StateField::Count)>;

/// What a StateScope saves.
struct Setup {
    Handle<RenderTexture> Color;
    Handle<RenderTexture> Depth;
    Handle<RenderTexture> SecondColor;
    RectInt Viewport;
    std::optional<RectInt> Scissor;
    Matrix4x4 View;
    Matrix4x4 Projection;
    Vector4 ScreenParams;
    Vector4 ProjectionParams;
};

/// The wanted setup, and what GL is known to hold.
struct Device {
    Setup Current;
    std::vector<Setup> Saved;
    GLuint Framebuffer = 0;
    bool IsTargetBound = false;
    const Material* BoundMaterial = nullptr;
    int BoundPass = 0;
    bool IsBoundWithInstanceValues = false;
    Gl::Program* BoundProgram = nullptr;
    std::optional<DrawState> AppliedState;
    std::optional<bool> IsMirrored;
    /// The pose of the last draw that was not of instances.
    std::optional<Matrix4x4> SentPose;
    /// Instances that no batch keeps.
    GpuResource StreamedInstances{GpuResource::Kind::Buffer};
    int64_t DrawCount = 0;
    int64_t DrawnMeshCount = 0;
    /// Triangles handed to the driver since the last fence.
    int64_t UnfencedTriangles = 0;
    /// The last fence, not yet waited for, and the triangles handed before it that are not known to be drawn.
    GLsync LastFence = nullptr;
    int64_t FencedTriangles = 0;
    /// The most triangles that the driver held, as far as the device knows, since it was last asked.
    int64_t MostTrianglesInFlight = 0;
    /// Set once a wait has given up on the driver, until it is seen to have passed a fence again.
    bool IsDriverStuck = false;
};

Device& TheDevice() {
    // What the device holds lives as long as the context, and so never counts as left behind.
    static auto& device = *[] {
        const GpuResource::UncountedScope uncounted;
        return new Device;
    }();
    return device;
}

void Enable(GLenum capability, bool isEnabled) { isEnabled ? glEnable(capability) : glDisable(capability); }

/// Material properties are free numbers; one that names nothing falls back to the first entry.
template <size_t N>
GLenum Pick(const GLenum (&table)[N], int index) {
    return table[static_cast<size_t>(index) < N ? index : 0];
}

void Apply(const DrawState& state) {
    static constexpr GLenum FACTORS[] = {GL_ZERO,
                                         GL_ONE,
                                         GL_DST_COLOR,
                                         GL_SRC_COLOR,
                                         GL_ONE_MINUS_DST_COLOR,
                                         GL_SRC_ALPHA,
                                         GL_ONE_MINUS_SRC_COLOR,
                                         GL_DST_ALPHA,
                                         GL_ONE_MINUS_DST_ALPHA,
                                         GL_SRC_ALPHA_SATURATE,
                                         GL_ONE_MINUS_SRC_ALPHA};
    static constexpr GLenum COMPARISONS[] = {GL_ALWAYS,  GL_NEVER,    GL_LESS,   GL_EQUAL, GL_LEQUAL,
                                             GL_GREATER, GL_NOTEQUAL, GL_GEQUAL, GL_ALWAYS};
    static constexpr GLenum OPERATIONS[] = {GL_KEEP, GL_ZERO,   GL_REPLACE,   GL_INCR,
                                            GL_DECR, GL_INVERT, GL_INCR_WRAP, GL_DECR_WRAP};
    using enum StateField;
    const auto get = [&](StateField field) { return state[static_cast<int>(field)]; };
    const auto factor = [&](StateField field) { return Pick(FACTORS, get(field)); };

    Enable(GL_BLEND, factor(SrcBlend) != GL_ONE || factor(DstBlend) != GL_ZERO || factor(SrcBlendAlpha) != GL_ONE ||
                         factor(DstBlendAlpha) != GL_ZERO);
    glBlendFuncSeparate(factor(SrcBlend), factor(DstBlend), factor(SrcBlendAlpha), factor(DstBlendAlpha));
    Enable(GL_CULL_FACE, get(Cull) != static_cast<int>(CullMode::Off));
    glCullFace(get(Cull) == static_cast<int>(CullMode::Front) ? GL_FRONT : GL_BACK);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(Pick(COMPARISONS, get(ZTest)));
    glDepthMask(get(ZWrite) != 0);
    const auto writes = [&](int channel) { return (get(ColorMask) & channel) != 0; };
    glColorMask(writes(ColorWriteMask::Red), writes(ColorWriteMask::Green), writes(ColorWriteMask::Blue),
                writes(ColorWriteMask::Alpha));
    Enable(GL_STENCIL_TEST, get(StencilCompare) != static_cast<int>(CompareFunction::Disabled));
    glStencilFunc(Pick(COMPARISONS, get(StencilCompare)), get(StencilRef), get(StencilReadMask));
    glStencilOp(GL_KEEP, GL_KEEP, Pick(OPERATIONS, get(StencilPass)));
    glStencilMask(get(StencilWriteMask));
}

uint32_t KeywordMask(const Material& material, const MaterialPropertyBlock* block, const Gl::PropertySources& sources) {
    uint32_t mask = 0;
    uint32_t bit = 1;
    for (const Shader::Keyword& keyword : material.GetShader()->Keywords()) {
        const PropertyValue* texture = keyword.Texture ? sources.Find(*keyword.Texture) : nullptr;
        if ((texture && texture->Texture) || material.IsKeywordEnabled(keyword.Id) ||
            (block && block->IsKeywordEnabled(keyword.Id)) || Shader::IsGlobalKeywordEnabled(keyword.Id))
            mask |= bit;
        bit <<= 1;
    }
    return mask;
}

DrawState StateOf(const Material& material, int pass, const Gl::PropertySources& sources) {
    DrawState state;
    std::ranges::transform(
        material.GetShader()->Passes()[pass].State, state.begin(), [&](const ShaderPass::Setting& setting) {
            const PropertyValue* value = setting.Property ? sources.Find(*setting.Property) : nullptr;
            return value ? Math::TruncateToInt(value->Vector.x) : setting.Value;
        });
    return state;
}

bool Blends(const DrawState& state) {
    using enum StateField;
    const auto is = [&](StateField field, BlendFactor factor) {
        // A number that names no factor is taken as the first, as `Apply` takes it.
        const int value = state[static_cast<int>(field)];
        const auto named = value >= 0 && value <= static_cast<int>(BlendFactor::OneMinusSrcAlpha)
                               ? static_cast<BlendFactor>(value)
                               : BlendFactor::Zero;
        return named == factor;
    };
    return !is(SrcBlend, BlendFactor::One) || !is(DstBlend, BlendFactor::Zero) ||
           !is(SrcBlendAlpha, BlendFactor::One) || !is(DstBlendAlpha, BlendFactor::Zero);
}

void BindMaterial(Device& device, const Material& material, int pass, const MaterialPropertyBlock* block,
                  bool withInstanceValues = false) {
    if (&material == device.BoundMaterial && pass == device.BoundPass && !block &&
        withInstanceValues == device.IsBoundWithInstanceValues)
        return;
    device.BoundMaterial = nullptr;
    const Gl::PropertySources sources{block, &material};
    Gl::Program& program =
        material.GetShader()->GetProgram(pass, KeywordMask(material, block, sources), withInstanceValues);
    program.Use(sources);

    const DrawState state = StateOf(material, pass, sources);
    if (state != device.AppliedState || &program != device.BoundProgram) {
        Apply(state);
        if (!program.WritesSecondTarget()) glColorMaski(1, false, false, false, false);
    }
    device.AppliedState = state;
    device.BoundProgram = &program;
    device.BoundPass = pass;
    device.IsBoundWithInstanceValues = withInstanceValues;
    device.BoundMaterial = block ? nullptr : &material;
}

void ApplyScissor(const std::optional<RectInt>& area) {
    Enable(GL_SCISSOR_TEST, area.has_value());
    if (area) glScissor(area->x, area->y, std::max(area->width, 0), std::max(area->height, 0));
}

void BindTarget(Device& device) {
    if (device.IsTargetBound) return;
    const Setup& setup = device.Current;
    if (!setup.Color && !setup.Depth) throw InvalidOperationException("There is no render target to draw into");
    const auto nameOf = [](const Handle<RenderTexture>& texture) { return texture ? texture->Upload() : 0; };
    const GLuint color = nameOf(setup.Color);
    const GLuint secondColor = nameOf(setup.SecondColor);
    const GLuint depth = nameOf(setup.Depth);

    if (device.Framebuffer == 0) glGenFramebuffers(1, &device.Framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, device.Framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color, 0);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT1, GL_TEXTURE_2D, secondColor, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                              depth ? 0 : setup.Color->DepthBuffer());
    if (depth) glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, depth, 0);
    static constexpr GLenum BUFFERS[] = {GL_COLOR_ATTACHMENT0, GL_COLOR_ATTACHMENT1};
    glDrawBuffers(secondColor ? 2 : 1, BUFFERS);
    glViewport(setup.Viewport.x, setup.Viewport.y, std::max(setup.Viewport.width, 0),
               std::max(setup.Viewport.height, 0));
    ApplyScissor(setup.Scissor);
    device.IsTargetBound = true;
}

void ClearViewport(GLbitfield buffers) {
    Device& device = TheDevice();
    BindTarget(device);
    Gl::AllowAllWrites();
    ApplyScissor(device.Current.Scissor.value_or(device.Current.Viewport));
    glClear(buffers);
    ApplyScissor(device.Current.Scissor);
}

void PublishCamera(const Setup& setup) {
    static const PropertyId VIEW = "_ViewMatrix", PROJECTION = "_ProjectionMatrix", VIEW_PROJECTION = "_ViewProjection",
                            POSITION = "_CameraPosition", SCREEN = "_ScreenParams", PLANES = "_ProjectionParams";
    PropertyStore& globals = Shader::Globals();
    globals.SetMatrix(VIEW, setup.View);
    globals.SetMatrix(PROJECTION, setup.Projection);
    globals.SetMatrix(VIEW_PROJECTION, setup.Projection * setup.View);
    globals.SetVector(POSITION, setup.View.Inverse().GetColumn(3));
    globals.SetVector(SCREEN, setup.ScreenParams);
    globals.SetVector(PLANES, setup.ProjectionParams);
}

/// The material first: a render texture that it samples may have to be made, which takes the framebuffer.
void BindForDraw(Device& device, Mesh& mesh, const SubMesh& range, const Material& material, int pass,
                 const MaterialPropertyBlock* block, bool withInstanceValues = false) {
    BindMaterial(device, material, pass, block, withInstanceValues);
    if (!device.IsTargetBound) {
        BindTarget(device);
        if (!device.AppliedState) BindMaterial(device, material, pass, block, withInstanceValues);
    }
    mesh.Bind(range);
}

/// Points consecutive inputs from `location` on at one vector or matrix of each instance.
void SetInstanceInputs(GLuint location, int columns, size_t offset, size_t stride) {
    for (int column = 0; column < columns; ++column) {
        const size_t at = offset + column * sizeof(Vector4);
        glVertexAttribPointer(location + column, 4, GL_FLOAT, GL_FALSE, static_cast<GLsizei>(stride),
                              reinterpret_cast<void*>(at));
        glVertexAttribDivisor(location + column, 1);
        glEnableVertexAttribArray(location + column);
    }
}

void UnsetInstanceInputs(GLuint location, int columns) {
    for (int column = 0; column < columns; ++column) glDisableVertexAttribArray(location + column);
}

void SetFrontFace(Device& device, bool isMirrored) {
    if (std::exchange(device.IsMirrored, isMirrored) != isMirrored) glFrontFace(isMirrored ? GL_CCW : GL_CW);
}

GLenum Topology(const SubMesh& range) { return range.Topology == MeshTopology::Lines ? GL_LINES : GL_TRIANGLES; }

void* IndexOffset(const SubMesh& range) { return reinterpret_cast<void*>(range.IndexStart * sizeof(uint32_t)); }

Vector4 ScreenParams(Vector2Int size) {
    const Vector2 pixels = size.ToVector2();
    return {pixels.x, pixels.y, 1 + 1 / pixels.x, 1 + 1 / pixels.y};
}

} // namespace

void Gl::InvalidateBindings() { TheDevice().BoundMaterial = nullptr; }

void Gl::InvalidateTarget() { TheDevice().IsTargetBound = false; }

void Gl::AllowAllWrites() {
    glColorMask(true, true, true, true);
    glDepthMask(true);
    glStencilMask(0xFF);
    TheDevice().AppliedState.reset();
    InvalidateBindings();
}

void Gl::DrawToWindow(Texture& picture) {
    static const Ref<Material>& present = MakePermanent<Material>("Hidden/Present");
    const Vector2Int size = WindowSize();
    picture.Upload();
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, size.x, size.y);
    ApplyScissor({});
    TheDevice().IsTargetBound = true;
    Graphics::DrawFullScreen(&picture, present);
    InvalidateTarget();
}

namespace Graphics {

void SetRenderTarget(const RenderTarget& target) {
    Setup& setup = TheDevice().Current;
    setup.Color = target.Color;
    setup.Depth = target.Depth;
    setup.SecondColor = target.SecondColor;
    setup.Scissor.reset();
    const RenderTexture* sized = target.Color ? target.Color : target.Depth;
    const Vector2Int size = sized ? sized->Size() : Vector2Int::One;
    setup.ScreenParams = ScreenParams(size);
    PublishCamera(setup);
    SetViewport({0, 0, size.x, size.y});
}

RenderTarget ActiveTarget() {
    const Setup& setup = TheDevice().Current;
    return {setup.Color.Get(), setup.Depth.Get(), setup.SecondColor.Get()};
}

void SetViewport(RectInt area) {
    TheDevice().Current.Viewport = area;
    Gl::InvalidateTarget();
}

void SetScissor(std::optional<RectInt> area) {
    Device& device = TheDevice();
    device.Current.Scissor = area;
    if (device.IsTargetBound) ApplyScissor(area);
}

void ClearColor(Color color) {
    BindTarget(TheDevice());
    const Color linear = color.Linear();
    glClearColor(linear.r, linear.g, linear.b, linear.a);
    ClearViewport(GL_COLOR_BUFFER_BIT);
}

void ClearDepth() { ClearViewport(GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT); }

void SetViewProjection(const Matrix4x4& view, const Matrix4x4& projection) {
    Setup& setup = TheDevice().Current;
    setup.View = view;
    setup.Projection = projection;
    PublishCamera(setup);
}

void SetupCamera(const Camera& camera) {
    Setup& setup = TheDevice().Current;
    setup.ScreenParams = ScreenParams(camera.PixelSize());
    setup.ProjectionParams = {1, camera.NearClipPlane, camera.FarClipPlane, 1 / camera.FarClipPlane};
    SetViewProjection(camera.WorldToCameraMatrix(), camera.ProjectionMatrix());
}

void SetDepthBias(float constant, float slope) {
    Gl::EnsureContext();
    Enable(GL_POLYGON_OFFSET_FILL, constant != 0 || slope != 0);
    glPolygonOffset(slope, constant);
}

bool RedrawsAlike(const Material& material, int pass) {
    const DrawState state = StateOf(material, pass, {nullptr, &material});
    if (Blends(state)) return false;
    const auto get = [&](StateField field) { return state[static_cast<int>(field)]; };
    if (get(StateField::StencilCompare) == static_cast<int>(CompareFunction::Disabled)) return true;
    const int operation = get(StateField::StencilPass);
    return operation == static_cast<int>(StencilOp::Keep) || operation == static_cast<int>(StencilOp::Zero) ||
           operation == static_cast<int>(StencilOp::Replace);
}

namespace {

/// Blocks until the driver has passed `fence`, or gives up on it, and lets go of it.
void WaitFor(Device& device, GLsync fence) {
    GLenum outcome = GL_TIMEOUT_EXPIRED;
    // A driver that was given up on is only looked at, until it has passed a fence again.
    const int waits = device.IsDriverStuck ? 1 : FENCE_WAITS;
    const GLuint64 timeout = device.IsDriverStuck ? 0 : FENCE_WAIT_NANOSECONDS;
    for (int wait = 0; wait < waits && outcome == GL_TIMEOUT_EXPIRED; ++wait)
        outcome = glClientWaitSync(fence, GL_SYNC_FLUSH_COMMANDS_BIT, timeout);
    if (outcome == GL_TIMEOUT_EXPIRED && !std::exchange(device.IsDriverStuck, true)) {
        // A driver that has not drawn a run in all that time is stuck rather than slow; a wait for everything would
        // hang with it. The draws go on, and the driver holds more than two runs until it catches up.
        Log::Warning(fmt::format("The graphics driver has drawn nothing for {} s; drawing on without waiting for it",
                                 FENCE_WAITS * FENCE_WAIT_NANOSECONDS / 1'000'000'000));
    } else if (outcome == GL_ALREADY_SIGNALED || outcome == GL_CONDITION_SATISFIED) {
        device.IsDriverStuck = false;
    } else if (outcome == GL_WAIT_FAILED) {
        // A wait that the driver refuses leaves the fence unknown, and only waiting for everything bounds what it
        // holds.
        glFinish();
    }
    glDeleteSync(fence);
}

/// A driver keeps what the draws hand it until it has drawn it, and a software one keeps each triangle wherever it
/// covers pixels, a flush only queueing them: a document's thousands of copies of a brick each a hair from the last,
/// each covering the brick's pixels again, held 1.6 GB in one picture. Called before a draw hands the driver
/// `triangles`: on such a driver a run of them that would grow past its size is closed with a fence first, and the
/// fence before waited for, so that the driver draws one run while the next is handed over and holds two at most;
/// waiting for all of it instead would drain the pipeline every time. A GPU draws what it is handed as it comes and
/// keeps only its commands: there a flush and a wait in the middle of a frame would end a tiler's render pass early.
void NoteTriangles(Device& device, int64_t triangles) {
    if (Gl::KeepsEveryTriangle() && device.UnfencedTriangles > 0 &&
        device.UnfencedTriangles + triangles > TRIANGLES_BETWEEN_FENCES) {
        const GLsync fence = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
        glFlush();
        if (device.LastFence) {
            WaitFor(device, device.LastFence);
            // Everything before that fence is drawn, or given up on; the run that the new one closes may not be.
            device.FencedTriangles = 0;
        }
        device.FencedTriangles += std::exchange(device.UnfencedTriangles, 0);
        device.LastFence = fence;
        if (!fence) {
            // Without a fence nothing later can be waited for but everything.
            glFinish();
            device.FencedTriangles = 0;
        }
    }
    device.UnfencedTriangles += triangles;
    device.MostTrianglesInFlight =
        std::max(device.MostTrianglesInFlight, device.FencedTriangles + device.UnfencedTriangles);
}

} // namespace

void DrawMeshRange(Mesh& mesh, const SubMesh& range, const Matrix4x4& objectToWorld, const Material& material, int pass,
                   const MaterialPropertyBlock* block) {
    if (range.IndexCount == 0) return;
    Device& device = TheDevice();
    BindForDraw(device, mesh, range, material, pass, block && !block->IsEmpty() ? block : nullptr);
    if (device.SentPose != objectToWorld) {
        for (GLuint column = 0; column < 4; ++column)
            glVertexAttrib4fv(Gl::OBJECT_TO_WORLD_LOCATION + column, &objectToWorld.Columns[column].x);
        device.SentPose = objectToWorld;
    }
    SetFrontFace(device, IsMirroring(objectToWorld));
    NoteTriangles(device, range.IndexCount / 3);
    glDrawElements(Topology(range), range.IndexCount, GL_UNSIGNED_INT, IndexOffset(range));
    ++device.DrawCount;
    ++device.DrawnMeshCount;
}

void DrawMeshInstances(Mesh& mesh, const SubMesh& range, const Instances& instances, const Material& material,
                       int pass) {
    if (range.IndexCount == 0 || instances.Count == 0) return;
    Device& device = TheDevice();
    const auto valueCount = static_cast<int>(material.GetShader()->InstancedProperties().size());
    const bool hasValues = instances.Values && valueCount > 0;
    BindForDraw(device, mesh, range, material, pass, nullptr, hasValues);
    glBindBuffer(GL_ARRAY_BUFFER, instances.Buffer);
    const size_t valueStride = valueCount * sizeof(Vector4);
    SetFrontFace(device, instances.AreMirrored);
    // A software driver keeps all the triangles of one draw until it is done with it, so there thousands of instances
    // go in parts.
    const int64_t triangles = std::max(range.IndexCount / 3, 1);
    const int part =
        Gl::KeepsEveryTriangle()
            ? static_cast<int>(std::clamp<int64_t>(TRIANGLES_BETWEEN_FENCES / triangles, 1, instances.Count))
            : instances.Count;
    for (int first = 0; first < instances.Count; first += part) {
        const int count = std::min(part, instances.Count - first);
        SetInstanceInputs(Gl::OBJECT_TO_WORLD_LOCATION, 4, (instances.First + first) * sizeof(Matrix4x4),
                          sizeof(Matrix4x4));
        if (hasValues)
            SetInstanceInputs(Gl::INSTANCE_VALUES_LOCATION, valueCount, *instances.Values + first * valueStride,
                              valueStride);
        NoteTriangles(device, triangles * count);
        glDrawElementsInstanced(Topology(range), range.IndexCount, GL_UNSIGNED_INT, IndexOffset(range), count);
    }
    // The mesh's other draws take their pose from the value for a whole draw, which is unknown after an array of them.
    UnsetInstanceInputs(Gl::OBJECT_TO_WORLD_LOCATION, 4);
    if (hasValues) UnsetInstanceInputs(Gl::INSTANCE_VALUES_LOCATION, valueCount);
    device.SentPose.reset();
    ++device.DrawCount;
    device.DrawnMeshCount += instances.Count;
}

Instances StreamInstances(std::span<const Matrix4x4> poses, std::span<const Vector4> values) {
    const GLuint buffer = TheDevice().StreamedInstances.Acquire();
    const auto count = static_cast<int>(poses.size());
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    if (values.empty()) {
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(poses.size_bytes()), poses.data(), GL_STREAM_DRAW);
        return {buffer, 0, count};
    }
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(poses.size_bytes() + values.size_bytes()), nullptr,
                 GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(poses.size_bytes()), poses.data());
    glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(poses.size_bytes()),
                    static_cast<GLsizeiptr>(values.size_bytes()), values.data());
    return {buffer, 0, count, false, poses.size_bytes()};
}

bool IsMirroring(const Matrix4x4& objectToWorld) {
    const auto& axes = objectToWorld.Columns;
    return Vector3::Dot(Vector3::Cross(axes[0].XYZ(), axes[1].XYZ()), axes[2].XYZ()) < 0;
}

void DrawFullScreen(Texture* source, const Material* material, int pass, const MaterialPropertyBlock* block) {
    static const PropertyId MAIN_TEX = "_MainTex";
    static const Ref<Material>& copy = MakePermanent<Material>("Hidden/Copy");
    MaterialPropertyBlock values = block ? *block : MaterialPropertyBlock();
    if (source) values.Edit(MAIN_TEX).Texture = source;

    const Setup before = TheDevice().Current;
    SetViewProjection({}, {});
    DrawMesh(*Primitives::SharedMesh(PrimitiveType::Quad), 0, Matrix4x4::Scale({2, 2, 1}), material ? *material : *copy,
             pass, &values);
    SetViewProjection(before.View, before.Projection);
}

void Blit(Texture* source, RenderTexture& destination, const Material* material, int pass) {
    const StateScope scope;
    SetRenderTarget({&destination});
    DrawFullScreen(source, material, pass);
}

void Dispatch(const Shader& shader, int kernel, const MaterialPropertyBlock& values, Vector2Int groups) {
    shader.GetProgram(kernel, 0).Use({&values, &shader.Defaults()});
    glDispatchCompute(groups.x, groups.y, 1);
    glMemoryBarrier(GL_ALL_BARRIER_BITS);
    Gl::InvalidateBindings();
}

int64_t DrawCount() { return TheDevice().DrawCount; }

int64_t DrawnMeshCount() { return TheDevice().DrawnMeshCount; }

int64_t TakeMostTrianglesInFlight() {
    Device& device = TheDevice();
    return std::exchange(device.MostTrianglesInFlight, device.FencedTriangles + device.UnfencedTriangles);
}

// Declared for tests and benchmarks alone (tests/support/engine/Driver.h): the library never drains the driver whole.
void Finish() {
    if (!Gl::HasContext()) return;
    glFinish();
    Device& device = TheDevice();
    if (device.LastFence) glDeleteSync(device.LastFence);
    device.LastFence = nullptr;
    device.FencedTriangles = device.UnfencedTriangles = 0;
}

StateScope::StateScope() { TheDevice().Saved.push_back(TheDevice().Current); }

StateScope::~StateScope() {
    Device& device = TheDevice();
    device.Current = std::move(device.Saved.back());
    device.Saved.pop_back();
    PublishCamera(device.Current);
    Gl::InvalidateTarget();
}

} // namespace Graphics
} // namespace Engine
