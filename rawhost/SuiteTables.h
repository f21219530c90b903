// The suites the host hands out through SPBasicSuite, by the names and version numbers the host
// publishes, each a table of its published size with traps in the slots the module must not call.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "rawhost/RecordBytes.h"

namespace tavik::rawhost {

// "<name> v<version>", the key of a suite.
std::string SuiteKey(const char* name, std::int32_t version);

// SPBasicSuite: AcquireSuite and ReleaseSuite.
Bytes BasicSuite();

// The ANSI, handle, PF interface, effect, stream and dynamic stream suites, by SuiteKey.
std::map<std::string, Bytes> Suites();

}  // namespace tavik::rawhost
