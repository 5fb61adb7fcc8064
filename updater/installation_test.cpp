/*
 * Exercises package recognition, unpacking, folder and file creation and the whole installation
 * against real files in a temporary folder. Archives are built in memory with libzip. The launcher
 * and the system's package installation are replaced by lambdas that note each call in steps_, so
 * no installer is run and the order of installation, hook and start can be compared. Folder
 * supplies the scratch directory, Archives adds a table of archives to it, and Installing adds the
 * recording lambdas.
 */
#include "updater/installation.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <zip.h>

#include <fstream>
#include <sstream>

namespace marrowlace::updater {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

Bytes bytes_of(std::initializer_list<int> values) {
  Bytes out;
  for (const int v : values) out.push_back(static_cast<std::uint8_t>(v));
  return out;
}

// With `symlink` set, `content` is the link's target, which is how a ZIP archive stores a link.
struct ZipEntry {
  std::string name;
  std::string content;
  bool symlink = false;
};

// A ZIP archive made with libzip in memory.
Bytes make_zip(const std::vector<ZipEntry>& entries) {
  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* buffer = zip_source_buffer_create(nullptr, 0, 0, &error);
  // zip_close gives up the archive's reference to the buffer; this extra one keeps it readable
  // afterwards and is given back by the zip_source_free at the end.
  zip_source_keep(buffer);
  zip_t* archive = zip_open_from_source(buffer, ZIP_TRUNCATE, &error);
  for (const auto& e : entries) {
    // The 0 leaves the content owned by `entries`, and libzip reads it only when zip_close writes
    // the archive, so `entries` must outlive that call.
    zip_source_t* content = zip_source_buffer(archive, e.content.data(), e.content.size(), 0);
    const auto index = zip_file_add(archive, e.name.c_str(), content, ZIP_FL_ENC_RAW);
    // The Unix mode goes into the upper 16 bits, the place is_symlink_entry reads it from.
    if (e.symlink) zip_file_set_external_attributes(archive, index, 0, ZIP_OPSYS_UNIX, (S_IFLNK | 0777U) << 16U);
  }
  zip_close(archive);
  zip_source_open(buffer);
  zip_source_seek(buffer, 0, SEEK_END);
  const auto size = zip_source_tell(buffer);
  zip_source_seek(buffer, 0, SEEK_SET);
  Bytes out(static_cast<std::size_t>(size));
  zip_source_read(buffer, out.data(), size);
  zip_source_close(buffer);
  zip_source_free(buffer);
  return out;
}

Bytes text_bytes(std::string_view text) { return {text.begin(), text.end()}; }

std::string read_text(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Gives each test a new directory of its own and removes it with its contents afterwards, so a
// test can count on root_ being empty at its start.
class Folder : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string name = (fs::temp_directory_path() / "updater-installation-XXXXXX").string();
    ASSERT_NE(::mkdtemp(name.data()), nullptr);
    root_ = name;
  }
  void TearDown() override { fs::remove_all(root_); }
  fs::path root_;
};

// `name` becomes part of the test's name, so it must be unique in its table and hold only letters,
// digits or underscores.
struct KindCase {
  const char* name;
  Bytes bytes;
  std::optional<PackageKind> kind;
};

class Recognition : public ::testing::TestWithParam<KindCase> {};

TEST_P(Recognition, FirstBytesNameThePackage) { EXPECT_EQ(recognise_package(GetParam().bytes), GetParam().kind); }

