// Drives the module through entryPointFunc on the in-process host with a script decoded from
// arbitrary bytes: a new or old-project instance, then a sequence of host commands with random
// worlds, pixels, parameter values, downsample factors and one host call made to fail or to hand
// back null. After every command it checks what must hold whatever the host handed over:
//   - the host's ledger holds nothing and saw no misuse;
//   - the input world and every world's padding are unchanged;
//   - a frame that rendered has the input's alpha and the input's colour at transparent pixels;
//   - a failed host call is answered with its code (512 when a suite cannot be obtained), and the
//     output is then untouched or the exact copy of the input.
// The same function backs the libFuzzer target and the corpus replay test.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace tavik::fuzz {

// Runs one script; answers the broken properties, one line each (empty when all held).
std::vector<std::string> RunEntryPointScript(const std::uint8_t* data, std::size_t size);

}  // namespace tavik::fuzz
