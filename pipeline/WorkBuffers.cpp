#include "pipeline/WorkBuffers.h"

#include <exception>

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
  handles_[PLANE_A] = NewFloatHandle(in_data_, counts.plane_floats);
  if (handles_[PLANE_A] == nullptr) return;
  handles_[PLANE_B] = NewFloatHandle(in_data_, counts.plane_floats);
  if (handles_[PLANE_B] == nullptr) return;
  handles_[TAPS] = NewFloatHandle(in_data_, counts.taps_floats);
  if (handles_[TAPS] == nullptr) return;
  handles_[MASK] = NewByteHandle(in_data_, counts.mask_bytes);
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
  // Every step is tried even after one failed, so a suite refused for one call keeps nothing
  // else from going back; the first failure is reported afterwards. A step whose suite was
  // refused never reached the host: its slot stays set for the destructor's second attempt, and
  // a handle that is still locked is not disposed.
  std::exception_ptr failure;
  const auto step = [&](void (*host_call)(PF_InData*, PF_Handle), PF_Handle handle) {
    try {
      host_call(in_data_, handle);
      return true;
    } catch (...) {
      if (!failure) failure = std::current_exception();
      return false;
    }
  };
  for (const Buffer buffer : RELEASE_ORDER) {
    if (locked_[buffer] != nullptr && step(UnlockHandle, handles_[buffer])) {
      locked_[buffer] = nullptr;
    }
  }
  for (const Buffer buffer : RELEASE_ORDER) {
    if (handles_[buffer] != nullptr && locked_[buffer] == nullptr &&
        step(DisposeHandle, handles_[buffer])) {
      handles_[buffer] = nullptr;
    }
  }
  if (failure) std::rethrow_exception(failure);
}

void WorkBuffers::ReleaseNoThrow() noexcept {
  // Reached on the way out of an exception, or when Release() was never called or failed: what
  // is still held gets one more attempt, and a failure here has nowhere to go.
  try {
    Release();
  } catch (...) {
  }
}

}  // namespace tavik