// Many cases sit at the edge of a signature: "msiCutShort" has seven of the eight bytes,
// "arHeaderCutShort" has 8 + 10 = 18 bytes where 24 are needed, and "shortPk" and "pkThatIsNoZip"
// show that the first two letters are not enough.
INSTANTIATE_TEST_SUITE_P(
    Packages, Recognition,
    ::testing::Values(
        KindCase{"zipLocal", bytes_of({'P', 'K', 3, 4}), PackageKind::zip},
        KindCase{"zipEmpty", bytes_of({'P', 'K', 5, 6}), PackageKind::zip},
        KindCase{"zipSpanned", bytes_of({'P', 'K', 7, 8}), PackageKind::zip},
        KindCase{"zipSpannedMarker", bytes_of({'P', 'K', '0', '0', 'P', 'K', 3, 4}), PackageKind::zip},
        KindCase{"pkThatIsNoZip", bytes_of({'P', 'K', 1, 2, 'M', 'Z'}), std::nullopt},
        KindCase{"shortPk", bytes_of({'P', 'K', 3}), std::nullopt},
        KindCase{"executableOfThreeBytes", bytes_of({'M', 'Z', 0}), PackageKind::nsis},
        KindCase{"msi", bytes_of({0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1}), PackageKind::msi},
        KindCase{"msiCutShort", bytes_of({0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A}), std::nullopt},
        KindCase{"oneByte", bytes_of({'M'}), std::nullopt}, KindCase{"empty", Bytes{}, std::nullopt},
        KindCase{"script", bytes_of({'#', '!', '/', 'b'}), std::nullopt},
        KindCase{"deb", text_bytes("!<arch>\ndebian-binary   1700000000  0     0     100644  4         `\n"),
                 PackageKind::deb},
        KindCase{"debGnuName", text_bytes("!<arch>\ndebian-binary/  0           0     0     100644  4"),
                 PackageKind::deb},
        KindCase{"arOfAnotherKind", text_bytes("!<arch>\nlibthing.o/     0           0     0     644"), std::nullopt},
        KindCase{"debianBinaryAndMore", text_bytes("!<arch>\ndebian-binaryX  0           0     0"), std::nullopt},
        KindCase{"arHeaderCutShort", text_bytes("!<arch>\ndebian-bin"), std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

struct ArchiveCase {
  const char* name;
  std::vector<ZipEntry> entries;
  std::string expected;  // the installer's file name, or the error's text (part of it)
};

// The parameter interface is mixed in rather than TestWithParam, which would bring a second
// ::testing::Test base beside the one from Folder.
class Archives : public Folder, public ::testing::WithParamInterface<ArchiveCase> {};

// The table does not say which outcome is meant; the result picks the branch. An archive wrongly
// accepted still fails, since its installer's file name is not the error text expected.
TEST_P(Archives, TheInstallerIsFoundOrTheArchiveRefused) {
  const Bytes zip = make_zip(GetParam().entries);
  auto placed = place_installer(zip, PackageKind::zip, root_, "Marrowlace", "1.1.0");
  if (placed) {
    EXPECT_EQ(placed.value().path.filename().string(), GetParam().expected);
    EXPECT_FALSE(placed.value().written);
  } else {
    EXPECT_NE(placed.error().message.find(GetParam().expected), std::string::npos) << placed.error().message;
  }
  // A refused archive writes nothing outside the folder.
  EXPECT_FALSE(fs::exists(root_.parent_path() / "escaped.exe"));
}

// Lower-case endings at the top level are found; the next two hold an .exe that find_installer
// passes over because of its capitals or its subfolder. The rest are refused while the names are
// checked, before any entry is written.
INSTANTIATE_TEST_SUITE_P(
    Entries, Archives,
    ::testing::Values(ArchiveCase{"exe", {{"readme.txt", "r"}, {"setup.exe", "MZ"}}, "setup.exe"},
                      ArchiveCase{"msi", {{"setup.msi", "x"}}, "setup.msi"},
                      ArchiveCase{"capitalExtension", {{"SETUP.EXE", "MZ"}}, kBinaryNotInArchive},
                      ArchiveCase{"inSubfolder", {{"bin/setup.exe", "MZ"}}, kBinaryNotInArchive},
                      ArchiveCase{"zipSlip", {{"../escaped.exe", "MZ"}}, "outside the update folder"},
                      ArchiveCase{"deepSlip", {{"a/../../escaped.exe", "MZ"}}, "outside the update folder"},
                      ArchiveCase{"absolute", {{"/tmp/escaped.exe", "MZ"}}, "outside the update folder"},
                      ArchiveCase{"backslash", {{"..\\escaped.exe", "MZ"}}, "outside the update folder"},
                      ArchiveCase{"driveLetter", {{"C:escaped.exe", "MZ"}}, "outside the update folder"},
                      ArchiveCase{"symlink", {{"setup.exe", "/usr/bin/sh", true}}, "symbolic link"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Folder, AnUnreadableArchiveFailsWithTheReadersMessage) {
  // The six bytes begin like a ZIP archive but hold no directory of entries, so libzip already
  // fails on opening them.
  const Bytes broken = bytes_of({'P', 'K', 3, 4, 0, 0});
  auto placed = place_installer(broken, PackageKind::zip, root_, "Marrowlace", "1.1.0");
  ASSERT_FALSE(placed);
  EXPECT_EQ(placed.error().code, UpdaterError::Archive);
}

TEST_F(Folder, UpdateFoldersArePrivateAndNewEachTime) {
  // This call makes "updates" and the next one finds it there, so the root is tried both missing
  // and present.
  auto first = make_update_folder(root_ / "updates", "Marrowlace", "1.1.0");
  auto second = make_update_folder(root_ / "updates", "Marrowlace", "1.1.0");
  ASSERT_TRUE(first && second);
  EXPECT_NE(first.value(), second.value());
  const std::string name = first.value().filename().string();
  EXPECT_EQ(name.rfind("Marrowlace-1.1.0-updater-", 0), 0U);
  // The 6 counts the characters mkdtemp puts in place of the X's.
  EXPECT_EQ(name.size(), std::string("Marrowlace-1.1.0-updater-").size() + 6);
  struct stat info {};
  ASSERT_EQ(::stat(first.value().c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777U, 0700U);
}

TEST_F(Folder, NewFilesNeverFollowALinkNorReplaceAFile) {
  const Bytes content = bytes_of({'M', 'Z'});
  // The link's target does not exist, so an open that followed the link would create "elsewhere",
  // which the check below would notice.
  fs::create_symlink(root_ / "elsewhere", root_ / "link.exe");
  auto through_link = write_new_file(root_ / "link.exe", content);
  ASSERT_FALSE(through_link);
  EXPECT_FALSE(fs::exists(root_ / "elsewhere"));
  ASSERT_TRUE(write_new_file(root_ / "a.exe", content));
  auto again = write_new_file(root_ / "a.exe", content);
  ASSERT_FALSE(again);
  EXPECT_EQ(again.error().code, UpdaterError::Io);
  EXPECT_NE(again.error().message.find("at path \"" + (root_ / "a.exe").string() + "\""), std::string::npos);
}

TEST(IoText, BackslashesInThePathAreDoubled) {
  EXPECT_EQ(io_at_path("Access is denied.", R"(C:\Temp\u)").message, R"(Access is denied. at path "C:\\Temp\\u")");
}

class Installing : public Folder {
 protected:
  // Passive mode with relaunch is what brings "/P", "/R" and "/ARGS" into the expected command;
  // the first of the two arguments is the program's path and is not passed on.
  InstallSettings settings_{"Marrowlace", InstallMode::passive, {}, {"/opt/m/marrowlace", "one.chart"}, true};
  std::vector<std::string> steps_;
  InstallerCommand started_;
  // Answers an Installation that takes Windows packages but no Debian ones. Its lambdas write into
  // this fixture, so it must not be used after the test object is gone; `start_result` is captured
  // by value because the parameter ends with this call.
  Installation installation(UpdaterResult<Done> start_result) {
    Installation made{root_ / "updates", [this] { steps_.emplace_back("hook"); },
                      [this, start_result](const InstallerCommand& command, const fs::path&) {
                        steps_.push_back("start " + command.program + " " + command.parameter_text());
                        started_ = command;
                        return start_result;
                      },
                      std::nullopt};
    made.installed_program = "/usr/bin/marrowlace";
    return made;
  }
  // A Linux installation whose system installer answers `answer` after
  // noting the package it was given and its bytes.
  Installation debian(UpdaterResult<Done> answer) {
    Installation made = installation(Done{});
    made.windows_installers = false;
    // The file is read at the moment of the call, so the noted text shows that the package was
    // complete on disk by then.
    made.install_system_package = [this, answer](const fs::path& package) {
      steps_.push_back("install " + package.filename().string() + " " + read_text(package));
      return answer;
    };
    return made;
  }
  // Fails the test unless exactly one update folder exists. With none it answers an empty path,
  // since front() on an empty vector is undefined. "updates" itself must exist, or the iterator
  // throws.
  fs::path only_update_folder() {
    std::vector<fs::path> found;
    for (const auto& e : fs::directory_iterator(root_ / "updates")) found.push_back(e.path());
    EXPECT_EQ(found.size(), 1U);
    return found.empty() ? fs::path() : found.front();
  }
};

// Only the start of an ar archive: recognition reads no further than the first 24 bytes, and the
// system installer used in these tests does not parse the package.
const std::string kDeb = "!<arch>\ndebian-binary   0           0     0     100644  4         `\n2.0\n";

TEST_F(Installing, TheHookRunsBeforeTheInstallerStarts) {
  ASSERT_TRUE(install_package(bytes_of({'M', 'Z', 1}), "1.1.0", settings_, installation(Done{})));
  const fs::path folder = only_update_folder();
  EXPECT_EQ(steps_, (std::vector<std::string>{"hook", "start " + (folder / "Marrowlace-1.1.0-installer.exe").string() +
                                                          " /P /UPDATE /R /ARGS one.chart"}));
  EXPECT_EQ(read_text(folder / "Marrowlace-1.1.0-installer.exe"), std::string("MZ\x01"));
}

TEST_F(Installing, AMsiPackageStartsMsiexecWithItsQuotedPath) {
  const Bytes msi = bytes_of({0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1, 0});
  ASSERT_TRUE(install_package(msi, "1.1.0", settings_, installation(Done{})));
  const fs::path folder = only_update_folder();
  EXPECT_EQ(started_.program, "msiexec.exe");
  // Parameter 0 is "/i"; the path is quoted even when it holds no space.
  EXPECT_EQ(started_.parameters.at(1), "\"" + (folder / "Marrowlace-1.1.0-installer.msi").string() + "\"");
}

TEST_F(Installing, ADebianPackageIsInstalledFromTheVerifiedBytesThenTheInstalledProgramStarts) {
  ASSERT_TRUE(install_package(text_bytes(kDeb), "1.1.0", settings_, debian(Done{})));
  EXPECT_EQ(steps_, (std::vector<std::string>{"install Marrowlace-1.1.0.deb " + kDeb, "hook",
                                              "start /usr/bin/marrowlace one.chart"}));
}

TEST_F(Installing, ARefusedDebianInstallationNeitherRunsTheHookNorStartsAndKeepsThePackage) {
  auto result = install_package(text_bytes(kDeb), "1.1.0", settings_,
                                debian(updater_error(UpdaterError::NotInstalled, "downloaded, not installed")));
  ASSERT_FALSE(result);
  EXPECT_EQ(result.error().code, UpdaterError::NotInstalled);
  // The one step is the installation attempt; a hook or a start would have added another.
  EXPECT_EQ(steps_.size(), 1U);
  EXPECT_EQ(read_text(only_update_folder() / "Marrowlace-1.1.0.deb"), kDeb);
}

TEST_F(Installing, APackageThisSystemCannotInstallIsRefusedBeforeAnythingIsWritten) {
  Installation windows = installation(Done{});  // no system installer
  Installation linux_only = debian(Done{});
  // Each package is paired with the Installation that lacks the means for it: no system installer
  // for the .deb, windows_installers off for the executable.
  for (const auto& [bytes, how] :
       {std::pair{text_bytes(kDeb), &windows}, std::pair{bytes_of({'M', 'Z', 1}), &linux_only}}) {
    auto result = install_package(bytes, "1.1.0", settings_, *how);
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error().message, kInvalidInstallerFormat);
  }
  EXPECT_TRUE(steps_.empty());
  // The kind is refused before make_update_folder runs, so not even the root appears.
  EXPECT_FALSE(fs::exists(root_ / "updates"));
}

TEST_F(Installing, AFailedStartRemovesTheWrittenInstallerButKeepsTheFolder) {
  auto result = install_package(bytes_of({'M', 'Z', 1}), "1.1.0", settings_,
                                installation(updater_error(UpdaterError::Io, "No such file or directory")));
  ASSERT_FALSE(result);
  EXPECT_EQ(result.error().code, UpdaterError::Io);
  EXPECT_EQ(steps_.front(), "hook");
  const fs::path folder = only_update_folder();
  EXPECT_TRUE(fs::is_empty(folder));
}

TEST_F(Installing, NothingRecognisableNeverRunsTheHookNorStarts) {
  auto result = install_package(bytes_of({'#', '!'}), "1.1.0", settings_, installation(Done{}));
  ASSERT_FALSE(result);
  EXPECT_EQ(result.error().message, kInvalidInstallerFormat);
  EXPECT_TRUE(steps_.empty());
}

TEST_F(Installing, ARefusedArchiveNeverRunsTheHook) {
  // The name check fails in place_installer, ahead of the hook; unlike an unknown kind, this
  // happens after the update folder was made.
  auto result = install_package(make_zip({{"../x.exe", "MZ"}}), "1.1.0", settings_, installation(Done{}));
  ASSERT_FALSE(result);
  EXPECT_EQ(result.error().code, UpdaterError::Archive);
  EXPECT_TRUE(steps_.empty());
}

}  // namespace
}  // namespace marrowlace::updater
