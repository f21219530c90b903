// An AEGP reference that the module must dispose once it has obtained it.
//
// The normal path disposes explicitly with Dispose(), whose result the caller answers with. If an
// exception (a suite that cannot be obtained, the disposing one included) leaves the scope first,
// the destructor disposes the reference so that a long host session does not leak it; a failure
// there has nowhere to go and is dropped. Declare the guard after the SuiteScope it uses, so that
// it is destroyed first.
#pragma once

#include "TavikHostApi.h"
#include "pipeline/SuiteScope.h"

namespace tavik {

template <typename Ref>
class OwnedHostRef {
 public:
  using Disposer = A_Err (*)(SuiteScope& suites, Ref ref);

  OwnedHostRef(SuiteScope& suites, Disposer dispose, Ref ref = nullptr)
      : suites_(suites), dispose_(dispose), ref_(ref) {}

  ~OwnedHostRef() {
    if (ref_ != nullptr) {
      try {
        dispose_(suites_, ref_);
      } catch (...) {
        // The suite needed to dispose is out of reach: nothing more can be done.
      }
    }
  }

  OwnedHostRef(const OwnedHostRef&) = delete;
  OwnedHostRef& operator=(const OwnedHostRef&) = delete;

  // Where the host writes the reference it hands out.
  Ref* Receive() { return &ref_; }
  Ref Get() const { return ref_; }

  // Disposes a non-null reference and answers with the host's result. The guard lets go only
  // once the host was called: if obtaining the disposing suite throws, the reference is still
  // held and the destructor asks for the suite once more, so that a host which refused it once
  // does not lose the reference for the rest of the session.
  A_Err Dispose() {
    const A_Err err = ref_ != nullptr ? dispose_(suites_, ref_) : A_Err{PF_Err_NONE};
    ref_ = nullptr;
    return err;
  }

 private:
  SuiteScope& suites_;
  Disposer dispose_;
  Ref ref_;
};

}  // namespace tavik
