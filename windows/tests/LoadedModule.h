// Fixture: TavikBlur.aex loaded by its file name, as the host loads it, for one test.
#pragma once

#include <gtest/gtest.h>

#include "windows/testhost/ModuleLibrary.h"

namespace tavik::wintest {

class LoadedModule : public ::testing::Test {
 protected:
  HMODULE Module() const { return module_.Handle(); }

  ModuleLibrary module_;
};

}  // namespace tavik::wintest
