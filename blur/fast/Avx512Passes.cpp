// The fast passes for processors with AVX-512 (F, BW, DQ, VL): 16 pixels per group.
// Compiled with those target flags alone; see blur/fast/GroupKernel.h for the design.
#include <immintrin.h>

// GCC 12's AVX-512 intrinsics start some results from _mm512_undefined_*(), which its
// uninitialised-value analysis reports once inlined; those lanes are always overwritten.
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#pragma GCC diagnostic ignored "-Wuninitialized"

#include <cstdint>

#include "blur/fast/FastPasses.h"
#include "blur/fast/OwnAlgorithms.h"
#include "blur/fast/PassAdapters.h"

namespace tavik {
namespace {

struct Avx512 {
  static constexpr int N = 16;
  // Groups blurred together (tuning constants: see bench/TUNING.md).
  static constexpr int CURRENT_BLOCK = 4;
  static constexpr int LEGACY_BLOCK = 2;
  using F = __m512;
  using I = __m512i;
  using M = __mmask16;

  static F Zero() { return _mm512_setzero_ps(); }
  static F Set1(float v) { return _mm512_set1_ps(v); }
  static F Load(const float* p) { return _mm512_loadu_ps(p); }
  static F LoadWhere(M m, const float* p) { return _mm512_maskz_loadu_ps(m, p); }
  static void Store(float* p, F v) { _mm512_storeu_ps(p, v); }
  static constexpr std::uintptr_t STREAM_ALIGNMENT = 64;
  static void StoreStreaming(float* p, F v) { _mm512_stream_ps(p, v); }
  static void FenceStreamingStores() { _mm_sfence(); }
  static void StoreWhere(float* p, M m, F v) { _mm512_mask_storeu_ps(p, m, v); }
  // The red, green and blue of `lanes` pixels (the registers as a group holds them) into float
  // pixels at `pixels`, alpha first; alphas are not written. Each output register takes four
  // pixels from the two registers their colours lie in.
  static void StorePixels(unsigned char* pixels, const F (&colour)[3], std::int32_t lanes) {
    const I from[4] = {
        _mm512_setr_epi32(0, 0, 1, 2, 0, 3, 4, 5, 0, 6, 7, 8, 0, 9, 10, 11),
        _mm512_setr_epi32(0, 12, 13, 14, 0, 15, 16, 17, 0, 18, 19, 20, 0, 21, 22, 23),
        _mm512_setr_epi32(0, 8, 9, 10, 0, 11, 12, 13, 0, 14, 15, 16, 0, 17, 18, 19),
        _mm512_setr_epi32(0, 4, 5, 6, 0, 7, 8, 9, 0, 10, 11, 12, 0, 13, 14, 15)};
    const F first[4] = {colour[0], colour[0], colour[1], colour[2]};
    const F second[4] = {colour[1], colour[1], colour[2], colour[2]};
    for (int k = 0; k < 4; ++k) {
      const std::int32_t count = fast::Clamp(lanes - 4 * k, 0, 4);
      const auto colours = static_cast<M>(0xEEEEu & ((1u << (4 * count)) - 1));
      _mm512_mask_storeu_ps(reinterpret_cast<float*>(pixels) + 16 * k, colours,
                            _mm512_permutex2var_ps(first[k], from[k], second[k]));
    }
  }
  // The colours of 16 float pixels at `pixels` into `colours` as a group holds them, and their
  // opacity (1 or 0, as OpaqueAlpha has it) into `opaque`. Each colour register takes the pixels
  // of two adjacent input registers; the alphas are gathered into one register and compared.
  static void TakePixels(const unsigned char* pixels, float* colours, std::uint8_t* opaque) {
    const auto* in = reinterpret_cast<const float*>(pixels);
    const F p[4] = {_mm512_loadu_ps(in), _mm512_loadu_ps(in + 16), _mm512_loadu_ps(in + 32),
                    _mm512_loadu_ps(in + 48)};
    const I from[3] = {
        _mm512_setr_epi32(1, 2, 3, 5, 6, 7, 9, 10, 11, 13, 14, 15, 17, 18, 19, 21),
        _mm512_setr_epi32(6, 7, 9, 10, 11, 13, 14, 15, 17, 18, 19, 21, 22, 23, 25, 26),
        _mm512_setr_epi32(11, 13, 14, 15, 17, 18, 19, 21, 22, 23, 25, 26, 27, 29, 30, 31)};
    for (int c = 0; c < 3; ++c) {
      _mm512_storeu_ps(colours + 16 * c, _mm512_permutex2var_ps(p[c], from[c], p[c + 1]));
    }
    const I alphas = _mm512_setr_epi32(0, 4, 8, 12, 16, 20, 24, 28, 0, 4, 8, 12, 16, 20, 24, 28);
    const F alpha = _mm512_mask_blend_ps(0xFF00, _mm512_permutex2var_ps(p[0], alphas, p[1]),
                                         _mm512_permutex2var_ps(p[2], alphas, p[3]));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(opaque), _mm_maskz_set1_epi8(NonZero(alpha), 1));
  }
  static F Add(F a, F b) { return _mm512_add_ps(a, b); }
  static F AddWhere(F sum, M m, F v) { return _mm512_mask_add_ps(sum, m, sum, v); }
  static F Mul(F a, F b) { return _mm512_mul_ps(a, b); }
  static F Div(F a, F b) { return _mm512_div_ps(a, b); }
  static F Select(M m, F yes, F no) { return _mm512_mask_blend_ps(m, no, yes); }
  static M Differs(F a, F b) { return _mm512_cmp_ps_mask(a, b, _CMP_NEQ_OQ); }
  static M NonZero(F a) { return _mm512_cmp_ps_mask(a, Zero(), _CMP_NEQ_OQ); }
  static M And(M a, M b) { return static_cast<M>(a & b); }
  static M Or(M a, M b) { return static_cast<M>(a | b); }
  static M Not(M a) { return static_cast<M>(~a); }
  static std::uint64_t Bits(M m) { return m; }
  static M FromBits(std::uint64_t bits) { return static_cast<M>(bits); }

