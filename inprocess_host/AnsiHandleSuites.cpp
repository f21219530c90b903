// "PF ANSI Suite" 1 and "PF Handle Suite" 2 (table PF_HandleSuite1).
#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <string>

#include "inprocess_host/CallGuard.h"
#include "inprocess_host/HostCallbacks.h"
#include "inprocess_host/TrapSlots.h"

namespace tavik::inprocess {

namespace {

// 255 characters and the terminating null, 256 bytes.
constexpr int RETURN_MSG_BYTES = PF_MAX_EFFECT_MSG_LEN + 1;

// The suite's sprintf has no buffer size; the module writes only into PF_OutData's return_msg,
// so the host never writes more than that and reports anything longer as a violation.
#if defined(__GNUC__)
__attribute__((format(printf, 2, 3)))
#endif
int
AnsiSprintf(A_char* buffer, const A_char* format, ...) {
  CallGuard call("sprintf", "format=" + Quote(format));
  if (call.Host() == nullptr) return 0;
  if (buffer == nullptr || format == nullptr) {
    call.Misuse("null buffer or format");
    return 0;
  }
  std::va_list args;
  va_start(args, format);
  // Returns the length the whole text would need, not what was written, and that is how a cut is
  // detected below.
  const int wanted = std::vsnprintf(buffer, RETURN_MSG_BYTES, format, args);
  va_end(args);
  if (wanted < 0) {
    call.Misuse("format failed");
    // The buffer's contents cannot be relied on after a failed format, so the caller is left with
    // an empty string.
    buffer[0] = '\0';
    return 0;
  }
  // The null needs a byte as well: 255 characters fit, 256 are cut to 255.
  if (wanted >= RETURN_MSG_BYTES) {
    call.Misuse(std::to_string(wanted) + " characters do not fit " +
                std::to_string(RETURN_MSG_BYTES) + " bytes; cut");
  }
  call.Note(Quote(buffer));
  // Reports what is really in the buffer: for a wanted length of 300 the result is 255.
  return std::min(wanted, RETURN_MSG_BYTES - 1);
}

PF_Handle HostNewHandle(A_HandleSize size) {
  CallGuard call("host_new_handle", "size=" + std::to_string(size));
  // The signature has no error code, so a planned fault and a planned null look the same to the
  // caller. The host test comes first because the code below dereferences it.
  if (call.Host() == nullptr || call.Fails() || call.HandsBackNull()) {
    call.Note("null");
    return nullptr;
  }
  HandleStore& handles = call.Host()->Handles();
  PF_Handle handle = handles.New(size);
  call.Note(handle == nullptr ? std::string("null") : handles.Describe(handle));
  return handle;
}

// Looks up the current host itself, because its result is an argument of the CallGuard that would
// otherwise supply the host.
std::string DescribeHandle(PF_Handle handle) {
  InProcessHost* host = InProcessHost::Current();
  return host == nullptr ? std::string("?") : host->Handles().Describe(handle);
}

void* HostLockHandle(PF_Handle handle) {
  CallGuard call("host_lock_handle", DescribeHandle(handle));
  if (call.Host() == nullptr || call.Fails() || call.HandsBackNull()) {
    call.Note("null");
    return nullptr;
  }
  void* memory = call.Host()->Handles().Lock(handle);
  if (memory == nullptr) call.Note("null");
  // Called after Lock returns, while HostUnlockHandle calls Unlocking() before Unlock, so the
  // store's own work at both ends falls outside the span between the two calls.
  call.Host()->Times().Locked();
  return memory;
}

// Nothing can be returned, so unlike locking this does not ask for a planned fault; the same goes
// for disposal.
void HostUnlockHandle(PF_Handle handle) {
  CallGuard call("host_unlock_handle", DescribeHandle(handle));
  if (call.Host() == nullptr) return;
  call.Host()->Times().Unlocking();
  call.Host()->Handles().Unlock(handle);
}

void HostDisposeHandle(PF_Handle handle) {
  // The description is made before Dispose acts on the handle.
  CallGuard call("host_dispose_handle", DescribeHandle(handle));
  if (call.Host() != nullptr) call.Host()->Handles().Dispose(handle);
}

}  // namespace

const PF_ANSICallbacksSuite1* AnsiSuite1() {
  static const PF_ANSICallbacksSuite1 table = [] {
    PF_ANSICallbacksSuite1 suite{};
    FillTraps(suite);
    suite.sprintf = AnsiSprintf;
    return suite;
  }();
  return &table;
}

const PF_HandleSuite1* HandleSuite1() {
  static const PF_HandleSuite1 table = [] {
    PF_HandleSuite1 suite{};
    // Traps first, then the four real functions; the size and resize slots keep their traps.
    FillTraps(suite);
    suite.host_new_handle = HostNewHandle;
    suite.host_lock_handle = HostLockHandle;
    suite.host_unlock_handle = HostUnlockHandle;
    suite.host_dispose_handle = HostDisposeHandle;
    return suite;
  }();
  return &table;
}

}  // namespace tavik::inprocess
