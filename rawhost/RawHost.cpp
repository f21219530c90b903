// The host's commands: the records it passes with each selector, and what it checks after.
#include "rawhost/RawHost.h"

#include <algorithm>

#include "rawhost/Callbacks.h"
#include "rawhost/PublishedOffsets.h"
#include "rawhost/RecordBytes.h"
#include "rawhost/SuiteTables.h"

namespace tavik::rawhost {
namespace {

// Send sets this for the length of one command, and Enter hands it to the callbacks.
RawHost* g_current = nullptr;

// What this host tells the module about itself and the frame's time; the module must check out
// its parameters at the time it is given.
constexpr std::int32_t QUALITY = 1;
constexpr std::int16_t SPEC_VERSION_MAJOR = 13, SPEC_VERSION_MINOR = 2;
constexpr std::int32_t CURRENT_TIME = 0, TIME_STEP = 1, TOTAL_TIME = 1, LOCAL_TIME_STEP = 1;
constexpr std::uint32_t TIME_SCALE = 24;           // frames per second
// The stored value is 180 * 65536 = 11796480.
constexpr std::int32_t SHUTTER_ANGLE = 180 << 16;  // degrees, 16.16 fixed point

}  // namespace

// The tables are built once and PrepareInData hands out their addresses, so these vectors must not
// be resized or replaced while a command runs.
RawHost::RawHost(RawEntry entry) : entry_(entry) {
  utils_ = UtilCallbacks();
  basic_ = BasicSuite();
  suites_ = Suites();
  // The input layer, before any definition the module adds.
  params_.emplace_back(published::PARAM_SIZE, 0);
  out_data_.assign(published::OUT_DATA_SIZE, 0);
}

RawHost::~RawHost() = default;

RawHost* RawHost::Current() { return g_current; }

RawHost* RawHost::Enter(const char* slot) {
  if (g_current != nullptr) g_current->Called(slot);
  return g_current;
}

// Builds the record anew on each call, so nothing the module wrote into it carries over. Without a
// frame the size is 0 by 0 and both downsample factors are 1/1. Call it after any change to the
// length of params_, which it records.
void RawHost::PrepareInData(const RawFrame* frame) {
  in_data_ = InDataWithCallbacks();
  unsigned char* in = in_data_.data();
  Put(in, published::IN_UTILS, utils_.data());
  Put(in, published::IN_EFFECT_REF, EffectRef());
  Put(in, published::IN_QUALITY, QUALITY);
  Put(in, published::IN_VERSION + published::VERSION_MAJOR, SPEC_VERSION_MAJOR);
  Put(in, published::IN_VERSION + published::VERSION_MINOR, SPEC_VERSION_MINOR);
  Put(in, published::IN_NUM_PARAMS, static_cast<std::int32_t>(params_.size()));
  Put(in, published::IN_CURRENT_TIME, CURRENT_TIME);
  Put(in, published::IN_TIME_STEP, TIME_STEP);
  Put(in, published::IN_TOTAL_TIME, TOTAL_TIME);
  Put(in, published::IN_LOCAL_TIME_STEP, LOCAL_TIME_STEP);
  Put(in, published::IN_TIME_SCALE, TIME_SCALE);
  Put(in, published::IN_SHUTTER_ANGLE, SHUTTER_ANGLE);
  const std::int32_t width = frame == nullptr ? 0 : frame->width;
  const std::int32_t height = frame == nullptr ? 0 : frame->height;
  Put(in, published::IN_WIDTH, width);
  Put(in, published::IN_HEIGHT, height);
  PutRect(in, published::IN_EXTENT_HINT, {0, 0, width, height});
  for (std::size_t scale : {published::IN_DOWNSAMPLE_X, published::IN_DOWNSAMPLE_Y}) {
    PutRational(in, scale, frame == nullptr ? 1 : frame->downsample_num,
                frame == nullptr ? 1u : frame->downsample_den);
  }
  PutRational(in, published::IN_PIXEL_ASPECT_RATIO, 1, 1);
  Put(in, published::IN_PICA_BASIC, basic_.data());
}

// Runs one command on the in_data_ prepared before it. The previous current host is put back
// afterwards, so a command sent from inside another leaves the outer one with its host.
std::int32_t RawHost::Send(std::int32_t cmd, void** params, void* output, void* extra) {
  RawHost* outer = g_current;
  g_current = this;
  // Fields the module does not set read as 0, not as the last command's answers.
  std::fill(out_data_.begin(), out_data_.end(), 0);
  const std::int32_t err = entry_(cmd, in_data_.data(), out_data_.data(), params, output, extra);
  g_current = outer;
  // Parameters must come back within the command that took them. Leftovers make one problem, and
  // the list is emptied so that the next command is not blamed for them.
  if (!param_checkouts_.empty()) {
    problems_.push_back(std::to_string(param_checkouts_.size()) +
                        " parameter check-out(s) still out after selector " + std::to_string(cmd));
    param_checkouts_.clear();
  }
  return err;
}

std::int32_t RawHost::GlobalSetup() {
  PrepareInData(nullptr);
  return Send(CMD_GLOBAL_SETUP, nullptr, nullptr, nullptr);
}

std::int32_t RawHost::About(std::string* message) {
  PrepareInData(nullptr);
  const std::int32_t err = Send(CMD_ABOUT, nullptr, nullptr, nullptr);
  // The text may fill the whole field without a terminator, so its length is bounded by the
  // field's size.
  const char* text = reinterpret_cast<const char*>(out_data_.data() + published::OUT_RETURN_MSG);
  *message = std::string(text, strnlen(text, published::OUT_RETURN_MSG_SIZE));
  return err;
}

std::int32_t RawHost::ParamsSetup() {
  // Keeps only the input layer, so a repeated setup starts afresh. The records go before strings_,
  // because they point into it.
  params_.resize(1);
  strings_.clear();
  PrepareInData(nullptr);
  const std::int32_t err = Send(CMD_PARAMS_SETUP, nullptr, nullptr, nullptr);
  const auto num_params = Get<std::int32_t>(out_data_.data(), published::OUT_NUM_PARAMS);
  // The count includes the input layer: a module that adds 3 definitions has to report 4. A failed
  // command is not checked.
  if (err == ERR_NONE && num_params != static_cast<std::int32_t>(params_.size())) {
    problems_.push_back("num_params is " + std::to_string(num_params) + " but " +
                        std::to_string(params_.size()) + " parameters exist");
  }
  return err;
}

std::int32_t RawHost::UpdateParamsUI() {
  PrepareInData(nullptr);
  return Send(CMD_UPDATE_PARAMS_UI, nullptr, nullptr, nullptr);
}

// Adds what is held at this moment to a copy of the list, so asking twice does not store the same
// entries twice.
std::vector<std::string> RawHost::Problems() const {
  std::vector<std::string> all = problems_;
  // Each entry is listed whatever its count, so a suite released in full has to be gone from the
  // map.
  for (const auto& [suite, count] : suites_held_) {
    all.push_back("suite " + suite + " still held " + std::to_string(count) + " time(s)");
  }
  if (!handles_.empty()) all.push_back(std::to_string(handles_.size()) + " handle(s) not disposed");
  if (!effects_.empty()) all.push_back("effect reference(s) not disposed");
  if (!streams_.empty()) all.push_back("stream reference(s) not disposed");
  return all;
}

}  // namespace tavik::rawhost
