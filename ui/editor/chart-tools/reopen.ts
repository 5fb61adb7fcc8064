/**
 * A review that a tool switch closed can be opened again from its toast
 * for a while: with the tool used then chosen again, so the user is back
 * where they were.
 */
import type { EditorCore } from "../core/core";
import { showToast } from "../gateway/notices";
import type { ToolId } from "../core/tool-state";
import { setTool } from "../tools/tools";

/** How long the toast offers "Open it again". */
export const REOPEN_MS = 30_000;

/** The toast that says a review closed, with "Open it again". */
export function offerReopen(core: EditorCore, closedKey: string, reopen: () => void): void {
  showToast(core, core.t(closedKey), { label: core.t("review.openAgain"), run: reopen }, { durationMs: REOPEN_MS });
}

/** Chooses the tool used while the review was open again (drafts are settled and a floating block is placed on the way). */
export function returnToReviewTool(core: EditorCore, tool: ToolId): void {
  if (tool !== core.ui.tool) setTool(core, tool);
}
