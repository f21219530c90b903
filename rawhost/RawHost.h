// A host written from the published byte layout alone: every record and function table is a byte
// buffer of the published size, with values and function pointers written at the published
// offsets (PublishedOffsets.h), never through the project's declarations. It drives an effect
// module's entry point through setup, the about box, parameter setup, the UI update and the three
// render commands, and notes every slot the module calls. Each slot a module of this kind must
// never call holds a trap, named "<table>+<offset>", whose call is a problem.
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace tavik::rawhost {

// entryPointFunc, with every record passed as untyped memory.
using RawEntry = std::int32_t (*)(std::int32_t cmd, void* in_data, void* out_data, void** params,
                                  void* output, void* extra);

// Selectors and answers, as published.
constexpr std::int32_t CMD_ABOUT = 0, CMD_GLOBAL_SETUP = 1, CMD_PARAMS_SETUP = 4, CMD_RENDER = 11,
                       CMD_UPDATE_PARAMS_UI = 14, CMD_SMART_PRE_RENDER = 23, CMD_SMART_RENDER = 24;
constexpr std::int32_t ERR_NONE = 0, ERR_BAD_CALLBACK_PARAM = 516;

// Parameter 0 is the input layer, which the host supplies.
constexpr std::int32_t INPUT_LAYER_INDEX = 0;

// One frame: the input's pixel bytes (row 0 first, no padding), its layout and the parameter
// values to render it with.
struct RawFrame {
  int bits = 8;  // 8, 16 or 32 bits per channel
  bool classic = false;
  std::int32_t width = 0;
  std::int32_t height = 0;
  std::int32_t row_padding = 0;  // bytes after each input row
  bool bottom_up = false;
  std::int32_t downsample_num = 1;
  std::uint32_t downsample_den = 1;
  double amount = 5.0;
  std::int32_t smoothness = 100 << 16;
  std::int32_t repeat = 2;
  std::int32_t bias = 1;
  std::int32_t legacy = 0;
  std::vector<unsigned char> input;
};

// A world: its 120-byte record and its pixel block (rows of `stride` bytes).
struct RawWorld {
  std::vector<unsigned char> record;
  std::vector<unsigned char> block;
  std::size_t stride = 0;
  std::size_t row_bytes = 0;  // pixel bytes of one row
};

class RawHost {
 public:
  explicit RawHost(RawEntry entry);
  ~RawHost();
  RawHost(const RawHost&) = delete;
  RawHost& operator=(const RawHost&) = delete;

  std::int32_t GlobalSetup();
  std::int32_t About(std::string* message);
  std::int32_t ParamsSetup();
  std::int32_t UpdateParamsUI();
  // Smart pre-render and smart render, or the classic render; `pixels` receives the output's
  // pixel bytes, row 0 first.
  std::int32_t Render(const RawFrame& frame, std::vector<unsigned char>* pixels);

  // The out_data record of the last command.
  const std::vector<unsigned char>& OutData() const { return out_data_; }
  // The definitions the module added, as the 176-byte records it passed (strings kept by the
  // host), in order; index 0 is the input layer.
  const std::vector<std::vector<unsigned char>>& Params() const { return params_; }
  // The dynamic stream flags of each parameter.
  std::uint32_t StreamFlags(std::int32_t index) const;
  // Every slot called, "<table>+<offset>", in order.
  const std::vector<std::string>& Calls() const { return calls_; }
  // Traps that fired, misuses and whatever the module still holds; empty when all is well.
  std::vector<std::string> Problems() const;

  // ---- Used by the host's own callbacks. ----
  // The host whose command is running (null outside a command).
  static RawHost* Current();
  // Notes the call of a slot with the current host and answers that host.
  static RawHost* Enter(const char* slot);
  void Called(const std::string& slot) { calls_.push_back(slot); }
  void Problem(const std::string& what) { problems_.push_back(what); }
  void* EffectRef() { return this; }

  // Parameters.
  std::int32_t AddParam(std::int32_t index, const unsigned char* def);
  std::int32_t CheckoutParam(std::int32_t index, std::int32_t time, std::int32_t step,
                             std::uint32_t scale, unsigned char* record);
  std::int32_t CheckinParam(const unsigned char* record);
  // Handles.
  void** NewHandle(std::uint64_t size);
  void* LockHandle(void** handle);
  void UnlockHandle(void** handle);
  void DisposeHandle(void** handle);
  // Suites.
  const void* AcquireSuite(const char* name, std::int32_t version);
  bool ReleaseSuite(const char* name, std::int32_t version);
  // Effect and stream references.
  void* NewEffect();
  bool DisposeEffect(void* effect);
  void* NewStream(void* effect, std::int32_t index);
  bool DisposeStream(void* stream);
  std::int32_t* StreamFlagsOf(void* stream);
  // Worlds of the current frame.
  RawWorld* Input() { return &input_; }
  RawWorld* Output() { return &output_; }
  std::size_t PixelSize() const { return pixel_size_; }
  std::vector<std::int32_t>& LayerCheckouts() { return layer_checkouts_; }
  const std::vector<unsigned char>& InData() const { return in_data_; }

 private:
  std::int32_t Send(std::int32_t cmd, void** params, void* output, void* extra);
  void PrepareInData(const RawFrame* frame);
  std::int32_t RenderSmart(const RawFrame& frame);
  std::int32_t RenderClassic();
  std::vector<unsigned char> ValueRecord(std::int32_t index) const;

  RawEntry entry_;
  const RawFrame* frame_ = nullptr;
  std::vector<unsigned char> in_data_;
  std::vector<unsigned char> out_data_;
  std::vector<unsigned char> utils_;
  std::vector<unsigned char> basic_;
  std::map<std::string, std::vector<unsigned char>> suites_;  // by "<name> v<version>"
  std::map<std::string, int> suites_held_;
  std::vector<std::vector<unsigned char>> params_;
  std::deque<std::string> strings_;
  std::vector<const unsigned char*> param_checkouts_;
  struct Block {
    void* memory = nullptr;
    std::vector<unsigned char> bytes;
    int locks = 0;
  };
  std::map<void**, std::unique_ptr<Block>> handles_;
  std::vector<std::unique_ptr<int>> effects_;
  std::map<void*, std::int32_t> streams_;  // reference -> parameter index
  std::vector<std::unique_ptr<int>> stream_tokens_;
  std::map<std::int32_t, std::int32_t> stream_flags_;
  RawWorld input_;
  RawWorld output_;
  std::size_t pixel_size_ = 4;
  std::vector<std::int32_t> layer_checkouts_;
  std::vector<std::string> calls_;
  std::vector<std::string> problems_;
};

}  // namespace tavik::rawhost
