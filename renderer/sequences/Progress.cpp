/*
 * Writes the progress of a sequence to a stream, with times measured from the object's
 * construction. FrameDone either adds a line or redraws the bar, and `drawn_` remembers whether
 * the cursor still stands on an unfinished bar. Interrupt must be called before other text goes to
 * the same terminal, and Finish writes the summary after the last frame.
 */
#include "renderer/sequences/Progress.h"

#include <cstdio>

namespace tavik::renderer {
namespace {

constexpr int BAR_WIDTH = 30;

// Formats into a local buffer so that the precision settings of the caller's stream stay
// untouched.
std::string Fixed(double value, int decimals) {
  char text[32];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  return text;
}

}  // namespace

Progress::Progress(int total, bool terminal, std::ostream& out)
    : total_(total), terminal_(terminal), out_(out), start_(std::chrono::steady_clock::now()) {}

double Progress::Seconds() const {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
}

std::string Progress::Timing(int done) const {
  const double seconds = Seconds();
  std::string text = Fixed(seconds, 1) + " s";
  // No estimate without a finished frame, which would divide by zero, nor after the last one. With
  // 3 of 12 frames done in 6 s, 6 / 3 * 9 gives "about 18 s left".
  if (done > 0 && done < total_) {
    text += ", about " + Fixed(seconds / done * (total_ - done), 0) + " s left";
  }
  return text;
}

void Progress::FrameDone(int done, const std::string& description) {
  if (!terminal_) {
    out_ << "[" << done << "/" << total_ << "] " << description << "  (" << Timing(done) << ")\n"
         << std::flush;
    return;
  }
  // Integer division rounds down, so 10 of 40 frames fill 7 of 30 cells and the bar is full only
  // at the last frame. A total of 0 shows a full bar.
  const int filled = total_ > 0 ? done * BAR_WIDTH / total_ : BAR_WIDTH;
  const double seconds = Seconds();
  // The carriage return goes back over the old bar, and the escape sequence at the end clears what
  // a longer previous description left behind.
  out_ << "\r[" << std::string(static_cast<std::size_t>(filled), '#')
       << std::string(static_cast<std::size_t>(BAR_WIDTH - filled), ' ') << "] " << done << "/"
       << total_ << "  " << Fixed(seconds > 0 ? done / seconds : 0.0, 1) << " fps  " << Timing(done)
       << "  " << description << "\x1b[K" << std::flush;
  drawn_ = done != total_;
  if (!drawn_) {
    out_ << "\n";
  }
}

void Progress::Interrupt() {
  // Does nothing in plain-line mode or after the last frame, as both already ended their line. The
  // next FrameDone draws a whole new bar.
  if (drawn_) {
    out_ << "\n" << std::flush;
    drawn_ = false;
  }
}

void Progress::Finish(int frames) {
  const double seconds = Seconds();
  out_ << "rendered " << frames << (frames == 1 ? " frame" : " frames") << " in "
       << Fixed(seconds, 2) << " s (" << Fixed(seconds > 0 ? frames / seconds : 0.0, 2)
       << " frames per second)\n"
       << std::flush;
}

}  // namespace tavik::renderer
