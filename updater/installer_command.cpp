/*
 * Builds the command that starts an NSIS or MSI installer from the settings: the program to run
 * and its parameters in order. The arguments of the running program, less its path, are quoted in
 * the way chosen for each installer kind and added for the relaunch. Quoting is finished before a
 * parameter enters the list, since parameter_text only joins them with spaces.
 */
#include "updater/installer_command.h"

#include <cstdint>

namespace marrowlace::updater {

namespace {

// The current arguments without the program path.
std::vector<std::string> relaunch_arguments(const InstallSettings& settings) {
  // With no argument beyond the program path, or none at all, the answer is empty, which keeps
  // begin() + 1 below in range.
  if (settings.current_args.size() <= 1) return {};
  return {settings.current_args.begin() + 1, settings.current_args.end()};
}

// Copies well-formed UTF-8 sequences and puts U+FFFD for each byte that
// starts none.
std::string repair_utf8(const std::string& text) {
  std::string out;
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
  const std::size_t size = text.size();
  std::size_t i = 0;
  while (i < size) {
    const std::uint8_t lead = bytes[i];
    std::size_t length = 0;
    // These bound the second byte only. The tighter limits after E0 and F0 refuse overlong forms,
    // the one after F4 anything above U+10FFFF.
    std::uint8_t low = 0x80;
    std::uint8_t high = 0xBF;
    if (lead < 0x80) {
      length = 1;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
      length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      length = 3;
      if (lead == 0xE0) low = 0xA0;
      if (lead == 0xED) high = 0x9F;  // no surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      length = 4;
      if (lead == 0xF0) low = 0x90;
      if (lead == 0xF4) high = 0x8F;
    }
    bool whole = length > 0 && i + length <= size;
    for (std::size_t k = 1; whole && k < length; ++k) {
      const std::uint8_t next = bytes[i + k];
      const std::uint8_t lo = k == 1 ? low : 0x80;
      const std::uint8_t hi = k == 1 ? high : 0xBF;
      whole = next >= lo && next <= hi;
    }
    if (whole) {
      out.append(text, i, length);
      i += length;
    } else {
      out += "\xEF\xBF\xBD";
      // Moving on by a single byte has the rest looked at again: E2 82 41 gives U+FFFD twice, then
      // "A".
      ++i;
    }
  }
  return out;
}

}  // namespace

std::string InstallerCommand::parameter_text() const {
  std::string text;
  for (std::size_t i = 0; i < parameters.size(); ++i) text += (i == 0 ? "" : " ") + parameters[i];
  return text;
}

std::string quote_nsis_argument(const std::string& argument) {
  const bool enclose = argument.empty() || argument.find_first_of(" \t/") != std::string::npos;
  std::string out;
  if (enclose) out += '"';
  std::size_t backslashes = 0;
  for (const char c : argument) {
    if (c == '\\') {
      ++backslashes;
      continue;
    }
    // Backslashes before a quote are doubled, and the quote gets one more.
    out.append(c == '"' ? 2 * backslashes + 1 : backslashes, '\\');
    backslashes = 0;
    out += c;
  }
  // Before the closing quote a run of backslashes is doubled so it does not
  // escape it.
  out.append(enclose ? 2 * backslashes : backslashes, '\\');
  if (enclose) out += '"';
  return out;
}

// Enclosing quotes are written twice and an inner quote four times because the result sits inside
// the quoted LAUNCHAPPARGS value: a b becomes ""a b"", and --file=a b becomes --file=""a b"" with
// the option's name left outside.
std::string quote_msi_argument(const std::string& argument) {
  std::string text = repair_utf8(argument);
  if (text.empty()) return R"("""")";
  if (text.find_first_of(" \"") == std::string::npos) return text;
  std::string doubled;
  for (const char c : text) doubled += c == '"' ? std::string(R"("""")") : std::string(1, c);
  const std::size_t equals = doubled.find('=');
  if (doubled.front() == '-' && equals != std::string::npos) {
    return doubled.substr(0, equals + 1) + "\"\"" + doubled.substr(equals + 1) + "\"\"";
  }
  return "\"\"" + doubled + "\"\"";
}

InstallerCommand nsis_command(const std::string& installer, const InstallSettings& settings) {
  InstallerCommand command{installer, {}};
  auto& p = command.parameters;
  if (settings.mode == InstallMode::quiet) p.emplace_back("/S");
  if (settings.mode == InstallMode::passive) p.emplace_back("/P");
  p.emplace_back("/UPDATE");
  if (settings.relaunch) {
    if (settings.mode != InstallMode::basicUi) p.emplace_back("/R");
    p.emplace_back("/ARGS");
    for (const auto& argument : relaunch_arguments(settings)) p.push_back(quote_nsis_argument(argument));
  }
  p.insert(p.end(), settings.installer_args.begin(), settings.installer_args.end());
  return command;
}

InstallerCommand msi_command(const std::string& package, const InstallSettings& settings,
                             const std::optional<std::string>& system_root) {
  // With a system root of C:\Windows this is C:\Windows\System32\msiexec.exe; without one the bare
  // name is left to be looked up at the start.
  InstallerCommand command{system_root ? *system_root + "\\System32\\msiexec.exe" : "msiexec.exe", {}};
  auto& p = command.parameters;
  p.emplace_back("/i");
  p.push_back('"' + package + '"');
  switch (settings.mode) {
    case InstallMode::basicUi:
      p.emplace_back("/qb+");
      break;
    case InstallMode::quiet:
      p.emplace_back("/quiet");
      break;
    case InstallMode::passive:
      p.emplace_back("/passive");
      break;
  }
  p.emplace_back("/promptrestart");
  p.insert(p.end(), settings.installer_args.begin(), settings.installer_args.end());
  if (settings.relaunch) {
    p.emplace_back("AUTOLAUNCHAPP=True");
    std::string quoted;
    for (const auto& argument : relaunch_arguments(settings)) {
      // An empty argument comes back as four quotes, so `quoted` is empty only before the first
      // argument and no separator is lost.
      if (!quoted.empty()) quoted += ' ';
      quoted += quote_msi_argument(argument);
    }
    // The arguments one.chart and a b give LAUNCHAPPARGS="one.chart ""a b""".
    p.push_back("LAUNCHAPPARGS=\"" + quoted + '"');
  }
  return command;
}

}  // namespace marrowlace::updater
