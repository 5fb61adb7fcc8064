/** The quit flow's English texts. */
export const QUIT_TEXT_EN = {
  "quit.failed":
    "{appName} couldn't save your settings, so it stayed open. Your charts are as you left them. Try closing again in a moment.",
} as const;
