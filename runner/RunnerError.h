// A failure a front end reports to its user as one line: the module failing, a setting outside
// what the module allows, a frame the runner cannot take.
#pragma once

#include <stdexcept>

namespace tavik::runner {

class RunnerError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace tavik::runner
