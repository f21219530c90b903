// Progress of a sequence: a bar redrawn in place on a terminal, one plain line per frame
// otherwise (logs, pipes), each with the elapsed time and an estimate of the time left, and a
// summary at the end.
#pragma once

#include <chrono>
#include <ostream>
#include <string>

namespace tavik::renderer {

class Progress {
 public:
  Progress(int total, bool terminal, std::ostream& out);

  // After frame `done` (1-based) of the total, described as e.g. "frame 12: a.0012.png".
  void FrameDone(int done, const std::string& description);
  // Ends a bar left part-drawn, so that a message after it starts on its own line.
  void Interrupt();
  // The summary line: frames, time, frames per second.
  void Finish(int frames);

 private:
  double Seconds() const;
  // "12.3 s, about 40 s left": elapsed time and an estimate from the frames so far.
  std::string Timing(int done) const;

  int total_;
  bool drawn_ = false;
  bool terminal_;
  std::ostream& out_;
  std::chrono::steady_clock::time_point start_;
};

}  // namespace tavik::renderer
