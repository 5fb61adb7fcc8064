import type { TextTable } from "../text";

export const OVERLAY_TEXT_EN: TextTable = {
  "action.close": "Close",
  "action.cancel": "Cancel",
  "a11y.dialogClose": "Close",
  "shell.comingSoon.title": "Not in this test build yet",
  "shell.comingSoon.progress.title": "Not available right now",
  "shell.comingSoon.instructions": "Written instructions arrive in the next test build.",
  "shell.comingSoon.progress":
    "Row tracking on charts isn't switched on right now. It still works on pattern PDFs: File → Open a pattern PDF, then mark each page as you finish it.",
  "shell.comingSoon.progress.openPdf": "Open a pattern PDF",
};
