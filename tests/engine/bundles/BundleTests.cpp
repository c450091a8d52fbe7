/*
 * Packs a small set of models, textures and texts into a bundle and checks what comes back when it
 * is read whole, damaged, altered or from a cache. Contents supplies the same input to most of the
 * tests, and helpers turn it into altered model files or cache entries. One test runs in a process
 * of its own and uses a replaced libzip function to hold one thread at a chosen point while a
 * second thread writes. The cache tests work on real folders and count sizes in bytes.
 */
#include "engine/bundles/BinaryGltf.h"
#include "engine/bundles/Bundle.h"
#include "engine/graphics/Mesh.h"
#include "engine/graphics/Texture.h"
#include "engine/graphics/renderers/Renderer.h"
#include "engine/scene/SceneObject.h"
#include "engine/storage/Files.h"
#include "engine/storage/Folders.h"
#include "engine/text/Strings.h"
#include "support/engine/Frames.h"

#include <condition_variable>
#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <thread>

using namespace Engine;
using namespace Testing;

namespace {

BundleMesh Triangle() {
    // Each corner lies on another axis at another distance, so swapped coordinates or corners
    // would show.
    return {.Vertices = {{1, 0, 0}, {0, 2, 0}, {0, 0, 3}},
            .Normals = {3, Vector3::Right},
            .Uvs = {{0, 0}, {1, 0.25f}, {0, 1}},
            .Indices = {0, 1, 2}};
}

BundleContents Contents() {
    BundleMesh skin = Triangle();
    // All three vertices hang fully on joint 0 of the list below.
    skin.SkinWeights = {3, {{0}, {1, 0, 0, 0}}};
    // Nodes are numbered from the root: "301" is 0, "Shell" 1, "Bone" 2 and "Skin" 3.
    skin.Bones = {2};
    // Undoes the bone's own offset of 1 along x, so the skin keeps its shape while the bone is at
    // rest.
    skin.BindPoses = {Matrix4x4::Translate({-1, 0, 0})};
    const BundleNode shell{"Shell", {1, 2, 3}, Quaternion::Euler(10, 20, 30), Triangle()};
    return {{{.Name = "301", .Children = {shell, {"Bone", {1, 0, 0}}, {.Name = "Skin", .Mesh = skin}}}},
            {{"print", {1, 2, {{255, 0, 0}, {0, 0, 255, 128}}}}, {"shell", {1, 1, {{128, 128, 255}}}, true}},
            {{"301", "<Primitive/>"}, {"empty.txt", ""}}};
}

CachedBundle Entry(std::string name, std::string_view hash) { return {std::move(name), BundleHash::Parse(hash)}; }

/// The model file with some of its JSON replaced by a text of the same length.
Bytes Patched(std::string_view from, std::string_view to) {
    // Keeping the length leaves the sizes stored in the file correct, so a rejection is due to the
    // patched value itself.
    const Bytes file = BinaryGltf::Encode(Contents().Objects.front());
    // Makes sure that the patch applies, since an unchanged file would test nothing.
    EXPECT_THAT(std::string(AsText(file)), testing::HasSubstr(from));
    return ToBytes(Strings::Replace(AsText(file), from, to));
}

/// Holds the first bundle written once armed inside libzip's first opening of an archive, between its working out
/// what a readable source offers and what a writable one does, until another thread has written a bundle too.
struct FirstOpening {
    // Guards the three flags, which two threads read and change.
    std::mutex Mutex;
    std::condition_variable Changed;
    bool Armed = false;
    bool Held = false;
    bool Released = false;

    static FirstOpening& Get() {
        // Shared through a static, since libzip's call carries no argument that could lead to it.
        static FirstOpening opening;
        return opening;
    }
};

/// A bundle written and read back, or why that failed.
std::string WrittenAndRead() {
    // The error is returned as text because an exception that left the writer thread would end the
    // process.
    try {
        return BundleContents::Decode(Contents().Encode()).Texts.at(0).Text;
    } catch (const std::exception& error) {
        return error.what();
    }
}

} // namespace

// In place of libzip's own, which joins the commands' bits: libzip calls the one that the executable exports.
extern "C" __attribute__((visibility("default"))) std::int64_t zip_source_make_command_bitmap(int first, ...) {
    std::int64_t bits = 0;
    va_list rest;
    va_start(rest, first);
    // The list ends with a negative number. Each command sets the bit of its own number, so 0, 1,
    // 8, -1 gives 1 + 2 + 256 = 259.
    for (int command = first; command >= 0; command = va_arg(rest, int)) bits |= std::int64_t{1} << command;
    va_end(rest);

    // The first command of what a writable source must offer.
    constexpr int BEGIN_WRITE = 8;
    FirstOpening& opening = FirstOpening::Get();
    std::unique_lock lock(opening.Mutex);
    if (opening.Armed && first == BEGIN_WRITE) {
        // Disarmed before the wait, so the second thread passes through here without being held.
        opening.Armed = false;
        opening.Held = true;
        opening.Changed.notify_all();
        // Waiting gives up the mutex, so the other thread can enter this function and later set
        // Released.
        opening.Changed.wait(lock, [&] { return opening.Released; });
    }
    return bits;
}

