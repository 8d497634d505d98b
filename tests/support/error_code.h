// The program's error code that a call raises, or 0 when it raises none.
#pragma once
#include "platform/errors.h"

namespace sj::test {

template <typename F>
int code_of(F&& f) {
  try {
    f();
  } catch (const ProgramError& e) {
    return e.code();
  }
  return 0;
}

}  // namespace sj::test
