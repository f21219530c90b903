#include "inprocess_host/TrapSlots.h"

#include <array>
#include <utility>

#include "inprocess_host/CallGuard.h"

namespace tavik::inprocess {

namespace {

#define TAVIK_TRAP_NAME(TableType, member) #TableType "." #member,
constexpr const char* TRAP_NAMES[] = {TAVIK_TRAPPED_SLOTS(TAVIK_TRAP_NAME)};
#undef TAVIK_TRAP_NAME

constexpr std::size_t TRAP_COUNT = std::size(TRAP_NAMES);

// One function per slot, so that the violation names the slot that was called; it takes no
// argument, whatever the slot's own signature, and answers in the return register like any slot.
template <std::size_t Index>
A_long Trap() {
  CallGuard call(TRAP_NAMES[Index], "");
  call.Misuse("the module must never call this slot");
  return call.Answer(PF_Err_BAD_CALLBACK_PARAM);
}

template <std::size_t... Index>
std::array<UncalledHostFunction, TRAP_COUNT> MakeTraps(std::index_sequence<Index...>) {
  return {reinterpret_cast<UncalledHostFunction>(&Trap<Index>)...};
}

}  // namespace

UncalledHostFunction TrapAt(std::size_t index) {
  // Built on first use, so that tables filled during static initialisation find it ready.
  static const std::array<UncalledHostFunction, TRAP_COUNT> traps =
      MakeTraps(std::make_index_sequence<TRAP_COUNT>());
  return traps.at(index);
}
const char* TrapName(std::size_t index) { return TRAP_NAMES[index]; }
std::size_t TrapCount() { return TRAP_COUNT; }

}  // namespace tavik::inprocess
