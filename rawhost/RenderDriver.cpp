// One frame: the input and output worlds, then the smart pre-render and smart render with their
// extra records, or the classic render with every parameter's value; afterwards, whether the
// module kept out of the input and of the output's padding.
#include <algorithm>
#include <cstring>
#include <vector>

#include "rawhost/Callbacks.h"
#include "rawhost/PublishedOffsets.h"
#include "rawhost/RawHost.h"
#include "rawhost/RawWorlds.h"
#include "rawhost/RecordBytes.h"

namespace tavik::rawhost {
namespace {

// The host asks for every channel: alpha, red, green and blue.
constexpr std::int32_t CHANNEL_MASK_ARGB = 0xF;

// A PF_PreRenderInput or PF_SmartRenderInput asking for the whole frame at its depth.
void FillRequest(Bytes& input, const RawFrame& frame) {
  // Clears whatever is not set below. The same offsets serve both input records, so the caller
  // only has to supply a buffer of the right size.
  std::fill(input.begin(), input.end(), 0);
  PutRect(input.data(), published::REQUEST_RECT, {0, 0, frame.width, frame.height});
  Put(input.data(), published::REQUEST_CHANNEL_MASK, CHANNEL_MASK_ARGB);
  Put(input.data(), published::INPUT_BITDEPTH, static_cast<std::int16_t>(frame.bits));
}

}  // namespace

// Returns the module's own answer to the command. Breaches found by the host go to problems_
// instead, so a result of ERR_NONE alone does not mean that the render passed.
std::int32_t RawHost::Render(const RawFrame& frame, std::vector<unsigned char>* pixels) {
  // Borrowed from the caller for the length of the command and reset to null before returning.
  frame_ = &frame;
  // Multiplies before dividing: four channels of 16 bits give 4 * 16 / 8 = 8 bytes.
  pixel_size_ = published::PIXEL_CHANNELS * static_cast<std::size_t>(frame.bits) / 8;
  input_ = MakeWorld(frame, pixel_size_, frame.row_padding, frame.bottom_up);
  // The source rows are packed with row 0 first. RowOf finds each target row, so the same loop
  // fills top-down and bottom-up worlds.
  for (std::int32_t y = 0; y < frame.height; ++y) {
    std::memcpy(RowOf(input_, y),
                frame.input.data() + input_.row_bytes * static_cast<std::size_t>(y),
                input_.row_bytes);
  }
  // Taken after the pixels are in place and with the padding included, so a changed byte anywhere
  // in the block shows up later.
  const Bytes input_before = input_.block;
  // One pixel of padding after each output row shows a write past the row's end.
  output_ = MakeWorld(frame, pixel_size_, static_cast<std::int32_t>(pixel_size_), false);
  // The reference for the padding check; the pixels themselves are expected to change.
  const Bytes output_before = output_.block;
  PrepareInData(&frame);
  // Counts entry 0 too, so five added parameters give 6.
  Put<std::int32_t>(in_data_.data(), published::IN_NUM_PARAMS,
                    static_cast<std::int32_t>(params_.size()));

  const std::int32_t err = frame.classic ? RenderClassic() : RenderSmart(frame);

  if (input_.block != input_before) problems_.push_back("the module wrote into the input world");
  // Compares the padding behind each row with the same bytes of the snapshot. With 3 pixels of 8
  // bytes and a stride of 32, row 1 has its padding at 32 + 24 = 56. The first damaged row ends
  // the search, so the problem is reported once per render.
  for (std::int32_t y = 0; y < frame.height; ++y) {
    const unsigned char* pad = RowOf(output_, y) + output_.row_bytes;
    const std::size_t at = static_cast<std::size_t>(pad - output_.block.data());
    if (!std::equal(pad, pad + pixel_size_,
                    output_before.begin() + static_cast<std::ptrdiff_t>(at))) {
      problems_.push_back("the module wrote past an output row");
      break;
    }
  }
  *pixels = WorldPixels(output_, frame.height);
  frame_ = nullptr;
  return err;
}

// Smart render is sent only when pre-render answers ERR_NONE. The extra records hold bare pointers
// to the local buffers, which therefore have to stay alive and unresized until Send returns.
std::int32_t RawHost::RenderSmart(const RawFrame& frame) {
  Bytes pre_input(published::PRE_RENDER_INPUT_SIZE);
  FillRequest(pre_input, frame);
  Bytes pre_output(published::PRE_RENDER_OUTPUT_SIZE, 0);
  Bytes pre_callbacks = PreRenderCallbacks();
  Bytes pre_extra(published::PRE_RENDER_EXTRA_SIZE);
  Put(pre_extra.data(), published::PRE_RENDER_EXTRA_INPUT, pre_input.data());
  Put(pre_extra.data(), published::PRE_RENDER_EXTRA_OUTPUT, pre_output.data());
  Put(pre_extra.data(), published::PRE_RENDER_EXTRA_CB, pre_callbacks.data());
  // Cleared here and again at the end, so that no checkout carries over from one render to
  // another.
  layer_checkouts_.clear();
  std::int32_t err = Send(CMD_SMART_PRE_RENDER, nullptr, nullptr, pre_extra.data());
  if (err == ERR_NONE) {
    const Rect whole{0, 0, frame.width, frame.height};
    // Both rectangles must equal the request exactly. A difference is recorded, and the smart
    // render still runs.
    if (GetRect(pre_output.data(), published::PRE_OUT_RESULT_RECT) != whole ||
        GetRect(pre_output.data(), published::PRE_OUT_MAX_RESULT_RECT) != whole) {
      problems_.push_back("pre-render result is not the whole layer");
    }
    if (Get<std::int16_t>(pre_output.data(), published::PRE_OUT_FLAGS) !=
        published::RENDER_OUTPUT_FLAG_RETURNS_EXTRA_PIXELS) {
      problems_.push_back("pre-render does not return extra pixels");
    }
    Bytes smart_input(published::SMART_RENDER_INPUT_SIZE);
    FillRequest(smart_input, frame);
    // Hands the pointer that the module stored during pre-render back to it, without looking at
    // what it points to.
    Put(smart_input.data(), published::SMART_INPUT_PRE_RENDER_DATA,
        Get<void*>(pre_output.data(), published::PRE_OUT_PRE_RENDER_DATA));
    Bytes smart_callbacks = SmartRenderCallbacks();
    Bytes smart_extra(published::SMART_RENDER_EXTRA_SIZE);
    Put(smart_extra.data(), published::SMART_RENDER_EXTRA_INPUT, smart_input.data());
    Put(smart_extra.data(), published::SMART_RENDER_EXTRA_CB, smart_callbacks.data());
    err = Send(CMD_SMART_RENDER, nullptr, nullptr, smart_extra.data());
  }
  layer_checkouts_.clear();
  return err;
}

// Builds one value record per registered parameter, in index order, and passes the module an array
// of pointers to them.
std::int32_t RawHost::RenderClassic() {
  std::vector<Bytes> values;
  values.reserve(params_.size());
  for (std::size_t i = 0; i < params_.size(); ++i) {
    values.push_back(ValueRecord(static_cast<std::int32_t>(i)));
  }
  // Replaces the layer's value with the input world's record. The pixels are not copied: the
  // record's data pointer still leads to input_.block.
  std::memcpy(values[INPUT_LAYER_INDEX].data() + published::PARAM_U, input_.record.data(),
              published::WORLD_SIZE);
  // Collected after values has stopped growing, so the addresses remain good for the whole
  // command.
  std::vector<void*> pointers;
  pointers.reserve(values.size());
  for (Bytes& value : values) pointers.push_back(value.data());
  // The module gets a copy of the record, so a change to its fields cannot mislead the row checks
  // in Render. The pixels still land in output_.block, because the copied data pointer is the
  // same.
  Bytes output_record = output_.record;
  return Send(CMD_RENDER, pointers.data(), output_record.data(), nullptr);
}

}  // namespace tavik::rawhost
