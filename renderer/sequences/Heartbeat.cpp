/*
 * Runs a background thread that writes the elapsed time at intervals for as long as the object
 * lives. The constructor starts the thread, and the destructor raises `done_` under the mutex,
 * wakes the thread and joins it, so no line appears after destruction.
 */
#include "renderer/sequences/Heartbeat.h"

#include <chrono>
#include <cstdio>

namespace tavik::renderer {

Heartbeat::Heartbeat(std::ostream* out, std::string name, double first_seconds,
                     double every_seconds) {
  if (out != nullptr) {
    thread_ = std::thread([this, out, name = std::move(name), first_seconds, every_seconds] {
      Beat(out, name, first_seconds, every_seconds);
    });
  }
}

Heartbeat::~Heartbeat() {
  {
    // The flag is set under the mutex so that the thread cannot test it, miss the notification and
    // then sleep until its next beat.
    const std::lock_guard<std::mutex> lock(mutex_);
    done_ = true;
  }
  done_signal_.notify_all();
  // With a null `out` no thread was started, and joining it would throw.
  if (thread_.joinable()) {
    thread_.join();
  }
}

void Heartbeat::Beat(std::ostream* out, const std::string& name, double first, double every) {
  const auto start = std::chrono::steady_clock::now();
  auto next = start + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                          std::chrono::duration<double>(first));
  std::unique_lock<std::mutex> lock(mutex_);
  // Returns false on a timeout, which means a line is due, and true once `done_` is set. The lock
  // is held again while the line is written, so the destructor waits for a line in progress.
  while (!done_signal_.wait_until(lock, next, [this] { return done_; })) {
    const double elapsed =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    char line[64];
    std::snprintf(line, sizeof line, "%.0f s", elapsed);
    *out << "tavikblur: rendering " << name << ": " << line << " so far\n" << std::flush;
    // Counts from the planned time, not from now, so delays do not add up: the default settings
    // beat at 5, 15 and 25 seconds.
    next += std::chrono::duration_cast<std::chrono::steady_clock::duration>(
        std::chrono::duration<double>(every));
  }
}

}  // namespace tavik::renderer
