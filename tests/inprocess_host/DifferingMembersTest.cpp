// Records compare by their published members: a byte of padding that differs goes unnoticed, a
// byte of any member is noticed. The padding offsets below are worked by hand from the host's
// published layout, not taken from the declarations.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "TavikHostApi.h"
#include "inprocess_host/DifferingMembers.h"

namespace tavik::inprocess {
namespace {

using ByteRanges = std::vector<std::pair<std::size_t, std::size_t>>;  // first and last byte

std::vector<std::size_t> BytesOf(const ByteRanges& ranges) {
  std::vector<std::size_t> bytes;
  for (const auto& [first, last] : ranges) {
    for (std::size_t byte = first; byte <= last; ++byte) bytes.push_back(byte);
  }
  return bytes;
}

// The bytes of `base` that, each flipped alone in a copy taken byte for byte, no member shows.
template <typename Record>
std::vector<std::size_t> UnnoticedBytes(const Record& base) {
  std::vector<std::size_t> unnoticed;
  for (std::size_t byte = 0; byte < sizeof(Record); ++byte) {
    Record changed;
    std::memcpy(&changed, &base, sizeof changed);
    reinterpret_cast<unsigned char*>(&changed)[byte] ^= 0xFFu;
    if (DifferingMembers(base, changed).empty()) unnoticed.push_back(byte);
  }
  return unnoticed;
}

TEST(DifferingMembers, OutDataIgnoresOnlyItsPadding) {
  PF_OutData base;
  std::memset(&base, 0, sizeof base);
  // After name, num_params, flat_sdata_size and dur_sampL; inside dest_snd (after fi's three
  // shorts and after num_samples); after out_flags2.
  const ByteRanges padding = {{36, 39},   {52, 55},   {68, 71},  {364, 367},
                              {382, 383}, {388, 391}, {404, 407}};
  EXPECT_EQ(UnnoticedBytes(base), BytesOf(padding));
}

struct ParamCase {
  const char* name;
  PF_ParamType type;
  ByteRanges unnoticed;  // the union (from byte 56) beyond its member, and that member's padding
};

void PrintTo(const ParamCase& param_case, std::ostream* out) { *out << param_case.name; }

class ParamDefMembers : public ::testing::TestWithParam<ParamCase> {};

TEST_P(ParamDefMembers, IgnoreOnlyWhatNoMemberOfTheTypeHolds) {
  PF_ParamDef base;
  std::memset(&base, 0, sizeof base);
  base.param_type = GetParam().type;
  EXPECT_EQ(UnnoticedBytes(base), BytesOf(GetParam().unnoticed));
}

INSTANTIATE_TEST_SUITE_P(
    DifferingMembers, ParamDefMembers,
    ::testing::Values(
        // ld: after world_flags, extent_hint and reserved_long1.
        ParamCase{
            "Layer", PF_Param_LAYER, {{56 + 20, 56 + 23}, {56 + 60, 56 + 63}, {56 + 76, 56 + 79}}},
        ParamCase{"Slider", PF_Param_SLIDER, {{56 + 88, 175}}},
        ParamCase{"FixedSlider", PF_Param_FIX_SLIDER, {{56 + 92, 175}}},
        ParamCase{"CheckBox", PF_Param_CHECKBOX, {{56 + 16, 175}}},
        ParamCase{"Popup", PF_Param_POPUP, {{56 + 16, 175}}},
        // fs_d: after useExponent.
        ParamCase{"FloatSlider", PF_Param_FLOAT_SLIDER, {{56 + 81, 56 + 83}, {56 + 88, 175}}}),
    [](const ::testing::TestParamInfo<ParamCase>& param_info) { return param_info.param.name; });

TEST(DifferingMembers, NamesEachDifferingMemberByItsPath) {
  PF_OutData a;
  std::memset(&a, 0, sizeof a);
  PF_OutData b = a;
  b.num_params = 6;
  b.return_msg[255] = 'x';
  b.dest_snd.fi.sample_size = 2;
  b.out_flags2 = 0x400;
  EXPECT_EQ(DifferingMembers(a, b),
            (std::vector<std::string>{"num_params", "return_msg", "dest_snd.fi.sample_size",
                                      "out_flags2"}));

  PF_ParamDef slider;
  std::memset(&slider, 0, sizeof slider);
  slider.param_type = PF_Param_FLOAT_SLIDER;
  PF_ParamDef negative_zero = slider;
  negative_zero.u.fs_d.value = -0.0;  // equal to 0 as a number, but another value to store
  EXPECT_EQ(DifferingMembers(slider, negative_zero), std::vector<std::string>{"u.fs_d.value"});
}

}  // namespace
}  // namespace tavik::inprocess
