// What the module obtains from the host and must give back: memory handles, effect references
// and stream references. Each misuse is noted as a problem; whatever is still held at the end is
// listed by RawHost::Problems.
#include <algorithm>
#include <memory>
#include <string>
#include <utility>

#include "rawhost/RawHost.h"

namespace tavik::rawhost {

void** RawHost::NewHandle(std::uint64_t size) {
  auto block = std::make_unique<Block>();
  // A size of 0 still gets one byte, so the memory pointer is not null.
  block->bytes.assign(static_cast<std::size_t>(std::max<std::uint64_t>(size, 1)), 0);
  block->memory = block->bytes.data();
  // The handle is the address of the block's `memory` member. The block lives on the heap, so that
  // address holds when its owner moves into the map, where it also serves as the key.
  void** handle = &block->memory;
  handles_[handle] = std::move(block);
  return handle;
}

void* RawHost::LockHandle(void** handle) {
  const auto found = handles_.find(handle);
  if (found == handles_.end()) {
    problems_.push_back("lock of an unknown handle");
    return nullptr;
  }
  ++found->second->locks;
  return found->second->memory;
}

void RawHost::UnlockHandle(void** handle) {
  const auto found = handles_.find(handle);
  if (found == handles_.end() || found->second->locks == 0) {
    problems_.push_back("unlock of a handle not locked");
    return;
  }
  --found->second->locks;
}

void RawHost::DisposeHandle(void** handle) {
  const auto found = handles_.find(handle);
  if (found == handles_.end()) {
    problems_.push_back("dispose of an unknown handle");
    return;
  }
  // A locked handle is reported but still freed, so it does not show up again as not disposed.
  if (found->second->locks != 0) problems_.push_back("dispose of a locked handle");
  handles_.erase(found);
}

void* RawHost::NewEffect() { return effects_.emplace_back(std::make_unique<int>(0)).get(); }

bool RawHost::DisposeEffect(void* effect) {
  const auto found = std::find_if(effects_.begin(), effects_.end(),
                                  [effect](const auto& token) { return token.get() == effect; });
  if (found == effects_.end()) {
    problems_.push_back("dispose of an unknown effect reference");
    return false;
  }
  effects_.erase(found);
  return true;
}

// The reference is the address of a fresh token. Tokens stay in stream_tokens_ after
// DisposeStream, so no later stream reuses an address and a stale reference is recognised as
// unknown.
void* RawHost::NewStream(void* effect, std::int32_t index) {
  const bool known_effect =
      std::any_of(effects_.begin(), effects_.end(),
                  [effect](const auto& token) { return token.get() == effect; });
  if (!known_effect || index < 0 || index >= static_cast<std::int32_t>(params_.size())) {
    problems_.push_back("stream of parameter " + std::to_string(index) + " of an unknown effect");
    return nullptr;
  }
  void* stream = stream_tokens_.emplace_back(std::make_unique<int>(index)).get();
  streams_[stream] = index;
  return stream;
}

bool RawHost::DisposeStream(void* stream) {
  if (streams_.erase(stream) == 0) {
    problems_.push_back("dispose of an unknown stream reference");
    return false;
  }
  return true;
}

// Flags belong to the parameter, not the stream: two streams of parameter 2 share one value, and
// it outlasts both. The first request creates the entry as 0, and a std::map keeps the returned
// pointer good as others are added.
std::int32_t* RawHost::StreamFlagsOf(void* stream) {
  const auto found = streams_.find(stream);
  if (found == streams_.end()) {
    problems_.push_back("flags of an unknown stream reference");
    return nullptr;
  }
  return &stream_flags_[found->second];
}

// Looks up without creating an entry; a parameter whose flags were never requested reads as 0.
std::uint32_t RawHost::StreamFlags(std::int32_t index) const {
  const auto found = stream_flags_.find(index);
  return found == stream_flags_.end() ? 0u : static_cast<std::uint32_t>(found->second);
}

}  // namespace tavik::rawhost
