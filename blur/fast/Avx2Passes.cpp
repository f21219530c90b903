// The fast passes for processors with AVX2: 8 pixels per group.
// Compiled with that target flag alone; see blur/fast/GroupKernel.h for the design.
#include <immintrin.h>

#include <cstdint>

#include "blur/fast/FastPasses.h"
#include "blur/fast/OwnAlgorithms.h"
#include "blur/fast/PassAdapters.h"

namespace tavik {
namespace {

// Masks are whole float lanes, all ones where set.
struct Avx2 {
  static constexpr int N = 8;
  // Groups blurred together (tuning constants: see bench/TUNING.md).
  static constexpr int CURRENT_BLOCK = 2;
  static constexpr int LEGACY_BLOCK = 1;
  using F = __m256;
  using I = __m256i;
  using M = __m256;

  static F Zero() { return _mm256_setzero_ps(); }
  static F Set1(float v) { return _mm256_set1_ps(v); }
  static F Load(const float* p) { return _mm256_loadu_ps(p); }
  static F LoadWhere(M m, const float* p) { return _mm256_maskload_ps(p, _mm256_castps_si256(m)); }
  static void Store(float* p, F v) { _mm256_storeu_ps(p, v); }
  static constexpr std::uintptr_t STREAM_ALIGNMENT = 32;
  static void StoreStreaming(float* p, F v) { _mm256_stream_ps(p, v); }
  static void FenceStreamingStores() { _mm_sfence(); }
  // The red, green and blue of `lanes` pixels (the registers as a group holds them) into float
  // pixels at `pixels`, alpha first; alphas are not written. Each output register takes two
  // pixels, from one register or blended from two.
  static void StorePixels(unsigned char* pixels, const F (&colour)[3], std::int32_t lanes) {
    const I skip_alpha = _mm256_setr_epi32(0, -1, -1, -1, 0, -1, -1, -1);
    const F out[4] = {
        _mm256_permutevar8x32_ps(colour[0], _mm256_setr_epi32(0, 0, 1, 2, 0, 3, 4, 5)),
        _mm256_blend_ps(
            _mm256_permutevar8x32_ps(colour[0], _mm256_setr_epi32(0, 6, 7, 0, 0, 0, 0, 0)),
            _mm256_permutevar8x32_ps(colour[1], _mm256_setr_epi32(0, 0, 0, 0, 0, 1, 2, 3)), 0xE8),
        _mm256_blend_ps(
            _mm256_permutevar8x32_ps(colour[1], _mm256_setr_epi32(0, 4, 5, 6, 0, 7, 0, 0)),
            _mm256_permutevar8x32_ps(colour[2], _mm256_setr_epi32(0, 0, 0, 0, 0, 0, 0, 1)), 0xC0),
        _mm256_permutevar8x32_ps(colour[2], _mm256_setr_epi32(0, 2, 3, 4, 0, 5, 6, 7))};
    for (int k = 0; k < 4; ++k) {
      const std::int32_t count = fast::Clamp(lanes - 2 * k, 0, 2);
      const I pixel_lanes = _mm256_cmpgt_epi32(_mm256_set1_epi32(4 * count),
                                               _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7));
      _mm256_maskstore_ps(reinterpret_cast<float*>(pixels) + 8 * k,
                          _mm256_and_si256(skip_alpha, pixel_lanes), out[k]);
    }
  }
  // The colours of 8 float pixels at `pixels` into `colours` as a group holds them, and their
  // opacity (1 or 0, as OpaqueAlpha has it) into `opaque`. Each colour register is blended from
  // two adjacent input registers, each input register holding two pixels.
  static void TakePixels(const unsigned char* pixels, float* colours, std::uint8_t* opaque) {
    const auto* in = reinterpret_cast<const float*>(pixels);
    const F p[4] = {_mm256_loadu_ps(in), _mm256_loadu_ps(in + 8), _mm256_loadu_ps(in + 16),
                    _mm256_loadu_ps(in + 24)};
    _mm256_storeu_ps(
        colours,
        _mm256_blend_ps(_mm256_permutevar8x32_ps(p[0], _mm256_setr_epi32(1, 2, 3, 5, 6, 7, 0, 0)),
                        _mm256_permutevar8x32_ps(p[1], _mm256_setr_epi32(0, 0, 0, 0, 0, 0, 1, 2)),
                        0xC0));
    _mm256_storeu_ps(
        colours + 8,
        _mm256_blend_ps(_mm256_permutevar8x32_ps(p[1], _mm256_setr_epi32(3, 5, 6, 7, 0, 0, 0, 0)),
                        _mm256_permutevar8x32_ps(p[2], _mm256_setr_epi32(0, 0, 0, 0, 1, 2, 3, 5)),
                        0xF0));
    _mm256_storeu_ps(
        colours + 16,
        _mm256_blend_ps(_mm256_permutevar8x32_ps(p[2], _mm256_setr_epi32(6, 7, 0, 0, 0, 0, 0, 0)),
                        _mm256_permutevar8x32_ps(p[3], _mm256_setr_epi32(0, 0, 1, 2, 3, 5, 6, 7)),
                        0xFC));
    for (int k = 0; k < 4; ++k) {
      const auto alpha_bits = static_cast<std::uint32_t>(Bits(NonZero(p[k])));
      opaque[2 * k] = static_cast<std::uint8_t>(alpha_bits & 1);
      opaque[2 * k + 1] = static_cast<std::uint8_t>((alpha_bits >> 4) & 1);
    }
  }
  static void StoreWhere(float* p, M m, F v) { _mm256_maskstore_ps(p, _mm256_castps_si256(m), v); }
  static F Add(F a, F b) { return _mm256_add_ps(a, b); }
  // Lanes left out add -0.0, which leaves every value as it is (-0.0, infinities and NaN
  // included).
  static F AddWhere(F sum, M m, F v) {
    return Add(sum, _mm256_blendv_ps(_mm256_set1_ps(-0.0f), v, m));
  }
  static F Mul(F a, F b) { return _mm256_mul_ps(a, b); }
  static F Div(F a, F b) { return _mm256_div_ps(a, b); }
  static F Select(M m, F yes, F no) { return _mm256_blendv_ps(no, yes, m); }
  static M Differs(F a, F b) { return _mm256_cmp_ps(a, b, _CMP_NEQ_OQ); }
  static M NonZero(F a) { return _mm256_cmp_ps(a, Zero(), _CMP_NEQ_OQ); }
  static M And(M a, M b) { return _mm256_and_ps(a, b); }
  static M Or(M a, M b) { return _mm256_or_ps(a, b); }
  static M Not(M a) { return _mm256_xor_ps(a, _mm256_castsi256_ps(_mm256_set1_epi32(-1))); }
  static std::uint64_t Bits(M m) { return static_cast<std::uint32_t>(_mm256_movemask_ps(m)); }
  static M FromBits(std::uint64_t bits) {
    const I lane = _mm256_setr_epi32(1, 2, 4, 8, 16, 32, 64, 128);
    const I set = _mm256_and_si256(_mm256_set1_epi32(static_cast<int>(bits & 0xff)), lane);
    return _mm256_castsi256_ps(_mm256_cmpeq_epi32(set, lane));
  }

