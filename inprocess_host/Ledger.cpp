/*
 * Keeps a log of calls, a count per held thing and a list of misuses, which change independently
 * of each other. Record answers a position that SetResult and Annotate later use to complete the
 * same entry. Take and Give move the counts up and down, and a Give without a matching Take
 * becomes a violation instead of a negative count. Report joins what is still held with the
 * violations and leaves the call log out.
 */
#include "inprocess_host/Ledger.h"

#include <sstream>

namespace tavik::inprocess {

const char* HoldingName(Holding kind) {
  switch (kind) {
    case Holding::SUITE:
      return "suite";
    case Holding::HANDLE:
      return "handle not disposed";
    case Holding::HANDLE_LOCK:
      return "lock not released on";
    case Holding::PARAM_CHECKOUT:
      return "check-out not checked in of";
    case Holding::EFFECT_REF:
      return "effect reference not disposed";
    case Holding::STREAM_REF:
      return "stream reference not disposed";
  }
  return "?";
}

// Without a note, find answers npos and substr returns the whole text; "id=3 -> null" gives
// "id=3".
std::string HostCall::Arguments() const { return args.substr(0, args.find(" -> ")); }

std::size_t Ledger::Record(std::string name, std::string args) {
  calls_.push_back(HostCall{std::move(name), std::move(args), std::nullopt});
  return calls_.size() - 1;
}

void Ledger::SetResult(std::size_t call, A_long result) {
  // A position past the end, as after ClearCalls, is ignored.
  if (call < calls_.size()) calls_[call].result = result;
}

void Ledger::Annotate(std::size_t call, const std::string& text) {
  if (call < calls_.size()) calls_[call].args += " -> " + text;
}

std::vector<HostCall> Ledger::CallsNamed(std::string_view name) const {
  std::vector<HostCall> named;
  for (const HostCall& call : calls_) {
    if (call.name == name) named.push_back(call);
  }
  return named;
}

std::vector<std::string> Ledger::ArgumentsOf(std::string_view name) const {
  std::vector<std::string> arguments;
  for (const HostCall& call : calls_) {
    if (call.name == name) arguments.push_back(call.Arguments());
  }
  return arguments;
}

std::vector<std::string> Ledger::CallNames() const {
  std::vector<std::string> names;
  names.reserve(calls_.size());
  for (const HostCall& call : calls_) names.push_back(call.name);
  return names;
}

std::size_t Ledger::CountOf(std::string_view name) const {
  std::size_t count = 0;
  for (const HostCall& call : calls_) count += call.name == name ? 1 : 0;
  return count;
}

void Ledger::Take(Holding kind, const std::string& key) { ++held_[{kind, key}]; }

bool Ledger::Give(Holding kind, const std::string& key) {
  auto it = held_.find({kind, key});
  if (it == held_.end()) {
    Violation(std::string("released what was not held: ") + HoldingName(kind) + " \"" + key + "\"");
    return false;
  }
  // Entries at zero must go, because AllReleased and HeldThings look only at the map's size. A
  // suite taken twice needs two Gives: 2, 1, then erased; a third is a violation.
  if (--it->second == 0) held_.erase(it);
  return true;
}

std::size_t Ledger::HeldOf(Holding kind, const std::string& key) const {
  auto it = held_.find({kind, key});
  return it == held_.end() ? 0 : it->second;
}

std::size_t Ledger::HeldOf(Holding kind) const {
  std::size_t count = 0;
  // Sums the counts, so one suite acquired twice adds 2 here but 1 to HeldThings.
  for (const auto& [what, times] : held_) count += what.first == kind ? times : 0;
  return count;
}

std::string Ledger::Outstanding() const {
  std::ostringstream text;
  for (const auto& [what, times] : held_) {
    text << HoldingName(what.first) << " \"" << what.second << "\" held " << times << " time(s)\n";
  }
  return text.str();
}

void Ledger::Violation(std::string what) { violations_.push_back(std::move(what)); }

std::string Ledger::Report() const {
  std::string report = Outstanding();
  for (const std::string& violation : violations_) report += "violation: " + violation + "\n";
  return report.empty() ? std::string("everything released, no violation\n") : report;
}

}  // namespace tavik::inprocess
