/*
 * Holds the quoting and the parameter lists of both installer kinds to exact expected values. One
 * table sends each argument through the NSIS and the msiexec quoting side by side, so a row shows
 * where the two rules part. A second table builds both commands from one settings value and
 * compares whole lists, which makes the order of parameters part of the contract. The last test
 * covers what the tables leave out, the program to start and the joined text.
 */
#include "updater/installer_command.h"

#include <gtest/gtest.h>

namespace marrowlace::updater {
namespace {

using Strings = std::vector<std::string>;

// The fixed "/EXTRA" marks where the configured installer arguments land: last for NSIS, but
// before the relaunch properties for msiexec. The first entry of `current` is the program's path,
// which must not show up in any expected list.
InstallSettings settings(InstallMode mode, bool relaunch, Strings current = {"/opt/m/marrowlace", "a b.chart"}) {
  // Filled by position, so this line has to follow the field order of InstallSettings.
  return {"Marrowlace", mode, {"/EXTRA"}, std::move(current), relaunch};
}

struct QuoteCase {
  const char* name;
  std::string argument;
  std::string nsis;
  std::string msi;
};

class Quoting : public ::testing::TestWithParam<QuoteCase> {};

TEST_P(Quoting, EachRuleQuotesAsItsInstallerReadsIt) {
  // The result is the bare quoted argument. The outer quotes of LAUNCHAPPARGS="..." are not part
  // of it and show up in the command table instead.
  EXPECT_EQ(quote_nsis_argument(GetParam().argument), GetParam().nsis);
  EXPECT_EQ(quote_msi_argument(GetParam().argument), GetParam().msi);
}

// The rows differ in small ways that matter. For NSIS a quote alone is escaped but does not
// enclose the argument, so say"hi gains just a backslash, while msiexec encloses it and turns the
// inner quote into four. Two trailing backslashes become four before an NSIS closing quote, or
// they would escape it; msiexec keeps two. With -name=my value NSIS encloses the whole argument,
// msiexec just the part after the equals sign. The lone byte E9 is not valid UTF-8: NSIS keeps it,
// msiexec gets EF BF BD.
INSTANTIATE_TEST_SUITE_P(
    Arguments, Quoting,
    ::testing::Values(
        QuoteCase{"plain", "chart.vqc", "chart.vqc", "chart.vqc"}, QuoteCase{"empty", "", R"("")", R"("""")"},
        QuoteCase{"space", "my chart", R"("my chart")", R"(""my chart"")"},
        // A slash would read as one of the installer's own options.
        QuoteCase{"slash", "/S", R"("/S")", "/S"},
        // A tab forces NSIS quotes but not msiexec's.
        QuoteCase{"tab", "a\tb", "\"a\tb\"", "a\tb"}, QuoteCase{"quote", R"(say"hi)", R"(say\"hi)", R"(""say""""hi"")"},
        QuoteCase{"backslashBeforeQuote", R"(a\"b)", R"(a\\\"b)", R"(""a\""""b"")"},
        QuoteCase{"trailingBackslashesEnclosed", R"(C:\my dir\\)", R"("C:\my dir\\\\")", R"(""C:\my dir\\"")"},
        QuoteCase{"backslashesInside", R"(C:\dir\file)", R"(C:\dir\file)", R"(C:\dir\file)"},
        QuoteCase{"optionWithValue", "-name=my value", R"("-name=my value")", R"(-name=""my value"")"},
        QuoteCase{"notText", "caf\xE9 x", "\"caf\xE9 x\"", "\"\"caf\xEF\xBF\xBD x\"\""}),
    [](const auto& info) { return std::string(info.param.name); });

struct CommandCase {
  const char* name;
  InstallMode mode;
  bool relaunch;
  Strings current;
  Strings nsis;
  Strings msi;
};

class Commands : public ::testing::TestWithParam<CommandCase> {};

TEST_P(Commands, ParametersFollowTheModeAndTheRelaunchFlag) {
  const auto& c = GetParam();
  const auto s = settings(c.mode, c.relaunch, c.current);
  EXPECT_EQ(nsis_command("/u/M-1.1.0-installer.exe", s).parameters, c.nsis);
  // No system root is given because it affects the program path and not the parameters compared
  // here.
  EXPECT_EQ(msi_command("/u/M.msi", s, std::nullopt).parameters, c.msi);
}

// Without a relaunch, "/R", "/ARGS" and both msiexec properties disappear together. With a
// relaunch but no arguments after the program path, "/ARGS" stays with nothing behind it and
// LAUNCHAPPARGS is an empty pair of quotes. For a b.chart the property value ends up in three
// quotes on each side: one that delimits the value and two from the argument's own quoting.
INSTANTIATE_TEST_SUITE_P(
    Modes, Commands,
    ::testing::Values(CommandCase{"passiveRelaunch",
                                  InstallMode::passive,
                                  true,
                                  {"/opt/m/marrowlace", "a b.chart"},
                                  {"/P", "/UPDATE", "/R", "/ARGS", R"("a b.chart")", "/EXTRA"},
                                  {"/i", R"("/u/M.msi")", "/passive", "/promptrestart", "/EXTRA", "AUTOLAUNCHAPP=True",
                                   R"(LAUNCHAPPARGS="""a b.chart""")"}},
                      CommandCase{"quietRelaunch",
                                  InstallMode::quiet,
                                  true,
                                  {"/opt/m/marrowlace", "x"},
                                  {"/S", "/UPDATE", "/R", "/ARGS", "x", "/EXTRA"},
                                  {"/i", R"("/u/M.msi")", "/quiet", "/promptrestart", "/EXTRA", "AUTOLAUNCHAPP=True",
                                   R"(LAUNCHAPPARGS="x")"}},
                      // The basic interface asks the user, so the installer is never told to restart by itself.
                      CommandCase{"basicUiRelaunch",
                                  InstallMode::basicUi,
                                  true,
                                  {"/opt/m/marrowlace", "x", "y"},
                                  {"/UPDATE", "/ARGS", "x", "y", "/EXTRA"},
                                  {"/i", R"("/u/M.msi")", "/qb+", "/promptrestart", "/EXTRA", "AUTOLAUNCHAPP=True",
                                   R"(LAUNCHAPPARGS="x y")"}},
                      CommandCase{"noRelaunch",
                                  InstallMode::passive,
                                  false,
                                  {"/opt/m/marrowlace", "x"},
                                  {"/P", "/UPDATE", "/EXTRA"},
                                  {"/i", R"("/u/M.msi")", "/passive", "/promptrestart", "/EXTRA"}},
                      CommandCase{"onlyTheProgramPath",
                                  InstallMode::passive,
                                  true,
                                  {"/opt/m/marrowlace"},
                                  {"/P", "/UPDATE", "/R", "/ARGS", "/EXTRA"},
                                  {"/i", R"("/u/M.msi")", "/passive", "/promptrestart", "/EXTRA", "AUTOLAUNCHAPP=True",
                                   R"(LAUNCHAPPARGS="")"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Commands, ProgramsAndTheJoinedParameterText) {
  const auto s = settings(InstallMode::passive, true);
  const auto nsis = nsis_command("/u/M-1.1.0-installer.exe", s);
  EXPECT_EQ(nsis.program, "/u/M-1.1.0-installer.exe");
  // Joining adds no quoting of its own, so a b.chart stays one argument because it was quoted
  // before it entered the list.
  EXPECT_EQ(nsis.parameter_text(), R"(/P /UPDATE /R /ARGS "a b.chart" /EXTRA)");
  EXPECT_EQ(msi_command("p.msi", s, std::string(R"(C:\Windows)")).program, R"(C:\Windows\System32\msiexec.exe)");
  // Without a system root the bare name is left for the system to find.
  EXPECT_EQ(msi_command("p.msi", s, std::nullopt).program, "msiexec.exe");
}

}  // namespace
}  // namespace marrowlace::updater
