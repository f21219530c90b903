// The machine's compute floor for a pass: the clock of one core, from a chain of dependent
// integer additions (one per cycle), and how many 16-lane float multiplications and additions a
// core issues per second when nothing depends on anything. A pass needs 3 multiplications and 3
// additions per pixel and tap; the floor is the time those take at that rate on every core.
#include <benchmark/benchmark.h>

#include <cstdint>

namespace tavik::bench {
namespace {

constexpr std::int64_t LOOPS = 1 << 20;

void ClockOfOneCore(benchmark::State& state) {
  for (auto _ : state) {
    std::int64_t value = 0;
    std::int64_t count = LOOPS;
    // 16 dependent additions per loop: 16 cycles; the loop's own counter runs beside them.
    asm volatile(
        "1:\n\t"
        ".rept 16\n\t"
        "addq $1, %0\n\t"
        ".endr\n\t"
        "decq %1\n\t"
        "jnz 1b"
        : "+r"(value), "+r"(count));
    benchmark::DoNotOptimize(value);
  }
  state.counters["cycles"] =
      benchmark::Counter(16.0 * LOOPS, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(ClockOfOneCore)->MinTime(0.3);

void VectorMulAddOfOneCore(benchmark::State& state) {
  if (!__builtin_cpu_supports("avx512f")) {
    state.SkipWithError("no AVX-512");
    return;
  }
  for (auto _ : state) {
    std::int64_t count = LOOPS;
    // 12 independent multiplication chains and 12 independent addition chains per loop.
    asm volatile(
        "vxorps %%xmm0, %%xmm0, %%xmm0\n\t"
        "vbroadcastss %%xmm0, %%zmm31\n\t"
        "1:\n\t"
        ".irp r, 0,1,2,3,4,5,6,7,8,9,10,11\n\t"
        "vmulps %%zmm31, %%zmm\\r, %%zmm\\r\n\t"
        ".endr\n\t"
        ".irp r, 12,13,14,15,16,17,18,19,20,21,22,23\n\t"
        "vaddps %%zmm31, %%zmm\\r, %%zmm\\r\n\t"
        ".endr\n\t"
        "decq %0\n\t"
        "jnz 1b\n\t"
        "vzeroupper"
        : "+r"(count)
        :
        : "xmm0", "xmm1", "xmm2", "xmm3", "xmm4", "xmm5", "xmm6", "xmm7", "xmm8", "xmm9", "xmm10",
          "xmm11", "xmm12", "xmm13", "xmm14", "xmm15", "xmm16", "xmm17", "xmm18", "xmm19", "xmm20",
          "xmm21", "xmm22", "xmm23", "xmm31");
  }
  state.counters["zmm_mul_add_pairs"] =
      benchmark::Counter(12.0 * LOOPS, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(VectorMulAddOfOneCore)->MinTime(0.3);

}  // namespace
}  // namespace tavik::bench
