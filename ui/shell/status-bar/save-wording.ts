import type { ChartTab } from "../../app/manager";

/** How long a save runs before the bar says "Saving…": quick autosaves leave the wording alone. */
export const SAVING_SHOWN_AFTER_MS = 500;

export type SaveWording =
  | { readonly kind: "failed" }
  | { readonly kind: "readOnly" }
  | { readonly kind: "saving" }
  | { readonly kind: "unsavedNew" }
  | { readonly kind: "unsavedChanged" }
  | { readonly kind: "saved"; readonly at: number | null };

/**
 * The bar's save wording at `now`. A save that has run for 500 ms or less
 * keeps `previous` (what the bar said before it began); without one it reads
 * as if no save were running.
 */
export function saveWording(tab: ChartTab, now: number, previous: SaveWording | null): SaveWording {
  const { state, savingSince, lastSavedAt } = tab.save;
  if (state === "failed" || state === "conflict") return { kind: "failed" };
  if (tab.readOnly !== null || state === "readOnly") return { kind: "readOnly" };
  if (state === "saving" && savingSince !== null) {
    if (now - savingSince > SAVING_SHOWN_AFTER_MS) return { kind: "saving" };
    if (previous && previous.kind !== "saving") return previous;
  }
  if (tab.path === null) return { kind: "unsavedNew" };
  if (tab.unsaved) return { kind: "unsavedChanged" };
  return { kind: "saved", at: lastSavedAt };
}
