#include "shells/wayland/page_ring.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <map>
#include <set>
#include <vector>

namespace orv {
namespace {

// A compositor that holds every buffer committed to it until the test lets
// it go, and remembers what each commit showed, so that a write into a held
// buffer shows as a change of what the compositor is reading.
class HoldingSink : public BufferSink {
public:
    uint32_t* MakeBuffer(int width, int height) override {
        m_buffers.push_back(std::make_unique<std::vector<uint32_t>>(static_cast<size_t>(width) * height));
        m_width = width;
        return m_buffers.back()->data();
    }
    void FreeBuffers() override {
        m_buffers.clear();
        m_held.clear();
    }
    void Put(const uint32_t* buffer, const std::vector<Rect>& boxes) override {
        EXPECT_FALSE(Held(buffer)) << "a held buffer committed again";
        m_held.insert(buffer);
        m_boxes = boxes;
        m_last = buffer;
        ++m_puts;
        // What the compositor reads, as it was at the commit.
        m_seen[buffer] = *Find(buffer);
    }
    bool Held(const uint32_t* buffer) const override { return m_held.count(buffer) != 0; }
    bool Wait() override {
        ++m_waits;
        if (m_releaseOnWait.empty()) return false;
        m_held.erase(m_releaseOnWait.back());
        m_releaseOnWait.pop_back();
        return true;
    }

    const std::vector<uint32_t>* Find(const uint32_t* buffer) const {
        for (const auto& b : m_buffers)
            if (b->data() == buffer) return b.get();
        return nullptr;
    }
    // Every held buffer still holds what was committed.
    bool HeldUntouched() const {
        for (const uint32_t* b : m_held)
            if (auto it = m_seen.find(b); it != m_seen.end() && it->second != *Find(b)) return false;
        return true;
    }
    void Release(const uint32_t* buffer) { m_held.erase(buffer); }
    void ReleaseAll() { m_held.clear(); }