  static I LoadInts(const std::int32_t* p) {
    return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
  }
  static I IntZero() { return _mm256_setzero_si256(); }
  static I IntSub(I a, I b) { return _mm256_sub_epi32(a, b); }
  // A set lane is -1 as an integer.
  static I CountWhere(I count, M m) { return _mm256_sub_epi32(count, _mm256_castps_si256(m)); }
  static M NonZeroInts(I v) {
    return Not(_mm256_castsi256_ps(_mm256_cmpeq_epi32(v, _mm256_setzero_si256())));
  }
  static M AtLeast(I v, std::int32_t d) {
    return _mm256_castsi256_ps(_mm256_cmpgt_epi32(v, _mm256_set1_epi32(d - 1)));
  }
  static std::int32_t ReduceMin(I v) {
    __m128i m = _mm_min_epi32(_mm256_castsi256_si128(v), _mm256_extracti128_si256(v, 1));
    m = _mm_min_epi32(m, _mm_shuffle_epi32(m, 0x4e));
    m = _mm_min_epi32(m, _mm_shuffle_epi32(m, 0xb1));
    return _mm_cvtsi128_si32(m);
  }
  static std::int32_t MinOpaque(I v, std::int32_t none) {
    const I opaque = _mm256_castps_si256(AtLeast(v, 0));
    return ReduceMin(_mm256_blendv_epi8(_mm256_set1_epi32(none), v, opaque));
  }
  static std::int32_t Max(I v) {
    __m128i m = _mm_max_epi32(_mm256_castsi256_si128(v), _mm256_extracti128_si256(v, 1));
    m = _mm_max_epi32(m, _mm_shuffle_epi32(m, 0x4e));
    m = _mm_max_epi32(m, _mm_shuffle_epi32(m, 0xb1));
    return _mm_cvtsi128_si32(m);
  }

  // Float lane j of colour register c belongs to pixel (8c + j) / 3.
  static I SpreadIndex(int c) {
    switch (c) {
      case 0:
        return _mm256_setr_epi32(0, 0, 0, 1, 1, 1, 2, 2);
      case 1:
        return _mm256_setr_epi32(2, 3, 3, 3, 4, 4, 4, 5);
      default:
        return _mm256_setr_epi32(5, 5, 6, 6, 6, 7, 7, 7);
    }
  }
  static I Spread(I pixel, int c) { return _mm256_permutevar8x32_epi32(pixel, SpreadIndex(c)); }
  static F SpreadF(F pixel, int c) { return _mm256_permutevar8x32_ps(pixel, SpreadIndex(c)); }
};

}  // namespace

template <>
PassSet FastPassSet<PassLevel::AVX2>() {
  return fast::PassesOver<Avx2>();
}

}  // namespace tavik