  static I LoadInts(const std::int32_t* p) { return _mm512_loadu_si512(p); }
  static I IntZero() { return _mm512_setzero_si512(); }
  static I IntSub(I a, I b) { return _mm512_sub_epi32(a, b); }
  static I CountWhere(I count, M m) {
    return _mm512_mask_add_epi32(count, m, count, _mm512_set1_epi32(1));
  }
  static M NonZeroInts(I v) { return _mm512_test_epi32_mask(v, v); }
  static M AtLeast(I v, std::int32_t d) { return _mm512_cmpge_epi32_mask(v, _mm512_set1_epi32(d)); }
  static std::int32_t MinOpaque(I v, std::int32_t none) {
    return _mm512_reduce_min_epi32(
        _mm512_mask_blend_epi32(AtLeast(v, 0), _mm512_set1_epi32(none), v));
  }
  static std::int32_t Max(I v) { return _mm512_reduce_max_epi32(v); }

  // Float lane j of colour register c belongs to pixel (16c + j) / 3.
  static I SpreadIndex(int c) {
    switch (c) {
      case 0:
        return _mm512_setr_epi32(0, 0, 0, 1, 1, 1, 2, 2, 2, 3, 3, 3, 4, 4, 4, 5);
      case 1:
        return _mm512_setr_epi32(5, 5, 6, 6, 6, 7, 7, 7, 8, 8, 8, 9, 9, 9, 10, 10);
      default:
        return _mm512_setr_epi32(10, 11, 11, 11, 12, 12, 12, 13, 13, 13, 14, 14, 14, 15, 15, 15);
    }
  }
  static I Spread(I pixel, int c) { return _mm512_permutexvar_epi32(SpreadIndex(c), pixel); }
  static F SpreadF(F pixel, int c) { return _mm512_permutexvar_ps(SpreadIndex(c), pixel); }
};

}  // namespace

template <>
PassSet FastPassSet<PassLevel::AVX512>() {
  return fast::PassesOver<Avx512>();
}

}  // namespace tavik
