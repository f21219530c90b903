// Parameters: the definitions the module adds during parameter setup, kept as the records it
// passed, and their values checked out for a frame, by the published offsets of PF_ParamDef.
#include <algorithm>
#include <cstring>
#include <string>
#include <utility>

#include "rawhost/PublishedOffsets.h"
#include "rawhost/RawHost.h"
#include "rawhost/RecordBytes.h"
#include "windows/frames/FrameCases.h"

namespace tavik::rawhost {
namespace {

// add_param's index that appends the definition, whatever its position.
constexpr std::int32_t APPEND_PARAM = -1;

// Where a popup's choices or a checkbox's label sit in its definition; 0 for other kinds.
std::size_t LabelOffset(std::int32_t type) {
  switch (type) {
    case published::PARAM_TYPE_POPUP:
      return published::PARAM_U + published::POPUP_NAMES;
    case published::PARAM_TYPE_CHECKBOX:
      return published::PARAM_U + published::CHECK_BOX_NAME;
    default:
      return 0;
  }
}

}  // namespace

std::int32_t RawHost::AddParam(std::int32_t index, const unsigned char* def) {
  if (index != APPEND_PARAM && index != static_cast<std::int32_t>(params_.size())) {
    problems_.push_back("add_param at index " + std::to_string(index));
    return ERR_BAD_CALLBACK_PARAM;
  }
  Bytes copy(def, def + published::PARAM_SIZE);
  // The module's strings may not outlive its library: the host keeps its own.
  if (const std::size_t at = LabelOffset(Get<std::int32_t>(def, published::PARAM_TYPE))) {
    if (const char* text = Get<const char*>(def, at)) {
      Put(copy.data(), at, strings_.emplace_back(text).c_str());
    }
  }
  params_.push_back(std::move(copy));
  return ERR_NONE;
}

Bytes RawHost::ValueRecord(std::int32_t index) const {
  Bytes record = params_.at(static_cast<std::size_t>(index));
  if (frame_ == nullptr || index == INPUT_LAYER_INDEX) return record;
  unsigned char* u = record.data() + published::PARAM_U;
  switch (index) {
    case crosscheck::PARAM_AMOUNT:
      Put(u, published::FLOAT_VALUE, frame_->amount);
      break;
    case crosscheck::PARAM_SMOOTHNESS:
      Put(u, published::SLIDER_VALUE, frame_->smoothness);
      break;
    case crosscheck::PARAM_REPEAT:
      Put(u, published::SLIDER_VALUE, frame_->repeat);
      break;
    case crosscheck::PARAM_BIAS:
      Put(u, published::POPUP_VALUE, frame_->bias);
      break;
    default:
      Put(u, published::CHECK_BOX_VALUE, frame_->legacy);
      break;
  }
  return record;
}

std::int32_t RawHost::CheckoutParam(std::int32_t index, std::int32_t time, std::int32_t step,
                                    std::uint32_t scale, unsigned char* record) {
  if (index < 0 || index >= static_cast<std::int32_t>(params_.size())) {
    problems_.push_back("checkout_param of parameter " + std::to_string(index));
    return ERR_BAD_CALLBACK_PARAM;
  }
  const unsigned char* in = in_data_.data();
  if (time != Get<std::int32_t>(in, published::IN_CURRENT_TIME) ||
      step != Get<std::int32_t>(in, published::IN_TIME_STEP) ||
      scale != Get<std::uint32_t>(in, published::IN_TIME_SCALE)) {
    problems_.push_back("checkout_param at another time than the frame's");
  }
  Bytes value = ValueRecord(index);
  if (index == INPUT_LAYER_INDEX) {
    std::memcpy(value.data() + published::PARAM_U, input_.record.data(), published::WORLD_SIZE);
  }
  std::memcpy(record, value.data(), published::PARAM_SIZE);
  param_checkouts_.push_back(record);
  return ERR_NONE;
}

std::int32_t RawHost::CheckinParam(const unsigned char* record) {
  const auto found = std::find(param_checkouts_.begin(), param_checkouts_.end(), record);
  if (found == param_checkouts_.end()) {
    problems_.push_back("checkin_param of a record not checked out");
    return ERR_BAD_CALLBACK_PARAM;
  }
  param_checkouts_.erase(found);
  return ERR_NONE;
}

}  // namespace tavik::rawhost
