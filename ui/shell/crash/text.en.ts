/** The crash card's English texts. */
export const CRASH_TEXT_EN = {
  "crash.title": "Something went wrong.",
  "recovery.noGoodCopy": "A recovery copy may not include your latest changes.",
  "recovery.lastGood": "Your last recovery copy was made at {time}. It may not include your latest changes.",
  "crash.safe": "Nothing has been sent to us.",
  "crash.offer": "If you’d like to tell us what happened, you can look over a crash report and send it.",
  "crash.lookOver": "Look over a crash report",
  "crash.back": "Back to {appName}",
} as const;
