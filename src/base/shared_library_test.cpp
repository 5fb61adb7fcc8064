/*
 * Binds real functions of the system maths library, then makes an open and a look-up fail,
 * checking both the slots and the error text.
 */
#include "base/shared_library.h"

#include <gtest/gtest.h>

#include <cmath>

namespace marrowlace {
namespace {

TEST(SharedLibrary, BindsTheFunctionsOfAnOpenedLibrary) {
  SharedLibrary maths("libm.so.6");
  double (*cosine)(double) = nullptr;
  maths.bind(cosine, "cos");
  ASSERT_NE(cosine, nullptr);
  EXPECT_EQ(cosine(0.0), 1.0);
  EXPECT_EQ(maths.error(), "");
}

TEST(SharedLibrary, SaysWhichLibraryOrFunctionIsMissing) {
  SharedLibrary absent("libmarrowlace-absent.so.9");
  // The slot starts with a non-null dummy that is never called, so the check below proves that
  // bind overwrote it.
  auto* nothing = reinterpret_cast<void (*)()>(1);
  absent.bind(nothing, "anything");
  EXPECT_EQ(nothing, nullptr);
  EXPECT_EQ(absent.error().rfind("the library libmarrowlace-absent.so.9 could not be opened: ", 0), 0u)
      << absent.error();

  SharedLibrary maths("libm.so.6");
  double (*cosine)(double) = nullptr;
  void (*missing)() = nullptr;
  maths.bind(missing, "marrowlace_no_such_function");
  // A good bind after a failed one still fills its slot.
  maths.bind(cosine, "cos");
  EXPECT_NE(cosine, nullptr);
  // The first failure stays.
  EXPECT_EQ(maths.error(), "the library libm.so.6 has no marrowlace_no_such_function");
}

}  // namespace
}  // namespace marrowlace
