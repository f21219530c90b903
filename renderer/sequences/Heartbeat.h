// A sign of life while the module renders one long frame: the module cannot report progress, so
// after a few seconds the elapsed time is shown, and again every few seconds, until the frame ends.
#pragma once

#include <condition_variable>
#include <mutex>
#include <ostream>
#include <string>
#include <thread>

namespace tavik::renderer {

class Heartbeat {
 public:
  // Silent when `out` is null.
  Heartbeat(std::ostream* out, std::string name, double first_seconds = 5.0,
            double every_seconds = 10.0);
  ~Heartbeat();
  Heartbeat(const Heartbeat&) = delete;
  Heartbeat& operator=(const Heartbeat&) = delete;

 private:
  void Beat(std::ostream* out, const std::string& name, double first, double every);

  std::mutex mutex_;
  std::condition_variable done_signal_;
  bool done_ = false;
  std::thread thread_;
};

}  // namespace tavik::renderer
