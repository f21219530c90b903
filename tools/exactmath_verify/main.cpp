// Exhaustive verification of tavik::ExactExpf and tavik::ExactPowf against MPFR.
//
//   exactmath_verify [exp] [pow] [pow=K ...] [libc]
//
// exp: every one of the 2^32 float bit patterns. pow: every positive finite base for each exponent
// 1/k, k = 1..9 (pow=K for one k only). With no argument both run. libc: how often the C library's
// expf and powf differ from the correctly rounded results on the blur's arguments. The exit
// status is 1 when any result differs from MPFR.
#include <mpfr.h>
#include <omp.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "tools/exactmath_verify/LibcComparison.h"
#include "tools/exactmath_verify/Sweep.h"

namespace {

using tavik::exactmath::HardCase;
using tavik::exactmath::LibcComparison;
using tavik::exactmath::Mismatch;
using tavik::exactmath::SweepResult;

// What the command line asked for. An empty roots list means no pow sweep.
struct Options {
  bool exp = false;
  std::vector<int> roots;
  bool libc = false;
};

// Returns false at the first argument it does not know, and main then prints the usage. Options
// may be partly filled by that point.
bool ParseOptions(int argc, char** argv, Options* options) {
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "exp") {
      options->exp = true;
    } else if (arg == "pow") {
      for (int k = 1; k <= 9; ++k) options->roots.push_back(k);
    } else if (arg.rfind("pow=", 0) == 0) {
      // atoi gives 0 for text that does not begin with a number, and the range check below turns
      // that away.
      const int k = std::atoi(arg.c_str() + 4);
      if (k < 1 || k > 9) return false;
      // Roots keep the order of the arguments, repeats included: "pow pow=3" sweeps 1/3 twice.
      options->roots.push_back(k);
    } else if (arg == "libc") {
      options->libc = true;
    } else {
      return false;
    }
  }
  // Tests argc rather than empty options, so that "libc" alone does not start the long sweeps.
  if (argc == 1) {
    options->exp = true;
    for (int k = 1; k <= 9; ++k) options->roots.push_back(k);
  }
  return true;
}

