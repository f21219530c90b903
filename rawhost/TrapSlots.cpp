/*
 * Builds function tables whose slots each report a wrong call under their own name. A plain
 * function pointer carries no data, so each distinct slot name gets an index into one shared list,
 * and the template instance with that index is the function put in the slot. When that function is
 * called, it reads its name back by the index and reports it to the current host.
 */
#include "rawhost/TrapSlots.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "rawhost/RawHost.h"

namespace tavik::rawhost {
namespace {

// More than the slots of every table the host hands out, named or not.
constexpr std::size_t MAX_TRAPS = 256;

std::vector<std::string>& TrapNames() {
  static std::vector<std::string> names;
  return names;
}

template <std::size_t Index>
std::int64_t Trap() {
  // With no current host the call goes unreported, but it still answers the error.
  if (RawHost* host = RawHost::Current()) {
    const std::string& name = TrapNames().at(Index);
    host->Called(name);
    host->Problem("trap " + name + " was called");
  }
  return ERR_BAD_CALLBACK_PARAM;
}

using TrapFunction = std::int64_t (*)();

template <std::size_t... Index>
std::array<TrapFunction, MAX_TRAPS> MakeTraps(std::index_sequence<Index...>) {
  return {&Trap<Index>...};
}

// Names are only ever appended, so an index keeps its name for good, and asking for a name again
// answers the same function. The 257th distinct name makes at() throw std::out_of_range.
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

}  // namespace

Bytes TrappedTable(const char* name, std::size_t size, std::size_t functions_end,
                   std::initializer_list<std::size_t> data) {
  Bytes table(size, 0);
  for (std::size_t offset = 0; offset < functions_end; offset += published::SLOT_SIZE) {
    if (std::find(data.begin(), data.end(), offset) != data.end()) continue;
    PutFunction(table, offset, TrapFor(std::string(name) + "+" + std::to_string(offset)));
  }
  return table;
}

}  // namespace tavik::rawhost
