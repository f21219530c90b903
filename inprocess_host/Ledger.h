// The in-process host's ledger: every host call in order with its arguments, what the module still
// holds (suites, handles, locks, parameter check-outs, effect and stream references), and every
// misuse the host noticed (releasing what was never acquired, unknown handles, ...).
#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "TavikHostApi.h"

namespace tavik::inprocess {

struct HostCall {
  std::string name;              // the host function as the API names it, e.g. "checkout_param"
  std::string args;              // compact argument record, e.g. "index=3 time=0 step=1 scale=30"
  std::optional<A_long> result;  // the error code answered, for calls that answer one

  // The arguments the module passed, without the host's note of what it handed back
  // (" -> handle#1").
  std::string Arguments() const;
};

// What the module can hold from the host and has to give back.
enum class Holding {
  SUITE,           // key: "<name> v<version>"
  HANDLE,          // key: "handle#<n>"
  HANDLE_LOCK,     // key: "handle#<n>"
  PARAM_CHECKOUT,  // key: "param <index>"
  EFFECT_REF,      // key: "effect#<n>"
  STREAM_REF,      // key: "stream#<n> (param <index>)"
};

const char* HoldingName(Holding kind);

class Ledger {
 public:
  // Call log. Record returns the call's position for SetResult.
  std::size_t Record(std::string name, std::string args);
  void SetResult(std::size_t call, A_long result);
  // Appends " -> <text>" to the call's argument record (what a call handed back).
  void Annotate(std::size_t call, const std::string& text);
  const std::vector<HostCall>& Calls() const { return calls_; }
  std::vector<HostCall> CallsNamed(std::string_view name) const;
  std::vector<std::string> CallNames() const;
  std::size_t CountOf(std::string_view name) const;
  // The Arguments() of every call of that name, in order.
  std::vector<std::string> ArgumentsOf(std::string_view name) const;
  // Forgets the call log only; holdings and violations stay.
  void ClearCalls() { calls_.clear(); }

  // Holdings. Release of something not held is recorded as a violation and answers false.
  void Take(Holding kind, const std::string& key);
  bool Give(Holding kind, const std::string& key);
  std::size_t HeldOf(Holding kind, const std::string& key) const;
  std::size_t HeldOf(Holding kind) const;
  bool AllReleased() const { return held_.empty(); }
  // How many different things are held (a suite acquired twice counts once).
  std::size_t HeldThings() const { return held_.size(); }
  // One line per outstanding item, e.g. `suite "PF Handle Suite v2" held 1 time(s)`; empty when
  // everything was released.
  std::string Outstanding() const;

  // Misuses the host noticed.
  void Violation(std::string what);
  const std::vector<std::string>& Violations() const { return violations_; }
  void ClearViolations() { violations_.clear(); }

  // Nothing outstanding and no violation.
  bool Clean() const { return AllReleased() && violations_.empty(); }
  // Outstanding items and violations, readable, for assertion messages.
  std::string Report() const;

 private:
  std::vector<HostCall> calls_;
  std::map<std::pair<Holding, std::string>, std::size_t> held_;
  std::vector<std::string> violations_;
};

}  // namespace tavik::inprocess
