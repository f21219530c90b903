// The four work buffers of one frame, held in host handles for the duration of one schedule:
// plane A and plane B (width * height * 3 floats), the kernel taps and the opacity mask
// (width * height bytes).
//
// Set-up allocates plane A, plane B, taps and mask in that order and then locks them in the same
// order. It stops at the first handle or lock the host cannot provide; the frame then has no
// buffers (Ready() is false) and nothing may be written through them. Release unlocks B, A, taps,
// mask and then disposes of them in the same order, skipping whatever was never obtained. The
// destructor releases whatever is still held, so an exception does not leak a handle.
#pragma once

#include <cstdint>

#include "TavikHostApi.h"
#include "pipeline/WorkBufferSizes.h"

namespace tavik {

class WorkBuffers {
 public:
  WorkBuffers(PF_InData* in_data, const WorkBufferCounts& counts);
  ~WorkBuffers();

  WorkBuffers(const WorkBuffers&) = delete;
  WorkBuffers& operator=(const WorkBuffers&) = delete;

  // All four buffers are locked.
  bool Ready() const;

  float* PlaneA() const { return static_cast<float*>(locked_[PLANE_A]); }
  float* PlaneB() const { return static_cast<float*>(locked_[PLANE_B]); }
  float* Taps() const { return static_cast<float*>(locked_[TAPS]); }
  std::uint8_t* Mask() const { return static_cast<std::uint8_t*>(locked_[MASK]); }

  // Returns the buffers to the host. Throws PF_Err_BAD_CALLBACK_PARAM, after trying every step,
  // when the handle suite cannot be obtained for one of them; the destructor tries those again.
  void Release();

 private:
  enum Buffer { PLANE_A, PLANE_B, TAPS, MASK, BUFFER_COUNT };

  void SetUp(const WorkBufferCounts& counts);
  void ReleaseNoThrow() noexcept;

  PF_InData* in_data_;
  PF_Handle handles_[BUFFER_COUNT] = {};
  void* locked_[BUFFER_COUNT] = {};
};

}  // namespace tavik
