/*
 * Keeps one instance's settings behind a lock and renders frames with them. SetParam and GetParam
 * convert host values through the shared params_, and Update renders with the same settings_, so a
 * parameter change waits for a running frame and shows in the next. A render that throws ends in a
 * plain copy of the input.
 */
#include "frei0r/Frei0rInstance.h"

#include <cstdio>
#include <cstring>
#include <exception>
#include <limits>

#include "runner/RunnerError.h"

namespace tavik::frei0r {

Frei0rInstance::Frei0rInstance(const Frei0rParams& params, unsigned int width, unsigned int height)
    : params_(params), width_(width), height_(height) {}

void Frei0rInstance::SetParam(int index, double value) {
  if (index < 0 || index >= PARAM_COUNT) return;
  const std::lock_guard<std::mutex> hold(lock_);
  params_.Apply(static_cast<Frei0rParam>(index), value, settings_);
}

double Frei0rInstance::GetParam(int index) {
  if (index < 0 || index >= PARAM_COUNT) return 0.0;
  const std::lock_guard<std::mutex> hold(lock_);
  return params_.Values(settings_)[static_cast<std::size_t>(index)];
}

void Frei0rInstance::Update(const std::uint32_t* input, std::uint32_t* output) {
  if (input == nullptr || output == nullptr || width_ == 0 || height_ == 0) return;
  // This is 536870911: up to it both sizes survive the casts to int, and width * 4 still fits an
  // int.
  constexpr auto LARGEST = static_cast<unsigned int>(std::numeric_limits<int>::max() / 4);
  const std::lock_guard<std::mutex> hold(lock_);
  try {
    if (width_ > LARGEST || height_ > LARGEST) {
      // Lands in the catch below, so an oversized frame is reported and passed through like any
      // other failure.
      throw runner::RunnerError("a frame of " + std::to_string(width_) + " x " +
                                std::to_string(height_) + " pixels is too large");
    }
    // The runner reads the frame whole before it writes, so in place is safe; it does not write
    // through the input.
    runner::MemoryFrame in =
        runner::PackedFrame(const_cast<std::uint32_t*>(input), static_cast<int>(width_),
                            static_cast<int>(height_), 4, runner::SampleDepth::UINT8);
    runner::MemoryFrame out = in;
    out.pixels = output;
    runner_.Render(in, out, settings_, runner::AlphaAssociation::STRAIGHT);
    return;
  } catch (const std::exception& failure) {
    if (!reported_) {
      std::fprintf(stderr, "tavikblur: %s; frames pass through unchanged\n", failure.what());
      reported_ = true;
    }
  }
  if (output != input) {
    // The product starts as size_t, since 65536 x 65536 would wrap to 0 in unsigned int.
    std::memcpy(output, input, std::size_t{width_} * height_ * sizeof(std::uint32_t));
  }
}

}  // namespace tavik::frei0r
