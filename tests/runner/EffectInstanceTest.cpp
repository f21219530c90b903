// The runner's instance of the effect reports what the module answers by name and treats
// anything left held in the host's ledger as a failure; on a host that fails as real hosts can.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>

#include "runner/EffectInstance.h"
#include "runner/ParamCatalog.h"
#include "runner/RunnerError.h"

namespace tavik::runner {
namespace {

using inprocess::HostWorld;
using inprocess::PixelDepth;

// Runs one render on a fresh instance and turns its outcome into text, so that tests can compare
// messages. The arrange callback acts before the render, and a render that throws nothing yields
// "no failure", which matches none of the expected messages.
std::string RenderFailure(const std::function<void(EffectInstance&)>& arrange, bool classic) {
  EffectInstance instance(inprocess::HostPolicy::TEST);
  arrange(instance);
  HostWorld input(PixelDepth::BITS_8, 6, 4);
  HostWorld output(PixelDepth::BITS_8, 6, 4);
  FrameRequest request;
  request.classic = classic;
  try {
    instance.RenderFrame(input, output, request);
  } catch (const RunnerError& error) {
    return error.what();
  }
  return "no failure";
}

TEST(EffectInstance, ModuleErrorsAreReportedByName) {
  struct Case {
    std::function<void(EffectInstance&)> arrange;
    bool classic;
    std::string message;
  };
  // The message names the stage in which the failing call was made: a refused checkout_layer shows
  // up in the smart pre-render, a refused checkout_output in the smart render. Codes with a known
  // name print as name and number; 7 has none, so it prints as a bare number.
  const Case cases[] = {
      {[](EffectInstance& e) { e.Host().Faults().Fail("checkout_output", PF_Err_OUT_OF_MEMORY); },
       false, "the module's smart render failed with PF_Err_OUT_OF_MEMORY (4)"},
      {[](EffectInstance& e) { e.Host().Faults().RefuseSuite(kPFHandleSuite, 2); }, false,
       "the module's smart render failed with PF_Err_INTERNAL_STRUCT_DAMAGED (512)"},
      {[](EffectInstance& e) {
         e.Host().Faults().Fail("checkout_layer", PF_Err_BAD_CALLBACK_PARAM);
       },
       false, "the module's smart pre-render failed with PF_Err_BAD_CALLBACK_PARAM (516)"},
      {[](EffectInstance& e) { e.Host().Faults().Fail("copy", 7); }, true,
       "the module's render failed with error 7"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(RenderFailure(c.arrange, c.classic), c.message);
  }
}

TEST(EffectInstance, AnythingLeftHeldAfterARenderIsAFailure) {
  const std::string message = RenderFailure(
      [](EffectInstance& e) {
        // The entry is put straight into the ledger, standing in for a handle the module never
        // released. It is there before the render begins, so the check after the first stage, the
        // smart pre-render, already reports it.
        e.Host().HostLedger().Take(inprocess::Holding::HANDLE, "handle#99");
      },
      false);
  EXPECT_NE(message.find("the module's smart pre-render left host resources held"),
            std::string::npos)
      << message;
  EXPECT_NE(message.find("handle#99"), std::string::npos) << message;
  // The report must stay on one line even though it lists what is held.
  EXPECT_EQ(message.find('\n'), std::string::npos) << message;
}

TEST(ParamCatalog, RefusesAModuleWithoutAParameterItSets) {
  inprocess::ParamStore store;
  PF_ParamDef amount{};
  amount.param_type = PF_Param_SLIDER;  // the right name with the wrong kind
  std::snprintf(amount.name, sizeof amount.name, "Blur Amount");
  // The store itself must accept the parameter, so that the refusal below can come only from the
  // catalog.
  ASSERT_EQ(store.Add(-1, amount, inprocess::InstanceOrigin::NEW), PF_Err_NONE);
  try {
    // The check happens in the constructor. FAIL is reached only if it returns normally, and the
    // handler then compares the whole message, including the kind that was wanted.
    ParamCatalog catalog(store);
    FAIL() << "accepted";
  } catch (const RunnerError& error) {
    EXPECT_STREQ(error.what(),
                 "the module defines no float slider parameter named \"Blur Amount\"");
  }
}

}  // namespace
}  // namespace tavik::runner