namespace {} // namespace

TEST(Bundle, GivesBackWhatWasPackedAndThatOutlivesIt) {
    const Bytes file = Contents().Encode();
    // Packing the same contents twice must give the same bytes.
    EXPECT_EQ(file, Contents().Encode());
    const Ref<Bundle> bundle = Bundle::FromBytes(file);
    const Ref<SceneObject> prototype = bundle->LoadObject("301");
    const auto textures = bundle->LoadAllTextures();
    EXPECT_EQ(bundle->LoadText("301"), "<Primitive/>");
    EXPECT_EQ(bundle->LoadText("empty.txt"), "");
    EXPECT_EQ(bundle->LoadAllObjects().at(0), prototype);
    // Names are matched exactly, case included, and separately for each kind: "print" is a
    // texture, not a text. A miss gives an empty result and no exception.
    EXPECT_FALSE(bundle->LoadObject("302") || bundle->LoadTexture("Print") || bundle->LoadText("print"));
    bundle->Unload();
    // Lets a frame pass after the unload, so that the checks below see what really outlives the
    // bundle.
    RunFrames();

    EXPECT_EQ(textures.at(0)->Name, "print");
    EXPECT_EQ(textures.at(0)->ToBitmap(), Contents().Textures[0].Picture);
    EXPECT_TRUE(!textures.at(0)->IsLinear() && textures.at(1)->IsLinear());
    const Transform* model = prototype->Clone()->GetTransform();
    Transform* shell = model->Find("Shell");
    EXPECT_EQ(shell->LocalPosition(), Vector3(1, 2, 3));
    EXPECT_EQ(shell->LocalRotation(), Quaternion::Euler(10, 20, 30));
    const MeshData& mesh = shell->GetComponent<MeshFilter>()->SharedMesh->Data();
    EXPECT_EQ(mesh.Vertices, Triangle().Vertices);
    EXPECT_EQ(mesh.Indices, Triangle().Indices);
    EXPECT_EQ(mesh.Uvs[0].at(1).XY(), Vector2(1, 0.25f));

    // Moves the bone from x = 1 to x = 5. The first vertex, at x = 1, goes to 0 through the bind
    // pose and then to 5 with the bone.
    model->Find("Bone")->SetLocalPosition({5, 0, 0});
    EXPECT_EQ(model->Find("Skin")->GetComponent<SkinnedMeshRenderer>()->CurrentMesh()->Vertices().at(0),
              Vector3(5, 0, 0));
}

TEST(Bundle, NoDamageToAFileGoesUnnoticedOrDoesHarm) {
    const Bytes file = Contents().Encode();
    // Every third position is tried, once as the place where the file is cut off and once with a
    // single bit flipped there.
    for (std::size_t i = 0; i < file.size(); i += 3) {
        EXPECT_THROW(BundleContents::Decode(ByteView(file).first(i)), BundleException);
        Bytes damaged = file;
        damaged[i] ^= 0x10;
        // Two outcomes are accepted: a BundleException, or a model whose shell is intact. Any
        // other exception fails the test.
        try {
            // Only dates, names and the like are outside the checksums.
            for (const BundleNode& object : BundleContents::Decode(damaged).Objects) {
                EXPECT_EQ(object.Children.at(0).Mesh->Vertices, Triangle().Vertices);
            }
        } catch (const BundleException&) {
        }
    }
}

TEST(Bundle, IsWrittenWhileAnotherThreadIsWritingTheFirstOfTheProcess) {
    // A process of its own: libzip learns once a process what its sources offer.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The writer is held in the middle of libzip's first opening while this thread writes a whole
    // bundle, and only then is it released. The child exits with 0 if both results agree, and its
    // output must show that both are right.
    EXPECT_EXIT(
        {
            FirstOpening& opening = FirstOpening::Get();
            opening.Armed = true;
            std::string first;
            bool firstDone = false;
            std::thread writer([&] {
                first = WrittenAndRead();
                const std::scoped_lock lock(opening.Mutex);
                // Set even when the write failed before reaching the held point, so the main
                // thread's wait for Held cannot go on for ever.
                firstDone = true;
                opening.Changed.notify_all();
            });
            {
                std::unique_lock lock(opening.Mutex);
                opening.Changed.wait(lock, [&] { return opening.Held || firstDone; });
            }
            const std::string second = WrittenAndRead();
            {
                const std::scoped_lock lock(opening.Mutex);
                opening.Released = true;
                opening.Changed.notify_all();
            }
            writer.join();
            std::fprintf(stderr, "first: %s\nsecond: %s\n", first.c_str(), second.c_str());
            std::exit(first == second ? 0 : 1);
        },
        testing::ExitedWithCode(0), "first: <Primitive/>\nsecond: <Primitive/>");
}

