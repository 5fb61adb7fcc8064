import type { TextTable } from "../text";

export const BANNER_TEXT_EN: TextTable = {
  "banner.dismiss": "Dismiss",
  "banner.more": "Show the whole message",
  "banner.less": "Show less",
  "shell.configBanners": "Announcements",
  "shell.minVersion.title": "Please update {appName} to version {version} or later",
  "shell.minVersion.body": "This version is no longer supported. Your charts still open, show and print as usual.",
  "shell.error.newerCraft.update": "Check for updates",
  "shell.maintenance.title": "Service notice",
  "version.label.beta": "{version} Beta {number}",
  "version.label.rc": "{version} Release candidate {number}",
  "folder.blocked.choose": "Choose where to save",
  "folder.blocked.macos":
    "macOS isn't letting {appName} write to {folder}. Pick a folder and I'll keep your patterns there.",
  "error.noPermission.why.macos":
    "macOS refused permission to write in that folder. Your changes are kept safe in {appName} until you save them somewhere else.",
  "error.noPermission.why.linux":
    "Linux refused permission to write in that folder. Your changes are kept safe in {appName} until you save them somewhere else.",
  "action.ok": "OK",
  "chartPhoto.result.summary":
    "Brought in from {file} · {cols} × {rows} blocks · {colors} colors · {checked} squares checked by you",
  "chartPhoto.result.summaryNoChecks": "Brought in from {file} · {cols} × {rows} blocks · {colors} colors",
  "chartPhoto.result.caution": "Half stitches came in as whole squares, and backstitch lines weren’t brought in.",
  "action.close": "Close",
  "action.tryAgain": "Try again",
  "action.saveElsewhere": "Save somewhere else…",
  "action.reportProblem": "Report a problem",
  "start.recent.findIt": "Find it…",
  "start.recent.remove": "Remove from Recent",
  "error.openDamaged.backup": "Open the last good copy",
  "error.openDamaged.other": "Choose another file",
  "banner.newerVersion.action": "Check for updates",
  "dialog.saveChanges.save": "Save",
  "recovery.writeFailed": "Marrowlace could not update this design’s recovery copy. Save your work now.",
  "recovery.lastGood": "Your last recovery copy was made at {time}. It may not include your latest changes.",
  "recovery.noGoodCopy": "A recovery copy may not include your latest changes.",
};
