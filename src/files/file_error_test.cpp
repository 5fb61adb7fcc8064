/*
 * Pins down how file errors are classified, worded and sent. One table of errno values runs
 * through both kind_of_io_error and file_error_from, so the bare mapping and the full error must
 * agree. The other tests fix the JSON form, the numbering of the kinds, the split between failures
 * and refusals, and which message survives for system errors and for the program's own.
 */
#include "files/file_error.h"

#include <gtest/gtest.h>

#include <cerrno>

namespace marrowlace::files {
namespace {

using enum FileFailure;
using enum FileRefusal;

TEST(FileError, IsSentAsKindThenMessageAndNothingElse) {
  const auto json = to_json(file_error(exists, "a file with that name already exists"));
  EXPECT_EQ(json.dump(), R"({"kind":"exists","message":"a file with that name already exists"})");
}

// Failures and refusals share one numbering: diskFull to other hold 0 to 3, forbidden to
// limitReached hold 4 to 8. The row index is the expected value, so a row inserted among the first
// nine breaks the check for those after it.
TEST(FileError, KindNamesFollowTheStoredValues) {
  const std::pair<FileErrorKind, const char*> kinds[] = {
      {diskFull, "diskFull"},
      {locationGone, "locationGone"},
      {noPermission, "noPermission"},
      {other, "other"},
      {forbidden, "forbidden"},
      {invalid, "invalid"},
      {wrongExtension, "wrongExtension"},
      {FileRefusal::exists, "exists"},
      {limitReached, "limitReached"},
      {nameTooLong, "nameTooLong"},
      {notAFile, "notAFile"},
  };
  for (std::size_t i = 0; i < std::size(kinds); ++i) {
    EXPECT_EQ(kind_name(kinds[i].first), kinds[i].second);
    // The first nine keep the values they were stored with.
    if (i < 9) {
      EXPECT_EQ(kinds[i].first.value(), i);
    }
  }
}

TEST(FileError, FailuresAndRefusalsStayApart) {
  for (const FileFailure failure : {diskFull, locationGone, noPermission, other, nameTooLong, notAFile}) {
    EXPECT_FALSE(FileErrorKind(failure).is_refusal()) << kind_name(failure);
  }
  for (const FileRefusal refusal : {forbidden, invalid, wrongExtension, FileRefusal::exists, limitReached}) {
    EXPECT_TRUE(FileErrorKind(refusal).is_refusal()) << kind_name(refusal);
  }
}

struct ErrnoCase {
  int value;
  FileErrorKind kind;
};

// GoogleTest finds this by argument-dependent lookup and names a failing row by its errno instead
// of dumping the struct's bytes.
void PrintTo(const ErrnoCase& c, std::ostream* os) { *os << "errno " << c.value; }

class KindOfIoError : public ::testing::TestWithParam<ErrnoCase> {};

TEST_P(KindOfIoError, MapsTheSystemCodeToOneKind) {
  EXPECT_EQ(kind_of_io_error({GetParam().value, std::system_category()}), GetParam().kind);
  EXPECT_EQ(file_error_from(os_error(GetParam().value)).code, GetParam().kind);
}

// EEXIST is the one row that yields a refusal. EBUSY has no kind of its own and falls back to
// other.
INSTANTIATE_TEST_SUITE_P(Errno, KindOfIoError,
                         ::testing::Values(ErrnoCase{ENOSPC, diskFull}, ErrnoCase{EDQUOT, diskFull},
                                           ErrnoCase{ENOENT, locationGone}, ErrnoCase{ENOTDIR, locationGone},
                                           ErrnoCase{ENOMEDIUM, locationGone}, ErrnoCase{ENODEV, locationGone},
                                           ErrnoCase{EACCES, noPermission}, ErrnoCase{EPERM, noPermission},
                                           ErrnoCase{EROFS, noPermission}, ErrnoCase{ENAMETOOLONG, nameTooLong},
                                           ErrnoCase{EISDIR, notAFile}, ErrnoCase{EEXIST, FileRefusal::exists},
                                           ErrnoCase{EBUSY, other}));

// EEXIST tells the two functions apart: kind_of_io_error answers the refusal exists,
// classify_io_error answers other. A stream error belongs to another category than the system's
// and ends as other too.
TEST(FileError, ClassifyAnswersOnlyFailureKinds) {
  EXPECT_EQ(classify_io_error({EEXIST, std::system_category()}), other);
  EXPECT_EQ(classify_io_error(std::make_error_code(std::io_errc::stream)), other);
}

TEST(FileError, OsErrorsCarryTheSystemTextAndCode) {
  const auto error = file_error_from(os_error(ENOENT));
  EXPECT_EQ(error.code, locationGone);
  // The code is appended to the system's text; ENOENT is 2.
  EXPECT_EQ(error.message, "No such file or directory (os error 2)");
}

TEST(FileError, ProgramErrorsKeepTheirOwnMessageAsOther) {
  const auto error = file_error_from(own_io_error("path has no file name"));
  EXPECT_EQ(error.code, other);
  EXPECT_EQ(error.message, "path has no file name");
}

}  // namespace
}  // namespace marrowlace::files
