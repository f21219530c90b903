#include "pipeline/WorkBuffers.h"

#include "pipeline/HandleOps.h"

namespace tavik {

WorkBuffers::WorkBuffers(PF_InData* in_data, const WorkBufferCounts& counts) : in_data_(in_data) {
  try {
    SetUp(counts);
  } catch (...) {
    // No destructor runs for a constructor that throws.
    ReleaseNoThrow();
    throw;
  }
}

WorkBuffers::~WorkBuffers() { ReleaseNoThrow(); }

void WorkBuffers::SetUp(const WorkBufferCounts& counts) {
  handles_[PLANE_A] = NewFloatHandle(in_data_, counts.planeFloats);
  if (handles_[PLANE_A] == nullptr) return;
  handles_[PLANE_B] = NewFloatHandle(in_data_, counts.planeFloats);
  if (handles_[PLANE_B] == nullptr) return;
  handles_[TAPS] = NewFloatHandle(in_data_, counts.tapsFloats);
  if (handles_[TAPS] == nullptr) return;
  handles_[MASK] = NewByteHandle(in_data_, counts.maskBytes);
  if (handles_[MASK] == nullptr) return;

  for (int buffer = PLANE_A; buffer < BUFFER_COUNT; ++buffer) {
    locked_[buffer] = buffer == MASK
                          ? static_cast<void*>(LockByteHandle(in_data_, handles_[buffer]))
                          : static_cast<void*>(LockFloatHandle(in_data_, handles_[buffer]));
    if (locked_[buffer] == nullptr) return;
  }
}

bool WorkBuffers::Ready() const {
  for (const void* pointer : locked_) {
    if (pointer == nullptr) return false;
  }
  return true;
}

void WorkBuffers::Release() {
  static constexpr Buffer RELEASE_ORDER[] = {PLANE_B, PLANE_A, TAPS, MASK};
  // Each slot is cleared before its host call, so a throw never leads to a second release.
  for (const Buffer buffer : RELEASE_ORDER) {
    if (locked_[buffer] == nullptr) continue;
    locked_[buffer] = nullptr;
    UnlockHandle(in_data_, handles_[buffer]);
  }
  for (const Buffer buffer : RELEASE_ORDER) {
    if (handles_[buffer] == nullptr) continue;
    const PF_Handle handle = handles_[buffer];
    handles_[buffer] = nullptr;
    DisposeHandle(in_data_, handle);
  }
}

void WorkBuffers::ReleaseNoThrow() noexcept {
  // Reached on the way out of an exception, or after Release() itself threw: the failure is
  // already on its way to the host, so each remaining step is still tried and none is reported.
  // Every round clears at least one slot, so the loop ends.
  while (true) {
    try {
      Release();
      return;
    } catch (...) {
    }
  }
}

}  // namespace tavik
