// The system clipboard as the chart editor uses it: the copied area's note
// goes out as text; pictures come in by the clipboard reader's type order
// and, when chosen, open as a new chart the way a dropped picture does.
// While a chart is active its editor claims dropped pictures.
import { claimPictures } from "./claims";
import { openDroppedPicture, readPastedPicture, type IntakeCore } from "./open";

export interface EditorClipboard {
  noteAreaCopied(text: string): Promise<boolean>;
  readPicture(): Promise<File | null | "refused">;
  openAsNewChart(file: File): void;
  claim(onPicture: (file: File) => void): () => void;
}

export function editorClipboard(
  core: IntakeCore,
  clipboard: Clipboard | undefined = globalThis.navigator?.clipboard,
): EditorClipboard {
  return {
    noteAreaCopied: async (text) => {
      if (!clipboard || typeof clipboard.writeText !== "function") return false;
      try {
        await clipboard.writeText(text);
        return true;
      } catch {
        return false;
      }
    },
    readPicture: () => readPastedPicture(core, clipboard),
    openAsNewChart: (file) => void openDroppedPicture(core, file),
    // The editor reads paste keys itself: its claim takes dropped pictures and the menu's paste only.
    claim: (onPicture) => claimPictures({ onPicture, dialog: false, events: false }),
  };
}
