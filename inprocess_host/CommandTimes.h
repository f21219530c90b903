// Where a command's time went, as the host sees it from its own callbacks, without looking inside
// the module: the time in the host's world copy, and the stretch between the module's last handle
// lock and its first unlock, when it works on its buffers alone (copy-in, passes, write-back).
#pragma once

#include <chrono>
#include <optional>

namespace tavik::inprocess {

class CommandTimes {
 public:
  using Clock = std::chrono::steady_clock;

  void Start() { *this = CommandTimes{}; }
  void AddCopy(Clock::duration spent) { copy_ += spent; }
  void Locked() {
    last_lock_ = Clock::now();
    first_unlock_.reset();
  }
  void Unlocking() {
    if (last_lock_ && !first_unlock_) first_unlock_ = Clock::now();
  }

  double CopyMilliseconds() const { return Milliseconds(copy_); }
  // 0 when the command locked no handle or never unlocked one after its last lock.
  double LockedWorkMilliseconds() const {
    return last_lock_ && first_unlock_ ? Milliseconds(*first_unlock_ - *last_lock_) : 0.0;
  }

 private:
  static double Milliseconds(Clock::duration spent) {
    return std::chrono::duration<double, std::milli>(spent).count();
  }

  Clock::duration copy_{};
  std::optional<Clock::time_point> last_lock_;
  std::optional<Clock::time_point> first_unlock_;
};

}  // namespace tavik::inprocess
