// A stand-in module for testing the in-process host itself: its entry point runs whatever script
// the test sets, so a test can make exactly the host calls it wants to check.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>

#include "TavikHostApi.h"
#include "inprocess_host/InProcessHost.h"
#include "support/Printers.h"

namespace tavik::inprocess::testing {

struct Call {
  PF_Cmd cmd;
  PF_InData* in;
  PF_OutData* out;
  PF_ParamDef** params;
  PF_LayerDef* output;
  void* extra;
};

using Script = std::function<PF_Err(const Call&)>;

// The entry point of the scripted module.
PF_Err ScriptedEntry(PF_Cmd cmd, PF_InData* in_data, PF_OutData* out_data, PF_ParamDef* params[],
                     PF_LayerDef* output, void* extra);

// A host driving the scripted module; each test sets the script it needs.
class ScriptedHostTest : public ::testing::Test {
 protected:
  ScriptedHostTest();
  ~ScriptedHostTest() override;

  void SetScript(Script script);
  // Runs `script` as the module's answer to a selector nobody else uses.
  PF_Err Run(Script script, const FrameSetup* frame = nullptr);
  // PARAMS_SETUP with the five test parameters of AddTestParams.
  void SetUpTestParams();

  InProcessHost host_{ScriptedEntry};
};

// Acquires a suite through the basic suite; null when the host refuses it.
template <typename Suite>
const Suite* Acquire(const Call& call, const char* name, A_long version) {
  const void* table = nullptr;
  if (call.in->pica_basicP->AcquireSuite(name, version, &table) != 0) return nullptr;
  return static_cast<const Suite*>(table);
}

// Acquires a suite the test needs; throws std::runtime_error when the host refuses it.
template <typename Suite>
const Suite& Need(const Call& call, const char* name, A_long version) {
  const Suite* suite = Acquire<Suite>(call, name, version);
  if (suite == nullptr) throw std::runtime_error(std::string("refused ") + name);
  return *suite;
}

// A frame over the two worlds, everything else as the host's default.
inline FrameSetup FrameOf(HostWorld* input, HostWorld* output) {
  FrameSetup frame;
  frame.input = input;
  frame.output = output;
  return frame;
}

// Adds, in order: 1 float slider (dephault 5), 2 fixed slider (dephault 100.0), 3 slider
// (dephault 2), 4 popup "A|B" (dephault 1), 5 checkbox "Old" with value 1, dephault 0 and
// PF_ParamFlag_USE_VALUE_FOR_OLD_PROJECTS. Answers the first add_param error.
PF_Err AddTestParams(const Call& call);

// Selector the scripted module answers by running the script, outside the module's protocol.
constexpr PF_Cmd SCRIPT_CMD = 1000;

}  // namespace tavik::inprocess::testing