    std::vector<std::unique_ptr<std::vector<uint32_t>>> m_buffers;
    std::set<const uint32_t*> m_held;
    std::map<const uint32_t*, std::vector<uint32_t>> m_seen;
    std::vector<const uint32_t*> m_releaseOnWait;
    std::vector<Rect> m_boxes;
    const uint32_t* m_last = nullptr;
    int m_width = 0;
    int m_puts = 0;
    int m_waits = 0;
};

// One frame as the show makes it: a new picture written into the surface.
void Draw(Surface& screen, uint32_t colour) {
    screen.BltColorFill(Rect{0, 0, screen.Width(), screen.Height()}, colour);
}

TEST(PageRing, FirstCommitDamagesTheWholeBufferAndThePictureMovesIntoIt) {
    HoldingSink sink;
    PageRing ring(sink);
    Surface screen(64, 48);
    screen.SetTileSkipping(true);
    Draw(screen, 0x123456);
    ASSERT_TRUE(ring.Present(screen));
    ASSERT_EQ(sink.m_boxes.size(), 1u);
    EXPECT_EQ(sink.m_boxes[0].right, 64);
    EXPECT_EQ(sink.m_boxes[0].bottom, 48);
    const uint32_t* committed = *sink.m_held.begin();
    EXPECT_EQ((*sink.Find(committed))[0], 0x123456u);
    EXPECT_NE(screen.Pixels(), committed);
}

TEST(PageRing, NeverWritesABufferTheCompositorHolds) {
    // Cases: how the compositor lets go, frame after frame.
    enum class Release { AtOnce, OneFrameLate, Never };
    for (const Release release : {Release::AtOnce, Release::OneFrameLate, Release::Never}) {
        SCOPED_TRACE(static_cast<int>(release));
        HoldingSink sink;
        PageRing ring(sink);
        Surface screen(64, 64);
        screen.SetTileSkipping(true);
        std::vector<const uint32_t*> committed;
        for (int frame = 0; frame < 8; ++frame) {
            ASSERT_FALSE(sink.Held(screen.Pixels())) << "frame " << frame << " draws into a held buffer";
            Draw(screen, 0x010101u * static_cast<uint32_t>(frame + 1));
            EXPECT_TRUE(sink.HeldUntouched()) << "frame " << frame;
            if (release == Release::Never && frame >= 2) {
                // Three held: the next frame must wait for one of them.
                sink.m_releaseOnWait.push_back(committed[committed.size() - 2]);
            }
            ASSERT_TRUE(ring.Present(screen));
            committed.push_back(sink.m_last);
            if (release == Release::AtOnce) sink.Release(sink.m_last);
            if (release == Release::OneFrameLate && committed.size() >= 2) sink.Release(committed[committed.size() - 2]);
        }
        EXPECT_LE(ring.Buffers(), PageRing::kMostBuffers);
        if (release == Release::AtOnce) {
            EXPECT_EQ(ring.Buffers(), 2);
        }
        // Two held at once the moment a frame is committed: a third is made,
        // and no frame waits.
        if (release == Release::OneFrameLate) {
            EXPECT_EQ(ring.Buffers(), 3);
            EXPECT_EQ(sink.m_waits, 0);
        }
        if (release == Release::Never) {
            EXPECT_GT(sink.m_waits, 0);
        }
    }
}

TEST(PageRing, ALostConnectionWhileEveryBufferIsHeldFailsThePresent) {
    HoldingSink sink;
    PageRing ring(sink);
    Surface screen(32, 32);
    screen.SetTileSkipping(true);
    bool presented = true;
    for (int frame = 0; frame < 4 && presented; ++frame) {
        Draw(screen, 0x111111);
        presented = ring.Present(screen);
    }
    EXPECT_FALSE(presented);
    EXPECT_EQ(ring.Buffers(), 3);
}

// A black picture whose tiles all say so.
void Unlit(Surface& screen) {
    std::memset(screen.Pixels(), 0, static_cast<size_t>(screen.Width()) * screen.Height() * 4);
    TileMap& tiles = screen.Tiles();
    for (int c = 0; c < tiles.Columns(); ++c)
        for (int r = 0; r < tiles.Rows(); ++r) tiles.SetLit(c, r, false);
    tiles.ClearChanged();
}

TEST(PageRing, DamagesOnlyTheTilesThatMayDifferFromThePictureShown) {
    HoldingSink sink;
    PageRing ring(sink);
    Surface screen(256, 256);
    screen.SetTileSkipping(true);
    Draw(screen, 0x202020);
    ASSERT_TRUE(ring.Present(screen));
    sink.ReleaseAll();
    // From a lit picture to a black one: every tile that was lit.
    Unlit(screen);
    ASSERT_TRUE(ring.Present(screen));
    ASSERT_EQ(sink.m_boxes.size(), 1u);
    EXPECT_EQ(sink.m_boxes[0].right - sink.m_boxes[0].left, 256);
    sink.ReleaseAll();
    // From black to one small light: its tile alone.
    Unlit(screen);
    screen.BltColorFill(Rect{40, 40, 50, 50}, 0xFFFFFF);
    ASSERT_TRUE(ring.Present(screen));
    ASSERT_EQ(sink.m_boxes.size(), 1u);
    EXPECT_EQ(sink.m_boxes[0].left, 32);
    EXPECT_EQ(sink.m_boxes[0].top, 32);
    EXPECT_EQ(sink.m_boxes[0].right, 64);
    EXPECT_EQ(sink.m_boxes[0].bottom, 64);
}

TEST(PageRing, WithoutTilesKeptEveryCommitDamagesTheWholeBuffer) {
    HoldingSink sink;
    PageRing ring(sink);
    Surface screen(256, 256);
    screen.SetTileSkipping(true);
    Unlit(screen);
    ASSERT_TRUE(ring.Present(screen));
    sink.ReleaseAll();
    // The tiles say black, but nothing keeps them any more.
    screen.SetTileSkipping(false);
    Unlit(screen);
    screen.BltColorFill(Rect{40, 40, 50, 50}, 0xFFFFFF);
    ASSERT_TRUE(ring.Present(screen));
    ASSERT_EQ(sink.m_boxes.size(), 1u);
    EXPECT_EQ(sink.m_boxes[0].right - sink.m_boxes[0].left, 256);
    EXPECT_EQ(sink.m_boxes[0].bottom - sink.m_boxes[0].top, 256);
}

TEST(PageRing, ANewSizeRemakesTheBuffers) {
    HoldingSink sink;
    PageRing ring(sink);
    Surface small(32, 32), large(64, 32);
    small.SetTileSkipping(true);
    large.SetTileSkipping(true);
    ASSERT_TRUE(ring.Present(small));
    ASSERT_TRUE(ring.Present(large));
    EXPECT_EQ(sink.m_width, 64);
    EXPECT_TRUE(ring.Serves(large));
    EXPECT_FALSE(ring.Serves(small));
    ASSERT_EQ(sink.m_boxes.size(), 1u);
    EXPECT_EQ(sink.m_boxes[0].right, 64);
}

}  // namespace
}  // namespace orv
