// The production host the renderer runs: its pooled, unpoisoned handle memory gives the same
// renders as the test host's fresh poisoned handles, and a sequence of frames reuses the first
// frame's memory instead of asking the system again.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "host/EntryPoint.h"
#include "inprocess_host/BlockPool.h"
#include "inprocess_host/InProcessHost.h"
#include "inprocess_host/LargeBlock.h"
#include "pipeline/ParamIndices.h"

namespace tavik::inprocess {
namespace {

struct FrameCase {
  PixelDepth depth;
  A_long width;
  A_long height;
  A_long padding;
  RowOrder order;
  double amount;
  A_long legacy;
};

WorldShape ShapeOf(const FrameCase& c) {
  return WorldShape{c.depth, c.width, c.height, c.padding, c.order};
}

// Colour and alpha patterns that differ with `seed`, so that consecutive frames differ.
void Paint(HostWorld& world, const FrameCase& c, int seed = 0) {
  const double top = c.depth == PixelDepth::BITS_8    ? 255.0
                     : c.depth == PixelDepth::BITS_16 ? 32768.0
                                                      : 1.0;
  for (A_long y = 0; y < c.height; ++y) {
    for (A_long x = 0; x < c.width; ++x) {
      const double v = ((x * 37 + y * 11 + seed * 53) % 256) / 255.0;
      const double alpha = (x * 3 + y) % 7 == 0 ? 0.0 : ((x + y) % 5 == 0 ? 0.5 : 1.0);
      world.Set(x, y, {alpha * top, v * top, (1.0 - v) * top, v * v * top});
    }
  }
}

HostWorld PatternedWorld(const FrameCase& c, int seed = 0) {
  HostWorld world(ShapeOf(c));
  Paint(world, c, seed);
  return world;
}

void StartInstance(InProcessHost& host) {
  ASSERT_EQ(host.GlobalSetup(), PF_Err_NONE);
  ASSERT_EQ(host.ParamsSetup(), PF_Err_NONE);
}

HostWorld Render(InProcessHost& host, const FrameCase& c) {
  host.Params().SetFloat(BLUR_AMOUNT, c.amount);
  host.Params().SetCheckbox(BLUR_LEGACY, c.legacy);
  HostWorld input = PatternedWorld(c);
  HostWorld output(c.depth, c.width, c.height, c.padding, c.order);
  FrameSetup frame;
  frame.input = &input;
  frame.output = &output;
  EXPECT_EQ(host.SmartFrame(frame), PF_Err_NONE);
  EXPECT_TRUE(host.HostLedger().Clean()) << host.HostLedger().Report();
  return output;
}

TEST(ProductionHost, RendersMatchTheTestHostBitForBit) {
  InProcessHost test_host(entryPointFunc);
  InProcessHost production(entryPointFunc, HostPolicy::PRODUCTION);
  StartInstance(test_host);
  StartInstance(production);
  // One production host for every case, so later frames run on memory earlier ones left behind.
  const FrameCase cases[] = {
      {PixelDepth::BITS_32, 61, 37, 0, RowOrder::TOP_DOWN, 5.0, 0},
      {PixelDepth::BITS_8, 29, 23, 8, RowOrder::BOTTOM_UP, 12.0, 0},
      {PixelDepth::BITS_16, 33, 19, 4, RowOrder::TOP_DOWN, 3.0, 1},
      {PixelDepth::BITS_32, 17, 41, 16, RowOrder::BOTTOM_UP, 50.0, 0},
      {PixelDepth::BITS_8, 64, 48, 0, RowOrder::TOP_DOWN, 1.0, 0},
  };
  for (const FrameCase& c : cases) {
    SCOPED_TRACE(testing::Message() << static_cast<int>(c.depth) << " bits " << c.width << "x"
                                    << c.height << " amount " << c.amount);
    const HostWorld expected = Render(test_host, c);
    const HostWorld pooled = Render(production, c);
    EXPECT_TRUE(pooled.SamePixels(expected));
    EXPECT_FALSE(pooled.SamePixels(PatternedWorld(c)));  // the frame was blurred at all
    EXPECT_TRUE(pooled.PaddingIntact());
  }
  EXPECT_TRUE(production.HostLedger().Calls().empty());
}

// A frame on the host's own worlds; the output world is first filled with a byte no render
// writes, standing for whatever reused or fresh unfilled memory holds.
HostWorld RenderOnHostWorlds(InProcessHost& host, const FrameCase& c, int seed) {
  host.Params().SetFloat(BLUR_AMOUNT, c.amount);
  host.Params().SetCheckbox(BLUR_LEGACY, c.legacy);
  FrameWorlds& worlds = host.Worlds();
  worlds.Prepare(ShapeOf(c));
  Paint(worlds.Input(), c, seed);
  for (A_long y = 0; y < c.height; ++y) {
    std::memset(worlds.Output().Row(y), 0x5C, std::size_t(c.width) * PixelSize(c.depth));
  }
  FrameSetup frame;
  frame.input = &worlds.Input();
  frame.output = &worlds.Output();
  EXPECT_EQ(host.SmartFrame(frame), PF_Err_NONE);
  EXPECT_TRUE(host.HostLedger().Clean()) << host.HostLedger().Report();
  EXPECT_TRUE(worlds.Output().PaddingIntact());
  return worlds.Output().Clone();
}

TEST(ProductionHost, KeepsItsWorldsAcrossFramesOfOneShapeAndRendersAsTheTestHost) {
  InProcessHost test_host(entryPointFunc);
  InProcessHost production(entryPointFunc, HostPolicy::PRODUCTION);
  StartInstance(test_host);
  StartInstance(production);
  struct SequenceFrame {
    FrameCase frame;
    int seed;
    std::size_t production_pairs;  // world pairs the production host has made after the frame
  };
  const FrameCase hd{PixelDepth::BITS_32, 48, 27, 0, RowOrder::TOP_DOWN, 5.0, 0};
  const FrameCase other{PixelDepth::BITS_32, 31, 40, 8, RowOrder::BOTTOM_UP, 9.0, 0};
  const FrameCase deep{PixelDepth::BITS_16, 31, 40, 8, RowOrder::BOTTOM_UP, 4.0, 1};
  const SequenceFrame sequence[] = {
      {hd, 0, 1}, {hd, 1, 1}, {other, 2, 2}, {other, 3, 2}, {deep, 4, 3}, {hd, 5, 4},
  };
  std::size_t test_pairs = 0;
  for (const SequenceFrame& step : sequence) {
    const FrameCase& c = step.frame;
    SCOPED_TRACE(testing::Message() << static_cast<int>(c.depth) << " bits " << c.width << "x"
                                    << c.height << " seed " << step.seed);
    const void* before = production.Worlds().Allocations() > 0
                             ? production.Worlds().Output().Layer()->data
                             : nullptr;
    const bool same_shape = production.Worlds().Allocations() == step.production_pairs;
    const HostWorld expected = RenderOnHostWorlds(test_host, c, step.seed);
    const HostWorld pooled = RenderOnHostWorlds(production, c, step.seed);
    EXPECT_TRUE(pooled.SamePixels(expected));
    EXPECT_FALSE(pooled.SamePixels(PatternedWorld(c, step.seed)));  // blurred at all
    EXPECT_EQ(production.Worlds().Allocations(), step.production_pairs);
    EXPECT_EQ(test_host.Worlds().Allocations(), ++test_pairs);  // fresh worlds every frame
    if (same_shape) {
      EXPECT_EQ(production.Worlds().Output().Layer()->data, before);
    }
  }
  EXPECT_TRUE(production.HostLedger().Calls().empty());
}

TEST(ProductionHost, FramesOfASequenceReuseTheFirstFramesMemory) {
  InProcessHost host(entryPointFunc, HostPolicy::PRODUCTION);
  StartInstance(host);
  const FrameCase frame{PixelDepth::BITS_32, 90, 70, 0, RowOrder::TOP_DOWN, 5.0, 0};
  Render(host, frame);
  const std::size_t after_first = host.Handles().Allocations();
  EXPECT_GT(after_first, 0u);
  for (int i = 0; i < 3; ++i) Render(host, frame);
  EXPECT_EQ(host.Handles().Allocations(), after_first);
  EXPECT_EQ(host.Handles().LiveCount(), 0u);
  EXPECT_LE(host.Handles().IdleBytes(), host.Handles().PeakBytes());
  EXPECT_GT(host.Handles().IdleBytes(), 0u);
}

TEST(ProductionHost, TestHostNeverReusesHandleMemory) {
  InProcessHost host(entryPointFunc);
  StartInstance(host);
  const FrameCase frame{PixelDepth::BITS_8, 20, 10, 0, RowOrder::TOP_DOWN, 5.0, 0};
  Render(host, frame);
  const std::size_t after_first = host.Handles().Allocations();
  Render(host, frame);
  EXPECT_EQ(host.Handles().Allocations(), 2 * after_first);
  EXPECT_EQ(host.Handles().IdleBytes(), 0u);
}

TEST(BlockPool, TakesTheSmallestIdleBlockThatFits) {
  BlockPool pool;
  PoolBlock small = pool.Take(100);
  PoolBlock large = pool.Take(1000);
  const unsigned char* small_bytes = small.bytes.get();
  const unsigned char* large_bytes = large.bytes.get();
  pool.Give(std::move(large), 10000);
  pool.Give(std::move(small), 10000);
  EXPECT_EQ(pool.IdleBytes(), 1100u);
  PoolBlock fits_small = pool.Take(80);
  EXPECT_EQ(fits_small.bytes.get(), small_bytes);
  PoolBlock fits_large = pool.Take(101);
  EXPECT_EQ(fits_large.bytes.get(), large_bytes);
  EXPECT_EQ(fits_large.capacity, 1000u);
  EXPECT_EQ(pool.Allocations(), 2u);
  PoolBlock fresh = pool.Take(5000);  // nothing idle is big enough
  EXPECT_EQ(pool.Allocations(), 3u);
  EXPECT_EQ(fresh.capacity, 5000u);
}

TEST(BlockPool, ReleasesTheSmallestIdleBlocksPastItsBound) {
  BlockPool pool;
  std::vector<PoolBlock> blocks;
  for (std::size_t size : {300u, 100u, 200u}) blocks.push_back(pool.Take(size));
  const unsigned char* largest = blocks[0].bytes.get();
  for (PoolBlock& block : blocks) pool.Give(std::move(block), 500);
  // 300 + 100 fit; adding 200 makes 600, so the 100 goes, leaving 200 + 300.
  EXPECT_EQ(pool.IdleBytes(), 500u);
  EXPECT_EQ(pool.Take(250).bytes.get(), largest);
  EXPECT_EQ(pool.Take(150).capacity, 200u);
  EXPECT_EQ(pool.Take(50).capacity, 50u);  // the 100 was released
}

// The renderer lends a frame's file buffer to the host while the module renders, and takes it back
// for the rendered pixels: the module's buffers land on it whatever it holds, and the render is
// the same.
TEST(ProductionHost, ALentBlockServesAWorkBufferAndComesBack) {
  const FrameCase frame{PixelDepth::BITS_32, 90, 70, 0, RowOrder::TOP_DOWN, 5.0, 0};
  InProcessHost plain(entryPointFunc, HostPolicy::PRODUCTION);
  StartInstance(plain);
  const HostWorld expected = Render(plain, frame);

  InProcessHost host(entryPointFunc, HostPolicy::PRODUCTION);
  StartInstance(host);
  // As large as all the frame's handles together, so larger than any one of them.
  const std::size_t size = static_cast<std::size_t>(plain.Handles().PeakBytes());
  PoolBlock lent{AllocateBlock(size, BlockUse::FRAME), size};
  std::memset(lent.bytes.get(), 0x5C, size);
  const unsigned char* lent_bytes = lent.bytes.get();
  host.Handles().Lend(std::move(lent));
  EXPECT_EQ(host.Handles().IdleBytes(), size);

  const HostWorld output = Render(host, frame);
  EXPECT_TRUE(output.SamePixels(expected));
  EXPECT_EQ(host.Handles().Allocations(), plain.Handles().Allocations() - 1);
  const PoolBlock back = host.Handles().Borrow(size);
  EXPECT_EQ(back.bytes.get(), lent_bytes);
  EXPECT_EQ(back.capacity, size);
  host.Handles().ReleaseIdle();
  EXPECT_EQ(host.Handles().IdleBytes(), 0u);
}

TEST(ProductionHost, TestHostKeepsNoLentMemory) {
  InProcessHost host(entryPointFunc);
  host.Handles().Lend(PoolBlock{AllocateBlock(4096, BlockUse::FRAME), 4096});
  EXPECT_EQ(host.Handles().IdleBytes(), 0u);
  const PoolBlock borrowed = host.Handles().Borrow(1000);
  ASSERT_TRUE(borrowed.bytes);
  EXPECT_EQ(borrowed.capacity, 1000u);
}

TEST(BlockPool, ReleaseReturnsEveryIdleBlock) {
  BlockPool pool;
  pool.Give(pool.Take(100), 1000);
  pool.Give(pool.Take(200), 1000);
  EXPECT_EQ(pool.IdleBytes(), 300u);
  pool.Release();
  EXPECT_EQ(pool.IdleBytes(), 0u);
  pool.Take(50);
  EXPECT_EQ(pool.Allocations(), 3u);  // nothing idle was left to serve it
}

// Committing writes a zero at the start of every 4096-byte page of the block and nothing else,
// whether one thread or several share the block.
TEST(LargeBlock, CommitPagesWritesTheFirstByteOfEachPageOnly) {
  constexpr std::size_t PAGE = 4096;
  constexpr std::size_t GUARD = 64;
  for (const std::size_t size :
       {std::size_t{1}, PAGE - 1, PAGE + 1, 3 * PAGE + 5, (std::size_t{20} << 20) + 123}) {
    const BlockBytes block = AllocateBlock(size + GUARD, BlockUse::WORK);
    ASSERT_TRUE(block);
    std::memset(block.get(), 0xAB, size + GUARD);
    CommitPages(block.get(), size);
    std::size_t wrong = 0;
    for (std::size_t at = 0; at < size + GUARD; ++at) {
      const unsigned char expected = at < size && at % PAGE == 0 ? 0 : 0xAB;
      wrong += block[at] != expected;
    }
    EXPECT_EQ(wrong, 0u) << "size " << size;
  }
}

// Kilobytes of huge pages in the mappings of this process that overlap [bytes, bytes + size).
std::size_t HugeKilobytesUnder(const unsigned char* bytes, std::size_t size) {
  const auto first = reinterpret_cast<std::uintptr_t>(bytes);
  std::ifstream maps("/proc/self/smaps");
  std::size_t kilobytes = 0;
  bool overlaps = false;
  for (std::string line; std::getline(maps, line);) {
    std::uintptr_t start = 0;
    std::uintptr_t end = 0;
    char dash = 0;
    std::istringstream range(line);
    if (range >> std::hex >> start >> dash >> end && dash == '-') {
      overlaps = start < first + size && first < end;
    } else if (overlaps && line.rfind("AnonHugePages:", 0) == 0) {
      kilobytes += std::stoul(line.substr(line.find(':') + 1));
    }
  }
  return kilobytes;
}

bool HugePagesOnAdviceOnly() {
  std::ifstream setting("/sys/kernel/mm/transparent_hugepage/enabled");
  std::string modes;
  std::getline(setting, modes);
  return modes.find("[madvise]") != std::string::npos;
}

// Work blocks always take huge pages; frame blocks take them until the process asks for none.
TEST(LargeBlock, FrameBlocksTakeHugePagesOnlyWhileAdvised) {
  if (!HugePagesOnAdviceOnly()) {
    GTEST_SKIP() << "the system's huge pages do not follow advice";
  }
  struct RestoreAdvice {
    ~RestoreAdvice() { AdviseHugeFramePages(true); }
  } restore;
  constexpr std::size_t SIZE = std::size_t{32} << 20;
  const auto huge_kilobytes = [&](BlockUse use) {
    const BlockBytes block = AllocateBlock(SIZE, use);
    EXPECT_TRUE(block);
    CommitPages(block.get(), SIZE);
    return HugeKilobytesUnder(block.get(), SIZE);
  };
  if (huge_kilobytes(BlockUse::FRAME) == 0) {
    GTEST_SKIP() << "the system granted no huge page this time";
  }
  AdviseHugeFramePages(false);
  EXPECT_EQ(huge_kilobytes(BlockUse::FRAME), 0u);
  EXPECT_GT(huge_kilobytes(BlockUse::WORK), 0u);
}

}  // namespace
}  // namespace tavik::inprocess
