/*
 * Runs the About command through the in-process host and checks both the message it builds and its
 * behaviour when the ANSI suite cannot be had. The success test pins the exact text and the one
 * suite acquired. The failure cases each arrange one obstacle on a fresh host, then expect the
 * same error, an untouched message and nothing left held.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "TavikHostApi.h"
#include "host/EntryPoint.h"
#include "inprocess_host/InProcessHost.h"

namespace tavik {
namespace {

using inprocess::InProcessHost;

std::vector<std::string> AcquiredSuites(InProcessHost& host) {
  return host.HostLedger().ArgumentsOf("AcquireSuite");
}

TEST(About, ShowsNameVersionAndDescription) {
  InProcessHost host(entryPointFunc);
  std::string message;
  ASSERT_EQ(host.About(&message), PF_Err_NONE);
  EXPECT_EQ(message,
            "Tavik Blur v1.2.0\r"
            "Blur the source while keeping the selected divisions.\n"
            "Transparent pixels part the regions; alpha is never changed.");
  // The whole list is compared, so acquiring a further suite, or this one twice, fails the test.
  EXPECT_EQ(AcquiredSuites(host), std::vector<std::string>{"PF ANSI Suite v1"});
  EXPECT_TRUE(host.HostLedger().Clean()) << host.HostLedger().Report();
}

struct AboutFailure {
  const char* name;
  std::function<void(InProcessHost&)> arrange;
};

// GoogleTest finds this by argument-dependent lookup and prints the case name instead of the raw
// bytes of the struct.
void PrintTo(const AboutFailure& failure, std::ostream* out) { *out << failure.name; }

class AboutWithoutAnsiSuite : public ::testing::TestWithParam<AboutFailure> {};

TEST_P(AboutWithoutAnsiSuite, Answers512AndLeavesTheMessage) {
  InProcessHost host(entryPointFunc);
  PF_OutData on_entry{};
  // The message starts out non-empty so that clearing it would show as a change, just as
  // overwriting it would.
  std::strcpy(on_entry.return_msg, "the host's own text");
  host.SetOutDataOnEntry(on_entry);
  GetParam().arrange(host);

  EXPECT_EQ(host.About(), PF_Err_INTERNAL_STRUCT_DAMAGED);
  // Compares the full buffer, not just the string, so a store behind the terminator is noticed as
  // well.
  EXPECT_EQ(
      std::memcmp(host.LastOutData().return_msg, on_entry.return_msg, (PF_MAX_EFFECT_MSG_LEN + 1)),
      0);
  EXPECT_EQ(host.HostLedger().CountOf("sprintf"), 0u);
  EXPECT_TRUE(host.HostLedger().Clean()) << host.HostLedger().Report();
}

INSTANTIATE_TEST_SUITE_P(
    About, AboutWithoutAnsiSuite,
    ::testing::Values(AboutFailure{"NoBasicSuite",
                                   [](InProcessHost& host) {
                                     // The host fills in PF_InData itself, so the pointer is
                                     // cleared through an edit hook.
                                     host.SetInDataEdit(
                                         [](PF_InData& in_data) { in_data.pica_basicP = nullptr; });
                                   }},
                      AboutFailure{"SuiteRefused",
                                   [](InProcessHost& host) {
                                     host.Faults().RefuseSuite(kPFANSISuite, kPFANSISuiteVersion1);
                                   }},
                      AboutFailure{"NullSuiteTable",
                                   [](InProcessHost& host) {
                                     host.Faults().NullSuite(kPFANSISuite, kPFANSISuiteVersion1);
                                   }}),
    [](const ::testing::TestParamInfo<AboutFailure>& param_info) { return param_info.param.name; });

}  // namespace
}  // namespace tavik