// The steady clock does not jump when the system time is changed during a long run.
double Seconds(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

void PrintResult(const char* name, const SweepResult& r, double seconds) {
  std::printf("%s: checked %llu, sent to MPFR %llu, mismatches %llu, %.1f s\n", name,
              static_cast<unsigned long long>(r.checked),
              static_cast<unsigned long long>(r.sent_to_mpfr),
              static_cast<unsigned long long>(r.mismatches), seconds);
  for (const Mismatch& m : r.first_mismatches) {
    // %a prints the exact value in hexadecimal, so a failing input can be pasted back without
    // rounding.
    std::printf("  MISMATCH x = %a, y = %a: got %a, correctly rounded %a\n",
                static_cast<double>(m.x), static_cast<double>(m.y), static_cast<double>(m.got),
                static_cast<double>(m.expected));
  }
  std::printf("  closest to a rounding boundary (|exact - midpoint| / exact):\n");
  for (const HardCase& c : r.closest) {
    // Shown as a power of two, to be read against the assumed bound: a distance of 2^-44 prints as
    // 2^-44.00.
    std::printf("    x = %-16a 2^%.2f\n", static_cast<double>(c.x), std::log2(c.distance));
  }
  std::fflush(stdout);
}

void PrintLibc(const char* name, const LibcComparison& c) {
  std::printf("%s: %llu of %llu inputs differ", name,
              static_cast<unsigned long long>(c.differences),
              static_cast<unsigned long long>(c.inputs));
  // Guards the division; with 10 differences in 1000 inputs this adds "(1 in 100)".
  if (c.differences != 0) {
    std::printf(" (1 in %.0f)", static_cast<double>(c.inputs) / static_cast<double>(c.differences));
  }
  std::printf("\n");
  for (const auto& d : c.samples) {
    // Amounts in the pow comparison start at 1, so an amount of 0 marks a sample from exp.
    if (d.amount != 0.0f) {
      std::printf("    amount %-15a x = 3/amount = %-15a y = %-13a exact %-15a libc %a\n",
                  static_cast<double>(d.amount), static_cast<double>(d.x), static_cast<double>(d.y),
                  static_cast<double>(d.exact), static_cast<double>(d.libc));
    } else {
      std::printf("    x = %-16a exact %-16a libc %a\n", static_cast<double>(d.x),
                  static_cast<double>(d.exact), static_cast<double>(d.libc));
    }
  }
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (!ParseOptions(argc, argv, &options)) {
    std::fprintf(stderr, "usage: %s [exp] [pow] [pow=K ...] [libc]\n", argv[0]);
    return 2;
  }
  // MpfrExpf and MpfrPowf change MPFR's exponent range while they run. Were that state shared, one
  // thread could alter the range under another's calculation, so this check comes before any
  // sweep.
  if (!mpfr_buildopt_tls_p()) {
    std::fprintf(stderr, "MPFR was built without thread-local state; cannot run in threads\n");
    return 2;
  }
  const auto start = std::chrono::steady_clock::now();
  std::printf("MPFR %s, %d threads\n", mpfr_get_version(), omp_get_max_threads());

  bool failed = false;
  std::uint64_t checked = 0;
  // The sampling supports only the sweeps; the libc comparison takes no double-precision reference
  // and goes without it.
  if (options.exp || !options.roots.empty()) {
    const double seen = tavik::exactmath::SampledReferenceError(200000);
    std::printf(
        "first stage: C library double exp/pow, largest relative error in 200000 samples"
        " 2^%.2f, assumed bound 2^%.0f\n",
        std::log2(seen), std::log2(tavik::exactmath::REFERENCE_BOUND));
    // A sample cannot prove a bound, so the largest error seen must stay sixteen times smaller
    // than the assumed one: at most 2^-48 against 2^-44.
    if (seen > tavik::exactmath::REFERENCE_BOUND / 16) {
      std::printf("the C library's double exp/pow is too inaccurate for the first stage\n");
      // Status 2 means that nothing was verified, as opposed to 1 for a mismatch. A requested libc
      // comparison is dropped too.
      return 2;
    }
  }
  if (options.exp) {
    const auto t = std::chrono::steady_clock::now();
    const SweepResult r = tavik::exactmath::SweepExp();
    PrintResult("expf, all 2^32 bit patterns", r, Seconds(t));
    // Failure is remembered rather than returned at once, so the remaining sweeps still run and
    // report.
    failed = failed || r.mismatches != 0;
    checked += r.checked;
  }
  for (const int k : options.roots) {
    // The sweep uses the float nearest to 1/k, which for k = 3 is not exactly a third; the label
    // therefore prints y in hexadecimal as well.
    const float y = 1.0f / static_cast<float>(k);
    const auto t = std::chrono::steady_clock::now();
    const SweepResult r = tavik::exactmath::SweepPow(y);
    char name[96];
    std::snprintf(name, sizeof name, "powf, every positive finite x, y = 1/%d = %a", k,
                  static_cast<double>(y));
    PrintResult(name, r, Seconds(t));
    failed = failed || r.mismatches != 0;
    checked += r.checked;
  }
  // Nothing was checked when only libc was asked for, and a line saying "0 mismatches" would then
  // mislead.
  if (checked != 0) {
    std::printf("total: checked %llu, %s, %.1f s\n", static_cast<unsigned long long>(checked),
                failed ? "MISMATCHES FOUND" : "0 mismatches", Seconds(start));
  }

  // Differences found here describe the C library and leave the exit status alone.
  if (options.libc) {
    const auto t = std::chrono::steady_clock::now();
    PrintLibc("C library expf on [-104, 0]", tavik::exactmath::CompareLibcExp());
    // Runs all nine roots, whatever pow=K selected for the sweeps.
    for (int k = 1; k <= 9; ++k) {
      char name[96];
      std::snprintf(name, sizeof name, "C library powf(3/amount, 1/%d), amount in [1, 1000]", k);
      PrintLibc(name, tavik::exactmath::CompareLibcPow(k));
    }
    std::printf("comparison with the C library: %.1f s\n", Seconds(t));
  }
  return failed ? 1 : 0;
}
