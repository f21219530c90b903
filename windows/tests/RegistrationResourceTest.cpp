// The registration resource as the host finds it: type PIPL, id 16000, English (United States)
// only, holding exactly the bytes the Linux build generates.
#include <gtest/gtest.h>

#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "windows/testhost/ModuleResources.h"
#include "windows/tests/LoadedModule.h"

namespace tavik::wintest {
namespace {

constexpr std::size_t REGISTRATION_SIZE = 298;

std::vector<unsigned char> LinuxRegistrationResource() {
  std::ifstream file(TAVIK_LINUX_PIPL_FILE, std::ios::binary);
  if (!file) {
    throw std::runtime_error(std::string("cannot read ") + TAVIK_LINUX_PIPL_FILE);
  }
  file.seekg(0, std::ios::end);
  std::vector<unsigned char> bytes(static_cast<std::size_t>(file.tellg()));
  file.seekg(0, std::ios::beg);
  file.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return bytes;
}

TEST_F(LoadedModule, RegistrationResourceHoldsTheLinuxBuildsBytes) {
  const std::vector<unsigned char> linux_bytes = LinuxRegistrationResource();
  ASSERT_EQ(linux_bytes.size(), REGISTRATION_SIZE);
  const std::vector<unsigned char> module_bytes = ReadRegistrationResource(Module());
  ASSERT_EQ(module_bytes.size(), REGISTRATION_SIZE);
  for (std::size_t i = 0; i < REGISTRATION_SIZE; ++i) {
    ASSERT_EQ(module_bytes[i], linux_bytes[i]) << "first difference at byte " << i;
  }
}

TEST_F(LoadedModule, CarriesTheRegistrationResourceAndNothingElse) {
  EXPECT_EQ(ResourceTypes(Module()), std::vector<std::string>{REGISTRATION_TYPE});
  EXPECT_EQ(ResourceNames(Module(), REGISTRATION_TYPE),
            std::vector<std::string>{"#" + std::to_string(REGISTRATION_ID)});
  EXPECT_EQ(ResourceLanguages(Module(), REGISTRATION_TYPE, REGISTRATION_ID),
            std::vector<LANGID>{REGISTRATION_LANGUAGE});
}

// A library that carries the same bytes in German: the resource finder may hand them out for an
// English request, so reading the registration resource has to refuse it.
TEST(RegistrationResourceLanguage, RefusesAResourceInAnotherLanguage) {
  ModuleLibrary german("TavikGermanRegistration.dll");
  ASSERT_EQ(ResourceLanguages(german.Handle(), REGISTRATION_TYPE, REGISTRATION_ID),
            std::vector<LANGID>{MAKELANGID(LANG_GERMAN, SUBLANG_GERMAN)});
  try {
    ReadRegistrationResource(german.Handle());
    FAIL() << "a German registration resource was accepted";
  } catch (const std::runtime_error& error) {
    EXPECT_NE(std::string(error.what()).find("1031"), std::string::npos) << error.what();
  }
}

}  // namespace
}  // namespace tavik::wintest
