#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "TavikHostApi.h"
#include "host/EntryPoint.h"
#include "host/StringTable.h"
#include "resources/RegistrationResource.h"

namespace tavik {
namespace {

// The resource as the host reads it, written out by hand from the format: four-character codes
// are little-endian integers, so their characters appear reversed ("MIB8" is '8BIM').
const std::uint8_t EXPECTED_PIPL[] = {
    // reserved 1, format version 0, 12 properties
    0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x0c, 0x00, 0x00, 0x00,
    // 'kind' 'eFKT'
    'M', 'I', 'B', '8', 'd', 'n', 'i', 'k', 0, 0, 0, 0, 4, 0, 0, 0, 'T', 'K', 'F', 'e',
    // 'name' counted "Tavik Blur", one zero byte
    'M', 'I', 'B', '8', 'e', 'm', 'a', 'n', 0, 0, 0, 0, 12, 0, 0, 0, 10, 'T', 'a', 'v', 'i', 'k',
    ' ', 'B', 'l', 'u', 'r', 0,
    // 'catg' counted "Tavik Plug-ins", one zero byte
    'M', 'I', 'B', '8', 'g', 't', 'a', 'c', 0, 0, 0, 0, 16, 0, 0, 0, 14, 'T', 'a', 'v', 'i', 'k',
    ' ', 'P', 'l', 'u', 'g', '-', 'i', 'n', 's', 0,
    // '8664' "entryPointFunc", its terminator and one more zero byte
    'M', 'I', 'B', '8', '4', '6', '6', '8', 0, 0, 0, 0, 16, 0, 0, 0, 'e', 'n', 't', 'r', 'y', 'P',
    'o', 'i', 'n', 't', 'F', 'u', 'n', 'c', 0, 0,
    // 'ePVR' 2.0
    'M', 'I', 'B', '8', 'R', 'V', 'P', 'e', 0, 0, 0, 0, 4, 0, 0, 0, 2, 0, 0, 0,
    // 'eSVR' 13.2
    'M', 'I', 'B', '8', 'R', 'V', 'S', 'e', 0, 0, 0, 0, 4, 0, 0, 0, 13, 0, 2, 0,
    // 'eVER' 0x90000
    'M', 'I', 'B', '8', 'R', 'E', 'V', 'e', 0, 0, 0, 0, 4, 0, 0, 0, 0x00, 0x00, 0x09, 0x00,
    // 'eINF' u16 0 and two padding bytes outside the length
    'M', 'I', 'B', '8', 'F', 'N', 'I', 'e', 0, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0,
    // 'eGLO' 0x6000040
    'M', 'I', 'B', '8', 'O', 'L', 'G', 'e', 0, 0, 0, 0, 4, 0, 0, 0, 0x40, 0x00, 0x00, 0x06,
    // 'eGL2' 0x1400
    'M', 'I', 'B', '8', '2', 'L', 'G', 'e', 0, 0, 0, 0, 4, 0, 0, 0, 0x00, 0x14, 0x00, 0x00,
    // 'eMNA' counted "Tavik Tavik Blur", three zero bytes
    'M', 'I', 'B', '8', 'A', 'N', 'M', 'e', 0, 0, 0, 0, 20, 0, 0, 0, 16, 'T', 'a', 'v', 'i', 'k',
    ' ', 'T', 'a', 'v', 'i', 'k', ' ', 'B', 'l', 'u', 'r', 0, 0, 0,
    // 'aeFL' 0
    'M', 'I', 'B', '8', 'L', 'F', 'e', 'a', 0, 0, 0, 0, 4, 0, 0, 0, 0, 0, 0, 0};
static_assert(sizeof(EXPECTED_PIPL) == 298);

std::vector<std::uint8_t> ModuleResource() {
  const ResourceBytes resource = RegistrationResource();
  return {resource.data, resource.data + resource.size};
}

std::uint32_t ReadU32(const std::vector<std::uint8_t>& bytes, std::size_t at) {
  return static_cast<std::uint32_t>(bytes.at(at)) |
         static_cast<std::uint32_t>(bytes.at(at + 1)) << 8 |
         static_cast<std::uint32_t>(bytes.at(at + 2)) << 16 |
         static_cast<std::uint32_t>(bytes.at(at + 3)) << 24;
}

// The data of the property with the given key, found by walking the list as the host does.
std::vector<std::uint8_t> PropertyData(const std::vector<std::uint8_t>& pipl, const char* key) {
  const std::uint32_t wanted =
      static_cast<std::uint32_t>(key[0]) << 24 | static_cast<std::uint32_t>(key[1]) << 16 |
      static_cast<std::uint32_t>(key[2]) << 8 | static_cast<std::uint32_t>(key[3]);
  std::size_t at = 10;
  for (std::uint32_t i = 0; i < ReadU32(pipl, 6); ++i) {
    const std::uint32_t length = ReadU32(pipl, at + 12);
    if (ReadU32(pipl, at + 4) == wanted) {
      return {pipl.begin() + static_cast<std::ptrdiff_t>(at + 16),
              pipl.begin() + static_cast<std::ptrdiff_t>(at + 16 + length)};
    }
    at += 16 + (length + 3) / 4 * 4;
  }
  ADD_FAILURE() << "no property '" << key << "'";
  return {};
}

std::vector<std::uint8_t> LittleEndian(std::uint32_t value) {
  return {static_cast<std::uint8_t>(value), static_cast<std::uint8_t>(value >> 8),
          static_cast<std::uint8_t>(value >> 16), static_cast<std::uint8_t>(value >> 24)};
}

TEST(RegistrationResource, MatchesTheHostLayoutByteForByte) {
  const std::vector<std::uint8_t> expected(std::begin(EXPECTED_PIPL), std::end(EXPECTED_PIPL));
  const std::vector<std::uint8_t> actual = ModuleResource();
  ASSERT_EQ(actual.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    ASSERT_EQ(actual[i], expected[i]) << "first difference at byte " << i;
  }
}

TEST(RegistrationResource, FileForTheWindowsResourceCompilerHoldsTheSameBytes) {
  std::ifstream file(TAVIK_PIPL_FILE, std::ios::binary);
  ASSERT_TRUE(file) << TAVIK_PIPL_FILE;
  const std::vector<std::uint8_t> on_disk((std::istreambuf_iterator<char>(file)),
                                          std::istreambuf_iterator<char>());
  EXPECT_EQ(on_disk, ModuleResource());
}

TEST(RegistrationResource, GlobalSetupDeclaresTheRegisteredVersionAndFlags) {
  PF_OutData out_data{};
  ASSERT_EQ(entryPointFunc(PF_Cmd_GLOBAL_SETUP, nullptr, &out_data, nullptr, nullptr, nullptr),
            PF_Err_NONE);

  const std::vector<std::uint8_t> pipl = ModuleResource();
  EXPECT_EQ(LittleEndian(out_data.my_version), PropertyData(pipl, "eVER"));
  EXPECT_EQ(LittleEndian(static_cast<std::uint32_t>(out_data.out_flags)),
            PropertyData(pipl, "eGLO"));
  EXPECT_EQ(LittleEndian(static_cast<std::uint32_t>(out_data.out_flags2)),
            PropertyData(pipl, "eGL2"));
}

TEST(RegistrationResource, RegisteredNameIsTheNameTheAboutBoxShows) {
  const std::vector<std::uint8_t> name = PropertyData(ModuleResource(), "name");
  ASSERT_FALSE(name.empty());
  const std::string registered(name.begin() + 1, name.begin() + 1 + name[0]);
  EXPECT_EQ(registered, GetTableString(STR_NAME));
}

}  // namespace
}  // namespace tavik
