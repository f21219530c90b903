/*
 * Builds the function tables that the module calls, and keeps count of the suites it holds. A
 * table starts with traps in its slots, and the host's functions are then written over the ones it
 * offers. The module acquires a suite by name and version through the basic suite and receives a
 * pointer to the table's bytes. The functions have no parameter for the host, so they get it from
 * RawHost::Enter, under a slot name spelled as in the session's list of intended slots. Most then
 * check their arguments and leave the work to the host.
 */
#include "rawhost/SuiteTables.h"

#include <cstdarg>
#include <cstdio>

#include "rawhost/PublishedOffsets.h"
#include "rawhost/RawHost.h"
#include "rawhost/TrapSlots.h"

namespace tavik::rawhost {
namespace {

// SPErr: zero is success; the published sheet names no failure value, and any other will do.
constexpr std::int32_t SP_NO_ERROR = 0;
constexpr std::int32_t SP_REFUSED = 1;

// ---- SPBasicSuite ----
std::int32_t OnAcquireSuite(const char* name, std::int32_t version, const void** suite) {
  RawHost* host = RawHost::Enter("SPBasicSuite+0");
  // The arguments are tested before the lookup, because SuiteKey builds a string from name. On any
  // refusal *suite is left as it was.
  if (host == nullptr || name == nullptr || suite == nullptr) return SP_REFUSED;
  const void* table = host->AcquireSuite(name, version);
  if (table == nullptr) return SP_REFUSED;
  *suite = table;
  return SP_NO_ERROR;
}

std::int32_t OnReleaseSuite(const char* name, std::int32_t version) {
  RawHost* host = RawHost::Enter("SPBasicSuite+8");
  // The && chain matters: ReleaseSuite runs only with a host and a name, and its false result
  // becomes SP_REFUSED.
  return host != nullptr && name != nullptr && host->ReleaseSuite(name, version) ? SP_NO_ERROR
                                                                                 : SP_REFUSED;
}

// ---- "PF ANSI Suite": sprintf writes return_msg only, so never past its published size. ----
#if defined(__GNUC__)
__attribute__((format(printf, 2, 3)))
#endif
int AnsiSprintf(char* buffer, const char* format, ...) {
  // A missing host does not stop the formatting; it only means that an overlong text goes
  // unreported.
  RawHost* host = RawHost::Enter("PF_ANSICallbacksSuite1+120");
  std::va_list args;
  va_start(args, format);
  // Cuts the text at the limit and terminates it, but returns the length the full text would have
  // had.
  const int written = std::vsnprintf(buffer, published::OUT_RETURN_MSG_SIZE, format, args);
  va_end(args);
  // A length equal to the size is already too long, as the terminator needs the last byte. The
  // size is cast to int so that a negative error result is not turned into a huge unsigned number.
  if (host != nullptr && written >= static_cast<int>(published::OUT_RETURN_MSG_SIZE)) {
    host->Problem("sprintf: " + std::to_string(written) + " characters do not fit return_msg");
  }
  return written;
}

// ---- "PF Handle Suite" ----
void** HostNewHandle(std::uint64_t size) {
  // Without a host the module sees a null handle, as it would from a failed allocation.
  RawHost* host = RawHost::Enter("PF_HandleSuite1+0");
  return host == nullptr ? nullptr : host->NewHandle(size);
}
void* HostLockHandle(void** handle) {
  RawHost* host = RawHost::Enter("PF_HandleSuite1+8");
  return host == nullptr ? nullptr : host->LockHandle(handle);
}
void HostUnlockHandle(void** handle) {
  // Returns nothing, so a call without a host is silently dropped.
  if (RawHost* host = RawHost::Enter("PF_HandleSuite1+16")) host->UnlockHandle(handle);
}
void HostDisposeHandle(void** handle) {
  if (RawHost* host = RawHost::Enter("PF_HandleSuite1+24")) host->DisposeHandle(handle);
}

// ---- AEGP suites: effect and stream references, and the streams' dynamic flags ----
std::int32_t GetNewEffectForEffect(std::int32_t, void* effect_ref, void** effect) {
  RawHost* host = RawHost::Enter("AEGP_PFInterfaceSuite1+8");
  // Accepts only the effect reference that this host gave out. The unnamed first argument is
  // ignored.
  if (host == nullptr || effect_ref != host->EffectRef() || effect == nullptr) {
    return ERR_BAD_CALLBACK_PARAM;
  }
  *effect = host->NewEffect();
  return ERR_NONE;
}
std::int32_t OnDisposeEffect(void* effect) {
  RawHost* host = RawHost::Enter("AEGP_EffectSuite3+64");
  // A refusal by the host reaches the module as the same error as a missing host.
  return host != nullptr && host->DisposeEffect(effect) ? ERR_NONE : ERR_BAD_CALLBACK_PARAM;
}
std::int32_t GetNewEffectStreamByIndex(std::int32_t, void* effect, std::int32_t index,
                                       void** stream) {
  RawHost* host = RawHost::Enter("AEGP_StreamSuite2+40");
  if (host == nullptr || stream == nullptr) return ERR_BAD_CALLBACK_PARAM;
  *stream = host->NewStream(effect, index);
  // The host signals an unusable effect or index by returning null, which is stored in *stream and
  // also answered with an error.
  return *stream == nullptr ? ERR_BAD_CALLBACK_PARAM : ERR_NONE;
}
std::int32_t OnDisposeStream(void* stream) {
  RawHost* host = RawHost::Enter("AEGP_StreamSuite2+56");
  return host != nullptr && host->DisposeStream(stream) ? ERR_NONE : ERR_BAD_CALLBACK_PARAM;
}
std::int32_t GetDynamicStreamFlags(void* stream, std::uint32_t* flags) {
  RawHost* host = RawHost::Enter("AEGP_DynamicStreamSuite3+32");
  // A missing host and an unknown stream both end up as null here, so one test below covers them.
  std::int32_t* known = host == nullptr ? nullptr : host->StreamFlagsOf(stream);
  if (known == nullptr || flags == nullptr) return ERR_BAD_CALLBACK_PARAM;
  *flags = static_cast<std::uint32_t>(*known);
  return ERR_NONE;
}
std::int32_t SetDynamicStreamFlag(void* stream, std::uint32_t one_flag, unsigned char,
                                  unsigned char set) {
  RawHost* host = RawHost::Enter("AEGP_DynamicStreamSuite3+40");
  // Points at the host's stored flags, so the assignment below changes the stream itself.
  std::int32_t* known = host == nullptr ? nullptr : host->StreamFlagsOf(stream);
  if (known == nullptr) return ERR_BAD_CALLBACK_PARAM;
  // Brought to the signed type of the stored flags. With flags 3 and one_flag 2, setting leaves 3
  // and clearing gives 3 & ~2 = 1; the other bits are kept.
  const auto flag = static_cast<std::int32_t>(one_flag);
  *known = set != 0 ? (*known | flag) : (*known & ~flag);
  return ERR_NONE;
}

// A suite table of `size` bytes, every slot a trap until the host writes its functions over them.
Bytes SuiteTable(const char* table, std::size_t size) { return TrappedTable(table, size, size); }

}  // namespace

// The version is part of the key, so a known suite asked for in another version is not found. Name
// "PF Handle Suite" with version 1 gives "PF Handle Suite v1". The name must not be null.
std::string SuiteKey(const char* name, std::int32_t version) {
  return std::string(name) + " v" + std::to_string(version);
}

// Kept out of Suites() because it is the table through which the others are acquired.
Bytes BasicSuite() {
  Bytes basic = SuiteTable("SPBasicSuite", published::BASIC_SIZE);
  PutFunction(basic, published::BASIC_ACQUIRE, &OnAcquireSuite);
  PutFunction(basic, published::BASIC_RELEASE, &OnReleaseSuite);
  return basic;
}

// The keys use the names the module asks for, while the names given to SuiteTable label the slots.
// A new function needs its offset here, its slot name in Enter, and an entry in the session's
// intended list, or calls to it are reported as foreign.
std::map<std::string, Bytes> Suites() {
  std::map<std::string, Bytes> suites;
  Bytes ansi = SuiteTable("PF_ANSICallbacksSuite1", published::ANSI_SUITE_SIZE);
  PutFunction(ansi, published::ANSI_SUITE_SPRINTF, &AnsiSprintf);
  suites[SuiteKey("PF ANSI Suite", published::ANSI_SUITE_VERSION)] = ansi;

  Bytes handles = SuiteTable("PF_HandleSuite1", published::HANDLE_SUITE_SIZE);
  PutFunction(handles, published::HANDLE_NEW, &HostNewHandle);
  PutFunction(handles, published::HANDLE_LOCK, &HostLockHandle);
  PutFunction(handles, published::HANDLE_UNLOCK, &HostUnlockHandle);
  PutFunction(handles, published::HANDLE_DISPOSE, &HostDisposeHandle);
  suites[SuiteKey("PF Handle Suite", published::HANDLE_SUITE_VERSION)] = handles;

  // One slot is filled in; the rest of this table stays trapped.
  Bytes pf_interface = SuiteTable("AEGP_PFInterfaceSuite1", published::PF_INTERFACE_SIZE);
  PutFunction(pf_interface, published::GET_NEW_EFFECT_FOR_EFFECT, &GetNewEffectForEffect);
  suites[SuiteKey("AEGP PF Interface Suite", published::PF_INTERFACE_SUITE_VERSION)] = pf_interface;

  Bytes effects = SuiteTable("AEGP_EffectSuite3", published::EFFECT_SUITE_SIZE);
  PutFunction(effects, published::DISPOSE_EFFECT, &OnDisposeEffect);
  suites[SuiteKey("AEGP Effect Suite", published::EFFECT_SUITE_VERSION)] = effects;

  Bytes streams = SuiteTable("AEGP_StreamSuite2", published::STREAM_SUITE_SIZE);
  PutFunction(streams, published::GET_NEW_EFFECT_STREAM_BY_INDEX, &GetNewEffectStreamByIndex);
  PutFunction(streams, published::DISPOSE_STREAM, &OnDisposeStream);
  suites[SuiteKey("AEGP Stream Suite", published::STREAM_SUITE_VERSION)] = streams;

  Bytes dynamic = SuiteTable("AEGP_DynamicStreamSuite3", published::DYNAMIC_STREAM_SUITE_SIZE);
  PutFunction(dynamic, published::GET_DYNAMIC_STREAM_FLAGS, &GetDynamicStreamFlags);
  PutFunction(dynamic, published::SET_DYNAMIC_STREAM_FLAG, &SetDynamicStreamFlag);
  suites[SuiteKey("AEGP Dynamic Stream Suite", published::DYNAMIC_STREAM_SUITE_VERSION)] = dynamic;
  return suites;
}

const void* RawHost::AcquireSuite(const char* name, std::int32_t version) {
  const auto found = suites_.find(SuiteKey(name, version));
  // Recorded as a problem as well as refused, so a request for an unoffered suite shows even if
  // the module copes with the refusal.
  if (found == suites_.end()) {
    problems_.push_back("no suite " + SuiteKey(name, version));
    return nullptr;
  }
  // Counts acquisitions per key; a first acquisition starts from zero.
  ++suites_held_[found->first];
  // Points into the stored table, so the entry must not be resized or removed while the module may
  // still call through it.
  return found->second.data();
}

bool RawHost::ReleaseSuite(const char* name, std::int32_t version) {
  const auto held = suites_held_.find(SuiteKey(name, version));
  // Catches a release without a matching acquire: after two acquires, the third release is refused
  // and recorded.
  if (held == suites_held_.end() || held->second == 0) {
    problems_.push_back("release of " + SuiteKey(name, version) + ", not acquired");
    return false;
  }
  // Removes the entry at zero, so suites_held_ lists just the suites still held.
  if (--held->second == 0) suites_held_.erase(held);
  return true;
}

}  // namespace tavik::rawhost