TEST(Bundle, RejectsModelsThatPointOutsideThemselves) {
    // Each pair has equal lengths, hence the blank in the last one. The model has nodes 0 to 3, so
    // child 0 makes the root its own child and child 9 does not exist. 36 bytes hold three vectors
    // of 12 bytes, and 12 bytes only one.
    const std::pair<std::string_view, std::string_view> patches[] = {{R"("children":[1,2,3])", R"("children":[1,2,0])"},
                                                                     {R"("children":[1,2,3])", R"("children":[1,2,9])"},
                                                                     {R"("joints":[2])", R"("joints":[7])"},
                                                                     {R"("count":3)", R"("count":9)"},
                                                                     {R"("count":3,"max")", R"("count":2,"max")"},
                                                                     {R"("mesh":1)", R"("mesh":5)"},
                                                                     {R"("byteLength":36)", R"("byteLength":12)"},
                                                                     {R"("nodes":[0])", R"("nodes":[ ])"}};
    for (const auto& [from, to] : patches) EXPECT_THROW(BinaryGltf::Decode(Patched(from, to)), BundleException) << to;

    // Nesting this deep could exhaust the stack of a parser that calls itself for each level, so
    // it must be refused with an ordinary exception.
    const std::string json(100'000, '[');
    // Five words of 4 bytes make the 20 that precede the JSON. The total of 100,020 is correct, so
    // the sizes give no cause for refusal.
    const std::array<std::uint32_t, 5> header{0x46546C67, 2, std::uint32_t(20 + json.size()),
                                              std::uint32_t(json.size()), 0x4E4F534A};
    const std::string bottomless = std::string(reinterpret_cast<const char*>(header.data()), sizeof header) + json;
    EXPECT_THROW(BinaryGltf::Decode(AsBytes(bottomless)), BundleException);
}

TEST(BundleCache, KeepsOnlySoundDownloadsAndDropsDamagedCopies) {
    // Written in mixed case, while the folder below is all lower case: the case of a hash makes no
    // difference.
    const CachedBundle entry = Entry("Brick_301_2", "0123456789ABCDEF0123456789abcdef");
    const auto folder = BundleCache::Default()->Path() / "Brick_301_2" / "0123456789abcdef0123456789abcdef";
    EXPECT_THROW(Await(Bundle::FromDownload(ToBytes("not a bundle"), entry)), BundleException);
    // The refused download must not have left a copy behind.
    EXPECT_FALSE(Await(Bundle::FromCache(entry)));

    EXPECT_TRUE(Await(Bundle::FromDownload(Contents().Encode(), entry))->LoadObject("301"));
    EXPECT_TRUE(Await(Bundle::FromCache(entry))->LoadObject("301"));
    EXPECT_FALSE(Await(Bundle::FromCache(Entry("Brick_301_2", "nonce"))));

    // Spoils the stored copy on disk. The next read must miss, remove it, and take the entry's
    // emptied parent folder with it.
    Files::WriteText(Files::ListFiles(folder).at(0), "rot");
    EXPECT_FALSE(Await(Bundle::FromCache(entry)));
    EXPECT_FALSE(Files::DirectoryExists(folder.parent_path()));
}

TEST(BundleCache, GivesTheNewestCopyForVersionZeroAndEvictsTheLeastRecentlyUsed) {
    const auto cache = BundleCache::Add(Folders::Persistent() / "bundles");
    // A trailing slash still leads to the same cache.
    EXPECT_EQ(BundleCache::Find(Folders::Persistent() / "bundles/"), cache);
    BundleCache::SetCurrentForWriting(cache);
    EXPECT_EQ(BundleCache::CurrentForWriting(), cache);

    // Ten bytes have room for two copies of 4 bytes but not for a third.
    cache->SetSizeLimit(10);
    cache->Write(Entry("a", "first"), AsBytes("1111"));
    cache->Write(Entry("a", "second"), AsBytes("2222"));
    EXPECT_EQ(cache->Read({"a"}), ToBytes("2222"));
    // This read makes "first" the more recently used of the two, although it is the older copy.
    EXPECT_EQ(cache->Read(Entry("a", "first")), ToBytes("1111"));
    // Brings the total to 12 bytes, so "second" is evicted and asking for "a" without a hash now
    // finds "first".
    cache->Write(Entry("b", "first"), AsBytes("3333"));
    EXPECT_EQ(cache->Read({"a"}), ToBytes("1111"));

    // At 13 bytes it could never fit, so it is refused without evicting the others.
    EXPECT_FALSE(cache->Write(Entry("c", "first"), AsBytes("far too large")));
    // Names that would lead out of the cache's folder, into a nested one, or nowhere.
    for (const char* name : {"../escape", "..", "a/b", ""})
        EXPECT_FALSE(cache->Write(Entry(name, "first"), AsBytes("x")));
    // The 4 bytes each of "a" and "b" remain, so the refused writes changed nothing.
    EXPECT_EQ(cache->SpaceOccupied(), 8u);
}
