#include "rawhost/RawHost.h"

#include <algorithm>
#include <array>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <utility>

#include "rawhost/PublishedOffsets.h"

namespace tavik::rawhost {

namespace {

using Bytes = std::vector<unsigned char>;

RawHost* g_current = nullptr;

template <typename T>
void Put(void* base, std::size_t offset, T value) {
  std::memcpy(static_cast<unsigned char*>(base) + offset, &value, sizeof value);
}

template <typename T>
T Get(const void* base, std::size_t offset) {
  T value;
  std::memcpy(&value, static_cast<const unsigned char*>(base) + offset, sizeof value);
  return value;
}

// A function pointer's bytes, written into a table slot.
template <typename Function>
void PutFunction(Bytes& table, std::size_t offset, Function* function) {
  std::memcpy(table.data() + offset, &function, sizeof function);
}

// ---- Traps: one function per slot, named "<table>+<offset>". ----
constexpr std::size_t MAX_TRAPS = 256;

std::vector<std::string>& TrapNames() {
  static std::vector<std::string> names;
  return names;
}

template <std::size_t Index>
std::int64_t Trap() {
  if (g_current != nullptr) {
    const std::string& name = TrapNames().at(Index);
    g_current->Called(name);
    g_current->Problem("trap " + name + " was called");
  }
  return ERR_BAD_CALLBACK_PARAM;
}

using TrapFunction = std::int64_t (*)();

template <std::size_t... Index>
std::array<TrapFunction, MAX_TRAPS> MakeTraps(std::index_sequence<Index...>) {
  return {&Trap<Index>...};
}

TrapFunction TrapFor(const std::string& name) {
  static const std::array<TrapFunction, MAX_TRAPS> traps =
      MakeTraps(std::make_index_sequence<MAX_TRAPS>());
  std::vector<std::string>& names = TrapNames();
  auto found = std::find(names.begin(), names.end(), name);
  if (found == names.end()) {
    names.push_back(name);
    found = names.end() - 1;
  }
  return traps.at(static_cast<std::size_t>(found - names.begin()));
}

// A table of `size` bytes whose 8-byte slots below `functions_end` all hold traps, but for the
// data members at `data`.
Bytes TrappedTable(const char* name, std::size_t size, std::size_t functions_end,
                   std::initializer_list<std::size_t> data = {}) {
  Bytes table(size, 0);
  for (std::size_t offset = 0; offset < functions_end; offset += 8) {
    if (std::find(data.begin(), data.end(), offset) != data.end()) continue;
    PutFunction(table, offset, TrapFor(std::string(name) + "+" + std::to_string(offset)));
  }
  return table;
}

// Notes the call of a slot and answers the current host (null outside a command).
RawHost* Enter(const char* slot) {
  if (g_current != nullptr) g_current->Called(slot);
  return g_current;
}

// ---- PF_InteractCallbacks ----
std::int32_t OnCheckoutParam(void* effect_ref, std::int32_t index, std::int32_t time,
                             std::int32_t step, std::uint32_t scale, void* param) {
  RawHost* host = Enter("PF_InteractCallbacks+0");
  if (host == nullptr || effect_ref != host->EffectRef() || param == nullptr) {
    return ERR_BAD_CALLBACK_PARAM;
  }
  return host->CheckoutParam(index, time, step, scale, static_cast<unsigned char*>(param));
}

std::int32_t OnCheckinParam(void* effect_ref, void* param) {
  RawHost* host = Enter("PF_InteractCallbacks+8");
  if (host == nullptr || effect_ref != host->EffectRef()) return ERR_BAD_CALLBACK_PARAM;
  return host->CheckinParam(static_cast<const unsigned char*>(param));
}

std::int32_t OnAddParam(void* effect_ref, std::int32_t index, void* def) {
  RawHost* host = Enter("PF_InteractCallbacks+16");
  if (host == nullptr || effect_ref != host->EffectRef() || def == nullptr) {
    return ERR_BAD_CALLBACK_PARAM;
  }
  return host->AddParam(index, static_cast<const unsigned char*>(def));
}

// ---- PF_UtilCallbacks ----
std::int32_t WorldCopy(void* effect_ref, void* src, void* dst, void* src_r, void* dst_r) {
  RawHost* host = Enter("PF_UtilCallbacks+64");
  if (host == nullptr || effect_ref != host->EffectRef() || src == nullptr || dst == nullptr) {
    return ERR_BAD_CALLBACK_PARAM;
  }
  const auto rect = [](const void* record, const void* r) {
    std::array<std::int32_t, 4> box{0, 0, Get<std::int32_t>(record, published::WORLD_WIDTH),
                                    Get<std::int32_t>(record, published::WORLD_HEIGHT)};
    if (r != nullptr) {
      for (std::size_t i = 0; i < 4; ++i) box[i] = Get<std::int32_t>(r, 4 * i);
    }
    return box;
  };
  const std::array<std::int32_t, 4> from = rect(src, src_r), to = rect(dst, dst_r);
  const std::int32_t width = std::min(from[2] - from[0], to[2] - to[0]);
  const std::int32_t height = std::min(from[3] - from[1], to[3] - to[1]);
  auto* src_data = Get<unsigned char*>(src, published::WORLD_DATA);
  auto* dst_data = Get<unsigned char*>(dst, published::WORLD_DATA);
  const auto src_rowbytes = std::ptrdiff_t{Get<std::int32_t>(src, published::WORLD_ROWBYTES)};
  const auto dst_rowbytes = std::ptrdiff_t{Get<std::int32_t>(dst, published::WORLD_ROWBYTES)};
  const auto pixel = static_cast<std::ptrdiff_t>(host->PixelSize());
  for (std::int32_t y = 0; y < height; ++y) {
    std::memmove(dst_data + dst_rowbytes * (to[1] + y) + pixel * to[0],
                 src_data + src_rowbytes * (from[1] + y) + pixel * from[0],
                 static_cast<std::size_t>(width) * host->PixelSize());
  }
  return ERR_NONE;
}

char* AnsiStrcpy(char* dest, const char* src) {
  Enter("PF_UtilCallbacks+336");
  return std::strcpy(dest, src);
}

// ---- "PF ANSI Suite" 1: sprintf writes return_msg only, so never past its 256 bytes. ----
#if defined(__GNUC__)
__attribute__((format(printf, 2, 3)))
#endif
int AnsiSprintf(char* buffer, const char* format, ...) {
  RawHost* host = Enter("PF_ANSICallbacksSuite1+120");
  std::va_list args;
  va_start(args, format);
  const int written = std::vsnprintf(buffer, published::OUT_RETURN_MSG_SIZE, format, args);
  va_end(args);
  if (host != nullptr && written >= static_cast<int>(published::OUT_RETURN_MSG_SIZE)) {
    host->Problem("sprintf: " + std::to_string(written) + " characters do not fit return_msg");
  }
  return written;
}

// ---- "PF Handle Suite" 2 ----
void** HostNewHandle(std::uint64_t size) {
  RawHost* host = Enter("PF_HandleSuite1+0");
  return host == nullptr ? nullptr : host->NewHandle(size);
}
void* HostLockHandle(void** handle) {
  RawHost* host = Enter("PF_HandleSuite1+8");
  return host == nullptr ? nullptr : host->LockHandle(handle);
}
void HostUnlockHandle(void** handle) {
  if (RawHost* host = Enter("PF_HandleSuite1+16")) host->UnlockHandle(handle);
}
void HostDisposeHandle(void** handle) {
  if (RawHost* host = Enter("PF_HandleSuite1+24")) host->DisposeHandle(handle);
}

// ---- SPBasicSuite ----
std::int32_t OnAcquireSuite(const char* name, std::int32_t version, const void** suite) {
  RawHost* host = Enter("SPBasicSuite+0");
  if (host == nullptr || name == nullptr || suite == nullptr) return 1;
  const void* table = host->AcquireSuite(name, version);
  if (table == nullptr) return 1;
  *suite = table;
  return 0;
}
std::int32_t OnReleaseSuite(const char* name, std::int32_t version) {
  RawHost* host = Enter("SPBasicSuite+8");
  return host != nullptr && name != nullptr && host->ReleaseSuite(name, version) ? 0 : 1;
}

// ---- AEGP suites ----
std::int32_t GetNewEffectForEffect(std::int32_t, void* effect_ref, void** effect) {
  RawHost* host = Enter("AEGP_PFInterfaceSuite1+8");
  if (host == nullptr || effect_ref != host->EffectRef() || effect == nullptr) {
    return ERR_BAD_CALLBACK_PARAM;
  }
  *effect = host->NewEffect();
  return ERR_NONE;
}
std::int32_t OnDisposeEffect(void* effect) {
  RawHost* host = Enter("AEGP_EffectSuite3+64");
  return host != nullptr && host->DisposeEffect(effect) ? ERR_NONE : ERR_BAD_CALLBACK_PARAM;
}
std::int32_t GetNewEffectStreamByIndex(std::int32_t, void* effect, std::int32_t index,
                                       void** stream) {
  RawHost* host = Enter("AEGP_StreamSuite2+40");
  if (host == nullptr || stream == nullptr) return ERR_BAD_CALLBACK_PARAM;
  *stream = host->NewStream(effect, index);
  return *stream == nullptr ? ERR_BAD_CALLBACK_PARAM : ERR_NONE;
}
std::int32_t OnDisposeStream(void* stream) {
  RawHost* host = Enter("AEGP_StreamSuite2+56");
  return host != nullptr && host->DisposeStream(stream) ? ERR_NONE : ERR_BAD_CALLBACK_PARAM;
}
std::int32_t GetDynamicStreamFlags(void* stream, std::uint32_t* flags) {
  RawHost* host = Enter("AEGP_DynamicStreamSuite3+32");
  std::int32_t* known = host == nullptr ? nullptr : host->StreamFlagsOf(stream);
  if (known == nullptr || flags == nullptr) return ERR_BAD_CALLBACK_PARAM;
  *flags = static_cast<std::uint32_t>(*known);
  return ERR_NONE;
}
std::int32_t SetDynamicStreamFlag(void* stream, std::uint32_t one_flag, unsigned char,
                                  unsigned char set) {
  RawHost* host = Enter("AEGP_DynamicStreamSuite3+40");
  std::int32_t* known = host == nullptr ? nullptr : host->StreamFlagsOf(stream);
  if (known == nullptr) return ERR_BAD_CALLBACK_PARAM;
  const auto flag = static_cast<std::int32_t>(one_flag);
  *known = set != 0 ? (*known | flag) : (*known & ~flag);
  return ERR_NONE;
}

// ---- Smart pre-render and smart render ----
std::int32_t CheckoutLayer(void* effect_ref, std::int32_t index, std::int32_t checkout_id,
                           const void* request, std::int32_t, std::int32_t, std::uint32_t,
                           void* result) {
  RawHost* host = Enter("PF_PreRenderCallbacks+0");
  if (host == nullptr || effect_ref != host->EffectRef() || index != 0 || request == nullptr ||
      result == nullptr) {
    return ERR_BAD_CALLBACK_PARAM;
  }
  const std::int32_t width = Get<std::int32_t>(host->InData().data(), published::IN_WIDTH);
  const std::int32_t height = Get<std::int32_t>(host->InData().data(), published::IN_HEIGHT);
  std::array<std::int32_t, 4> rect{};
  for (std::size_t i = 0; i < 4; ++i) rect[i] = Get<std::int32_t>(request, 4 * i);
  rect = {std::max(rect[0], 0), std::max(rect[1], 0), std::min(rect[2], width),
          std::min(rect[3], height)};
  // The whole published record is the host's to write.
  std::memset(result, 0, published::CHECKOUT_RESULT_SIZE);
  for (std::size_t i = 0; i < 4; ++i) {
    Put(result, published::CHECKOUT_RESULT_RECT + 4 * i, rect[i]);
    Put(result, published::CHECKOUT_MAX_RESULT_RECT + 4 * i, rect[i]);
  }
  Put<std::int32_t>(result, published::CHECKOUT_PAR, 1);
  Put<std::uint32_t>(result, published::CHECKOUT_PAR + 4, 1);
  Put(result, published::CHECKOUT_REF_WIDTH, width);
  Put(result, published::CHECKOUT_REF_HEIGHT, height);
  host->LayerCheckouts().push_back(checkout_id);
  return ERR_NONE;
}

bool CheckedOut(RawHost* host, std::int32_t checkout_id) {
  const std::vector<std::int32_t>& ids = host->LayerCheckouts();
  return std::find(ids.begin(), ids.end(), checkout_id) != ids.end();
}

std::int32_t CheckoutLayerPixels(void* effect_ref, std::int32_t checkout_id, void** pixels) {
  RawHost* host = Enter("PF_SmartRenderCallbacks+0");
  if (host == nullptr || effect_ref != host->EffectRef() || pixels == nullptr ||
      !CheckedOut(host, checkout_id)) {
    return ERR_BAD_CALLBACK_PARAM;
  }
  *pixels = host->Input()->record.data();
  return ERR_NONE;
}

std::int32_t CheckinLayerPixels(void* effect_ref, std::int32_t checkout_id) {
  RawHost* host = Enter("PF_SmartRenderCallbacks+8");
  return host != nullptr && effect_ref == host->EffectRef() && CheckedOut(host, checkout_id)
             ? ERR_NONE
             : ERR_BAD_CALLBACK_PARAM;
}

std::int32_t CheckoutOutput(void* effect_ref, void** output) {
  RawHost* host = Enter("PF_SmartRenderCallbacks+16");
  if (host == nullptr || effect_ref != host->EffectRef() || output == nullptr) {
    return ERR_BAD_CALLBACK_PARAM;
  }
  *output = host->Output()->record.data();
  return ERR_NONE;
}

std::string SuiteKey(const char* name, std::int32_t version) {
  return std::string(name) + " v" + std::to_string(version);
}

// A world of the frame's size: `padding` bytes after each row, row 0 last when bottom-up.
RawWorld MakeWorld(const RawFrame& frame, std::size_t pixel_size, std::int32_t padding,
                   bool bottom_up) {
  RawWorld world;
  world.row_bytes = pixel_size * static_cast<std::size_t>(frame.width);
  world.stride = world.row_bytes + static_cast<std::size_t>(padding);
  world.block.assign(
      std::max<std::size_t>(world.stride * static_cast<std::size_t>(frame.height), 1), 0xA5);
  const bool flip = bottom_up && frame.height > 0;
  unsigned char* first =
      world.block.data() + (flip ? world.stride * static_cast<std::size_t>(frame.height - 1) : 0);
  world.record.assign(published::WORLD_SIZE, 0);
  Put<std::int32_t>(world.record.data(), published::WORLD_FLAGS, frame.bits == 16 ? 1 : 0);
  Put(world.record.data(), published::WORLD_DATA, first);
  Put(world.record.data(), published::WORLD_ROWBYTES,
      static_cast<std::int32_t>(world.stride) * (flip ? -1 : 1));
  Put(world.record.data(), published::WORLD_WIDTH, frame.width);
  Put(world.record.data(), published::WORLD_HEIGHT, frame.height);
  Put(world.record.data(), published::WORLD_EXTENT_HINT + 8, frame.width);
  Put(world.record.data(), published::WORLD_EXTENT_HINT + 12, frame.height);
  Put<std::int32_t>(world.record.data(), published::WORLD_PIX_ASPECT_RATIO, 1);
  Put<std::uint32_t>(world.record.data(), published::WORLD_PIX_ASPECT_RATIO + 4, 1);
  for (std::int32_t y = 0; y < frame.height; ++y) {
    std::memset(first + Get<std::int32_t>(world.record.data(), published::WORLD_ROWBYTES) * y, 0,
                world.row_bytes);
  }
  return world;
}

unsigned char* RowOf(const RawWorld& world, std::int32_t y) {
  return Get<unsigned char*>(world.record.data(), published::WORLD_DATA) +
         std::ptrdiff_t{Get<std::int32_t>(world.record.data(), published::WORLD_ROWBYTES)} * y;
}

}  // namespace

std::vector<unsigned char> WorldPixels(const RawWorld& world, std::int32_t height) {
  std::vector<unsigned char> bytes;
  for (std::int32_t y = 0; y < height; ++y) {
    const unsigned char* row = RowOf(world, y);
    bytes.insert(bytes.end(), row, row + world.row_bytes);
  }
  return bytes;
}

RawHost::RawHost(RawEntry entry) : entry_(entry) {
  utils_ = TrappedTable("PF_UtilCallbacks", published::UTIL_SIZE, published::UTIL_FUNCTIONS_END,
                        {published::UTIL_BATCH_FUNC_DATA, published::UTIL_ANSI_UNUSED_DATA});
  PutFunction(utils_, published::UTIL_COPY, &WorldCopy);
  PutFunction(utils_, published::UTIL_ANSI_STRCPY, &AnsiStrcpy);

  basic_ = TrappedTable("SPBasicSuite", published::BASIC_SIZE, published::BASIC_SIZE);
  PutFunction(basic_, published::BASIC_ACQUIRE, &OnAcquireSuite);
  PutFunction(basic_, published::BASIC_RELEASE, &OnReleaseSuite);

  // The suites by the names and version numbers the host publishes.
  Bytes ansi = TrappedTable("PF_ANSICallbacksSuite1", published::ANSI_SUITE_SIZE,
                            published::ANSI_SUITE_SIZE);
  PutFunction(ansi, published::ANSI_SUITE_SPRINTF, &AnsiSprintf);
  suites_[SuiteKey("PF ANSI Suite", 1)] = ansi;
  Bytes handles =
      TrappedTable("PF_HandleSuite1", published::HANDLE_SUITE_SIZE, published::HANDLE_SUITE_SIZE);
  PutFunction(handles, published::HANDLE_NEW, &HostNewHandle);
  PutFunction(handles, published::HANDLE_LOCK, &HostLockHandle);
  PutFunction(handles, published::HANDLE_UNLOCK, &HostUnlockHandle);
  PutFunction(handles, published::HANDLE_DISPOSE, &HostDisposeHandle);
  suites_[SuiteKey("PF Handle Suite", 2)] = handles;
  Bytes pf_interface = TrappedTable("AEGP_PFInterfaceSuite1", published::PF_INTERFACE_SIZE,
                                    published::PF_INTERFACE_SIZE);
  PutFunction(pf_interface, published::GET_NEW_EFFECT_FOR_EFFECT, &GetNewEffectForEffect);
  suites_[SuiteKey("AEGP PF Interface Suite", 1)] = pf_interface;
  Bytes effects =
      TrappedTable("AEGP_EffectSuite3", published::EFFECT_SUITE_SIZE, published::EFFECT_SUITE_SIZE);
  PutFunction(effects, published::DISPOSE_EFFECT, &OnDisposeEffect);
  suites_[SuiteKey("AEGP Effect Suite", 3)] = effects;
  Bytes streams =
      TrappedTable("AEGP_StreamSuite2", published::STREAM_SUITE_SIZE, published::STREAM_SUITE_SIZE);
  PutFunction(streams, published::GET_NEW_EFFECT_STREAM_BY_INDEX, &GetNewEffectStreamByIndex);
  PutFunction(streams, published::DISPOSE_STREAM, &OnDisposeStream);
  suites_[SuiteKey("AEGP Stream Suite", 7)] = streams;
  Bytes dynamic = TrappedTable("AEGP_DynamicStreamSuite3", published::DYNAMIC_STREAM_SUITE_SIZE,
                               published::DYNAMIC_STREAM_SUITE_SIZE);
  PutFunction(dynamic, published::GET_DYNAMIC_STREAM_FLAGS, &GetDynamicStreamFlags);
  PutFunction(dynamic, published::SET_DYNAMIC_STREAM_FLAG, &SetDynamicStreamFlag);
  suites_[SuiteKey("AEGP Dynamic Stream Suite", 3)] = dynamic;

  // Parameter 0 is the input layer.
  params_.emplace_back(published::PARAM_SIZE, 0);
  out_data_.assign(published::OUT_DATA_SIZE, 0);
}

RawHost::~RawHost() = default;

RawHost* RawHost::Current() { return g_current; }

void RawHost::PrepareInData(const RawFrame* frame) {
  in_data_ = TrappedTable("PF_InteractCallbacks", published::IN_DATA_SIZE,
                          published::IN_INTER_FUNCTIONS_END);
  PutFunction(in_data_, published::IN_CHECKOUT_PARAM, &OnCheckoutParam);
  PutFunction(in_data_, published::IN_CHECKIN_PARAM, &OnCheckinParam);
  PutFunction(in_data_, published::IN_ADD_PARAM, &OnAddParam);
  unsigned char* in = in_data_.data();
  Put(in, published::IN_UTILS, utils_.data());
  Put(in, published::IN_EFFECT_REF, EffectRef());
  Put<std::int32_t>(in, published::IN_QUALITY, 1);
  Put<std::int16_t>(in, published::IN_VERSION, 13);
  Put<std::int16_t>(in, published::IN_VERSION + 2, 2);
  Put(in, published::IN_NUM_PARAMS, static_cast<std::int32_t>(params_.size()));
  Put<std::int32_t>(in, published::IN_CURRENT_TIME, 0);
  Put<std::int32_t>(in, published::IN_TIME_STEP, 1);
  Put<std::int32_t>(in, published::IN_TOTAL_TIME, 1);
  Put<std::int32_t>(in, published::IN_LOCAL_TIME_STEP, 1);
  Put<std::uint32_t>(in, published::IN_TIME_SCALE, 24);
  Put<std::int32_t>(in, published::IN_SHUTTER_ANGLE, 180 << 16);
  const std::int32_t width = frame == nullptr ? 0 : frame->width;
  const std::int32_t height = frame == nullptr ? 0 : frame->height;
  Put(in, published::IN_WIDTH, width);
  Put(in, published::IN_HEIGHT, height);
  Put(in, published::IN_EXTENT_HINT + 8, width);
  Put(in, published::IN_EXTENT_HINT + 12, height);
  for (std::size_t scale : {published::IN_DOWNSAMPLE_X, published::IN_DOWNSAMPLE_Y}) {
    Put(in, scale, frame == nullptr ? 1 : frame->downsample_num);
    Put(in, scale + 4, frame == nullptr ? 1u : frame->downsample_den);
  }
  Put<std::int32_t>(in, published::IN_PIXEL_ASPECT_RATIO, 1);
  Put<std::uint32_t>(in, published::IN_PIXEL_ASPECT_RATIO + 4, 1);
  Put(in, published::IN_PICA_BASIC, basic_.data());
}

std::int32_t RawHost::Send(std::int32_t cmd, void** params, void* output, void* extra) {
  RawHost* outer = g_current;
  g_current = this;
  std::fill(out_data_.begin(), out_data_.end(), 0);
  const std::int32_t err = entry_(cmd, in_data_.data(), out_data_.data(), params, output, extra);
  g_current = outer;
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
  const char* text = reinterpret_cast<const char*>(out_data_.data() + published::OUT_RETURN_MSG);
  *message = std::string(text, strnlen(text, published::OUT_RETURN_MSG_SIZE));
  return err;
}

std::int32_t RawHost::ParamsSetup() {
  params_.resize(1);
  strings_.clear();
  PrepareInData(nullptr);
  const std::int32_t err = Send(CMD_PARAMS_SETUP, nullptr, nullptr, nullptr);
  const auto num_params = Get<std::int32_t>(out_data_.data(), published::OUT_NUM_PARAMS);
  if (err == ERR_NONE && num_params != static_cast<std::int32_t>(params_.size())) {
    problems_.push_back("num_params is " + std::to_string(num_params) + " but " +
                        std::to_string(params_.size()) + " parameters exist");
  }
  return err;
}

std::int32_t RawHost::UpdateParamsUi() {
  PrepareInData(nullptr);
  return Send(CMD_UPDATE_PARAMS_UI, nullptr, nullptr, nullptr);
}

std::int32_t RawHost::AddParam(std::int32_t index, const unsigned char* def) {
  if (index != -1 && index != static_cast<std::int32_t>(params_.size())) {
    problems_.push_back("add_param at index " + std::to_string(index));
    return ERR_BAD_CALLBACK_PARAM;
  }
  Bytes copy(def, def + published::PARAM_SIZE);
  // The module's strings may not outlive its library: the host keeps its own.
  const std::int32_t type = Get<std::int32_t>(def, published::PARAM_TYPE);
  if (type == 7 || type == 4) {
    const std::size_t at =
        published::PARAM_U + (type == 7 ? published::POPUP_NAMES : published::CHECK_BOX_NAME);
    if (const char* text = Get<const char*>(def, at)) {
      Put(copy.data(), at, strings_.emplace_back(text).c_str());
    }
  }
  params_.push_back(std::move(copy));
  return ERR_NONE;
}

Bytes RawHost::ValueRecord(std::int32_t index) const {
  Bytes record = params_.at(static_cast<std::size_t>(index));
  if (frame_ == nullptr || index == 0) return record;
  unsigned char* u = record.data() + published::PARAM_U;
  switch (index) {
    case 1:
      Put(u, published::FLOAT_VALUE, frame_->amount);
      break;
    case 2:
      Put(u, published::SLIDER_VALUE, frame_->smoothness);
      break;
    case 3:
      Put(u, published::SLIDER_VALUE, frame_->repeat);
      break;
    case 4:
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
  if (index == 0) {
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

void** RawHost::NewHandle(std::uint64_t size) {
  auto block = std::make_unique<Block>();
  block->bytes.assign(static_cast<std::size_t>(std::max<std::uint64_t>(size, 1)), 0);
  block->memory = block->bytes.data();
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
  if (found->second->locks != 0) problems_.push_back("dispose of a locked handle");
  handles_.erase(found);
}

const void* RawHost::AcquireSuite(const char* name, std::int32_t version) {
  const auto found = suites_.find(SuiteKey(name, version));
  if (found == suites_.end()) {
    problems_.push_back("no suite " + SuiteKey(name, version));
    return nullptr;
  }
  ++suites_held_[found->first];
  return found->second.data();
}

bool RawHost::ReleaseSuite(const char* name, std::int32_t version) {
  const auto held = suites_held_.find(SuiteKey(name, version));
  if (held == suites_held_.end() || held->second == 0) {
    problems_.push_back("release of " + SuiteKey(name, version) + ", not acquired");
    return false;
  }
  if (--held->second == 0) suites_held_.erase(held);
  return true;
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

std::int32_t* RawHost::StreamFlagsOf(void* stream) {
  const auto found = streams_.find(stream);
  if (found == streams_.end()) {
    problems_.push_back("flags of an unknown stream reference");
    return nullptr;
  }
  return &stream_flags_[found->second];
}

std::uint32_t RawHost::StreamFlags(std::int32_t index) const {
  const auto found = stream_flags_.find(index);
  return found == stream_flags_.end() ? 0u : static_cast<std::uint32_t>(found->second);
}

std::int32_t RawHost::Render(const RawFrame& frame, std::vector<unsigned char>* pixels) {
  frame_ = &frame;
  pixel_size_ = static_cast<std::size_t>(frame.bits) / 2;  // four channels of bits / 8 bytes
  input_ = MakeWorld(frame, pixel_size_, frame.row_padding, frame.bottom_up);
  for (std::int32_t y = 0; y < frame.height; ++y) {
    std::memcpy(RowOf(input_, y),
                frame.input.data() + input_.row_bytes * static_cast<std::size_t>(y),
                input_.row_bytes);
  }
  const Bytes input_before = input_.block;
  // One pixel of padding after each output row shows a write past the row's end.
  output_ = MakeWorld(frame, pixel_size_, static_cast<std::int32_t>(pixel_size_), false);
  const Bytes output_before = output_.block;
  PrepareInData(&frame);
  Put<std::int32_t>(in_data_.data(), published::IN_NUM_PARAMS,
                    static_cast<std::int32_t>(params_.size()));

  std::int32_t err = ERR_NONE;
  const auto fill_request = [&](Bytes& input) {
    std::fill(input.begin(), input.end(), 0);
    Put(input.data(), published::REQUEST_RECT + 8, frame.width);
    Put(input.data(), published::REQUEST_RECT + 12, frame.height);
    Put<std::int32_t>(input.data(), published::REQUEST_CHANNEL_MASK, 0xF);
    Put(input.data(), published::INPUT_BITDEPTH, static_cast<std::int16_t>(frame.bits));
  };
  if (!frame.classic) {
    Bytes pre_input(published::PRE_RENDER_INPUT_SIZE);
    fill_request(pre_input);
    Bytes pre_output(published::PRE_RENDER_OUTPUT_SIZE, 0);
    Bytes callbacks = TrappedTable("PF_PreRenderCallbacks", published::PRE_RENDER_CALLBACKS_SIZE,
                                   published::PRE_RENDER_CALLBACKS_SIZE);
    PutFunction(callbacks, 0, &CheckoutLayer);
    Bytes extra(published::PRE_RENDER_EXTRA_SIZE);
    Put(extra.data(), 0, pre_input.data());
    Put(extra.data(), 8, pre_output.data());
    Put(extra.data(), 16, callbacks.data());
    layer_checkouts_.clear();
    err = Send(CMD_SMART_PRE_RENDER, nullptr, nullptr, extra.data());
    if (err == ERR_NONE) {
      const std::array<std::int32_t, 4> whole{0, 0, frame.width, frame.height};
      for (std::size_t i = 0; i < 4; ++i) {
        if (Get<std::int32_t>(pre_output.data(), published::PRE_OUT_RESULT_RECT + 4 * i) !=
                whole[i] ||
            Get<std::int32_t>(pre_output.data(), published::PRE_OUT_MAX_RESULT_RECT + 4 * i) !=
                whole[i]) {
          problems_.push_back("pre-render result is not the whole layer");
          break;
        }
      }
      if (Get<std::int16_t>(pre_output.data(), published::PRE_OUT_FLAGS) != 1) {
        problems_.push_back("pre-render does not return extra pixels");
      }
      Bytes smart_input(published::SMART_RENDER_INPUT_SIZE);
      fill_request(smart_input);
      Put(smart_input.data(), published::SMART_INPUT_PRE_RENDER_DATA,
          Get<void*>(pre_output.data(), 40));
      Bytes smart_callbacks =
          TrappedTable("PF_SmartRenderCallbacks", published::SMART_RENDER_CALLBACKS_SIZE,
                       published::SMART_RENDER_CALLBACKS_SIZE);
      PutFunction(smart_callbacks, published::CHECKOUT_LAYER_PIXELS, &CheckoutLayerPixels);
      PutFunction(smart_callbacks, published::CHECKIN_LAYER_PIXELS, &CheckinLayerPixels);
      PutFunction(smart_callbacks, published::CHECKOUT_OUTPUT, &CheckoutOutput);
      Bytes smart_extra(published::SMART_RENDER_EXTRA_SIZE);
      Put(smart_extra.data(), 0, smart_input.data());
      Put(smart_extra.data(), 8, smart_callbacks.data());
      err = Send(CMD_SMART_RENDER, nullptr, nullptr, smart_extra.data());
    }
    layer_checkouts_.clear();
  } else {
    std::vector<Bytes> values;
    for (std::size_t i = 0; i < params_.size(); ++i) {
      values.push_back(ValueRecord(static_cast<std::int32_t>(i)));
    }
    std::memcpy(values[0].data() + published::PARAM_U, input_.record.data(), published::WORLD_SIZE);
    std::vector<void*> pointers;
    for (Bytes& value : values) pointers.push_back(value.data());
    Bytes output_record = output_.record;
    err = Send(CMD_RENDER, pointers.data(), output_record.data(), nullptr);
  }

  if (input_.block != input_before) problems_.push_back("the module wrote into the input world");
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

std::vector<std::string> RawHost::Problems() const {
  std::vector<std::string> all = problems_;
  for (const auto& [suite, count] : suites_held_) {
    all.push_back("suite " + suite + " still held " + std::to_string(count) + " time(s)");
  }
  if (!handles_.empty()) all.push_back(std::to_string(handles_.size()) + " handle(s) not disposed");
  if (!effects_.empty()) all.push_back("effect reference(s) not disposed");
  if (!streams_.empty()) all.push_back("stream reference(s) not disposed");
  return all;
}

}  // namespace tavik::rawhost
