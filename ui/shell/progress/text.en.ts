import type { TextTable } from "../text";

export const PROGRESS_TEXT_EN: TextTable = {
  "sa.progress": "{line} of {total} · {percent}%",
  "sa.back": "Back",
  "sa.done": "Done",
  "sa.next": "Next row",
  "progress.startOver": "Start over",
};
