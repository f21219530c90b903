/*
 * Chooses at most one host fault for a command, plants it in the host and tells afterwards whether
 * a call met it. DecodeFault picks a row of the table, PlanFault must follow before the command is
 * sent, and Fired must be asked while the ledger still lists that command's calls. A PlannedFault
 * without a target stands for a null pica_basicP, so each function tests for that before it reads
 * the row.
 */
#include "fuzz/FaultCatalogue.h"

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

#include "fuzz/ALongLimits.h"

namespace tavik::fuzz {
namespace {

using inprocess::Holding;
using inprocess::InProcessHost;

// Each row gives the host call, whether it hands back null instead of failing, the outcome
// expected of the module and, for a refused release, the kind of holding that stays behind. Rows
// are picked by position, so inserting or reordering them changes what saved inputs do.
constexpr FaultTarget FAULT_TARGETS[] = {
    {"AcquireSuite", false, Outcome::RAISES, std::nullopt},
    {"AcquireSuite", true, Outcome::RAISES, std::nullopt},
    {"ReleaseSuite", false, Outcome::IGNORED, Holding::SUITE},
    {"checkout_layer", false, Outcome::ANSWERED, std::nullopt},
    {"checkout_layer_pixels", false, Outcome::ANSWERED, std::nullopt},
    {"checkout_layer_pixels", true, Outcome::NO_WORLD, std::nullopt},
    {"checkout_output", false, Outcome::ANSWERED, std::nullopt},
    {"checkout_output", true, Outcome::NO_WORLD, std::nullopt},
    {"checkout_param", false, Outcome::ANSWERED, std::nullopt},
    {"checkin_param", false, Outcome::ANSWERED, Holding::PARAM_CHECKOUT},
    {"copy", false, Outcome::ANSWERED, std::nullopt},
    {"add_param", false, Outcome::ANSWERED, std::nullopt},
    {"host_new_handle", false, Outcome::KEEPS_COPY, std::nullopt},
    {"host_new_handle", true, Outcome::KEEPS_COPY, std::nullopt},
    {"host_lock_handle", false, Outcome::KEEPS_COPY, std::nullopt},
    {"host_lock_handle", true, Outcome::KEEPS_COPY, std::nullopt},
    {"AEGP_GetNewEffectForEffect", false, Outcome::ANSWERED, std::nullopt},
    {"AEGP_GetNewEffectForEffect", true, Outcome::IGNORED, std::nullopt},
    {"AEGP_DisposeEffect", false, Outcome::ANSWERED, Holding::EFFECT_REF},
    {"AEGP_GetNewEffectStreamByIndex", false, Outcome::IGNORED, std::nullopt},
    {"AEGP_GetNewEffectStreamByIndex", true, Outcome::IGNORED, std::nullopt},
    {"AEGP_DisposeStream", false, Outcome::IGNORED, Holding::STREAM_REF},
    {"AEGP_GetDynamicStreamFlags", false, Outcome::IGNORED, std::nullopt},
    {"AEGP_SetDynamicStreamFlag", false, Outcome::IGNORED, std::nullopt},
};

// Suite subjects a suite fault may name; empty names any suite.
const char* const SUITE_SUBJECTS[] = {"",
                                      "PF ANSI Suite v1",
                                      "PF Handle Suite v2",
                                      "AEGP PF Interface Suite v1",
                                      "AEGP Effect Suite v3",
                                      "AEGP Stream Suite v7",
                                      "AEGP Dynamic Stream Suite v3"};

// None of these is PF_Err_NONE, which would turn the planned failure into a success.
const A_long ERROR_CODES[] = {1,
                              PF_Err_OUT_OF_MEMORY,
                              6,
                              7,
                              PF_Err_INTERNAL_STRUCT_DAMAGED,
                              PF_Err_BAD_CALLBACK_PARAM,
                              -1,
                              A_LONG_MAX,
                              A_LONG_MIN};

}  // namespace

std::optional<PlannedFault> DecodeFault(ByteReader& in) {
  const std::uint8_t choice = in.Byte();
  // Bytes 0 to 95 plan no fault, 96 to 249 pick a row and 250 to 255 take the suite pointer away.
  // An exhausted input reads 0 and so plans none.
  if (choice < 96) return std::nullopt;
  PlannedFault fault;
  if (choice >= 250) return fault;  // null pica_basicP
  // Points into the constant table, so the fault can be copied and kept freely.
  fault.target = &in.Pick(FAULT_TARGETS);
  const std::string call = fault.target->call;
  // Only these two calls spend a byte on a subject; for the others it stays empty and matches
  // every call.
  if (call == "AcquireSuite" || call == "ReleaseSuite") fault.subject = in.Pick(SUITE_SUBJECTS);
  fault.nth = static_cast<int>(in.Below(7));  // 0: every matching call
  // Drawn for rows that hand back null as well, though PlanFault uses it only for failures.
  fault.code = in.Pick(ERROR_CODES);
  return fault;
}

void PlanFault(InProcessHost& host, const PlannedFault& fault) {
  if (fault.target == nullptr) {
    host.SetInDataEdit([](PF_InData& in_data) { in_data.pica_basicP = nullptr; });
  } else if (fault.target->hands_back_null) {
    host.Faults().NullResult(fault.target->call, fault.nth, fault.subject);
  } else {
    host.Faults().Fail(fault.target->call, fault.code, fault.nth, fault.subject);
  }
}

// Whether the planned fault met a call it applies to during the last command.
bool Fired(InProcessHost& host, const PlannedFault& fault) {
  // The missing pointer holds for the whole command, so there is no call to count.
  if (fault.target == nullptr) return true;
  // A suite call's arguments are its subject, the key the fault plan matched it by.
  const std::vector<std::string> arguments = host.HostLedger().ArgumentsOf(fault.target->call);
  const std::ptrdiff_t matching =
      fault.subject.empty() ? static_cast<std::ptrdiff_t>(arguments.size())
                            : std::count(arguments.begin(), arguments.end(), fault.subject);
  // With nth 3, two matching calls mean the fault was never met; with nth 0, one call is enough.
  return fault.nth == 0 ? matching > 0 : matching >= fault.nth;
}

std::string FaultText(const std::optional<PlannedFault>& fault) {
  if (!fault) return "";
  if (fault->target == nullptr) return " (fault: null pica_basicP)";
  // Starts with a space so that it can be appended to a message, as in " (fault: copy code 6 nth
  // 1)".
  return std::string(" (fault: ") + fault->target->call +
         (fault->target->hands_back_null ? " null" : " code " + std::to_string(fault->code)) +
         (fault->subject.empty() ? "" : " [" + fault->subject + "]") + " nth " +
         std::to_string(fault->nth) + ")";
}

}  // namespace tavik::fuzz
