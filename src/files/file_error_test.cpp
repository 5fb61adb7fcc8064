#include "files/file_error.h"

#include <gtest/gtest.h>

#include <cerrno>

namespace marrowlace::files {
namespace {

TEST(FileError, IsSentAsKindThenMessageAndNothingElse) {
  const auto json = to_json(file_error(FileErrorKindOrPolicy::exists, "a file with that name already exists"));
  EXPECT_EQ(json.dump(), R"({"kind":"exists","message":"a file with that name already exists"})");
}

TEST(FileError, KindNamesFollowTheStoredValues) {
  const char* names[] = {"diskFull", "locationGone",   "noPermission", "other",       "forbidden",
                         "invalid",  "wrongExtension", "exists",       "limitReached"};
  for (std::uint8_t value = 0; value < std::size(names); ++value) {
    EXPECT_EQ(kind_name(static_cast<FileErrorKindOrPolicy>(value)), names[value]);
  }
}

struct ErrnoCase {
  int value;
  FileErrorKindOrPolicy kind;
};

void PrintTo(const ErrnoCase& c, std::ostream* os) { *os << "errno " << c.value; }

class ClassifyIoError : public ::testing::TestWithParam<ErrnoCase> {};

TEST_P(ClassifyIoError, MapsTheSystemCodeToAFailureKind) {
  EXPECT_EQ(classify_io_error({GetParam().value, std::system_category()}), GetParam().kind);
  EXPECT_EQ(file_error_from(os_error(GetParam().value)).code, GetParam().kind);
}

using enum FileErrorKindOrPolicy;
INSTANTIATE_TEST_SUITE_P(Errno, ClassifyIoError,
                         ::testing::Values(ErrnoCase{ENOSPC, diskFull}, ErrnoCase{EDQUOT, diskFull},
                                           ErrnoCase{ENOENT, locationGone}, ErrnoCase{ENOMEDIUM, locationGone},
                                           ErrnoCase{ENODEV, locationGone}, ErrnoCase{EACCES, noPermission},
                                           ErrnoCase{EPERM, noPermission}, ErrnoCase{EROFS, noPermission},
                                           ErrnoCase{EBUSY, other}, ErrnoCase{EEXIST, other},
                                           ErrnoCase{EISDIR, other}));

TEST(FileError, OsErrorsCarryTheSystemTextAndCode) {
  const auto error = file_error_from(os_error(ENOENT));
  EXPECT_EQ(error.code, locationGone);
  EXPECT_EQ(error.message, "No such file or directory (os error 2)");
}

TEST(FileError, ProgramErrorsKeepTheirOwnMessageAsOther) {
  const auto error = file_error_from(own_io_error("path has no file name"));
  EXPECT_EQ(error.code, other);
  EXPECT_EQ(error.message, "path has no file name");
}

}  // namespace
}  // namespace marrowlace::files
