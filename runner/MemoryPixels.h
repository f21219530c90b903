// A frame in memory as the module's worlds: 8-bit and 16-bit frames with straight alpha render in
// worlds of their own depth, float frames in float worlds; premultiplied RGBA frames render in
// float worlds, their colour divided by alpha on the way in and multiplied back on the way out.
#pragma once

#include "runner/MemoryFrame.h"
#include "runner/WorldPixels.h"

namespace tavik::runner {

class MemoryPixels final : public WorldPixels {
 public:
  // Both frames must have passed CheckFrames and outlive this.
  MemoryPixels(const MemoryFrame& input, const MemoryFrame& output, AlphaAssociation alpha);

  inprocess::WorldShape Shape() const override;
  void FillInput(inprocess::HostWorld& input, inprocess::HandleStore& memory) override;
  void StoreOutput(const inprocess::HostWorld& input, inprocess::HostWorld& output,
                   inprocess::HandleStore& memory) override;

 private:
  MemoryFrame input_;
  MemoryFrame output_;
  bool premultiplied_;  // with an alpha channel to divide by
};

}  // namespace tavik::runner
