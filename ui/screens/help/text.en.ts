import type { TextTable } from "../../shell/text";

export const HELP_TEXT_EN: TextTable = {
  "version.label.beta": "{version} Beta {number}",
  "version.label.rc": "{version} Release candidate {number}",
  "about.version": "Version",
  "about.channel": "Update channel",
  "about.channel.stable": "Stable",
  "about.channel.beta": "Beta",
  "about.runtime": "Running as",
  "about.runtime.desktop": "desktop app",
  "about.runtime.browser": "browser preview (native features off)",
  "about.platform": "Platform",
  "about.openedFiles": "Opened files",
  "about.lastLink": "Last link",
  "about.none": "none yet",
};
