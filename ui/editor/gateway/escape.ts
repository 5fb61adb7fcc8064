import type { EditorCore } from "../core/core";
import { closeContextMenu } from "../core/menus";

interface EscapeStep {
  readonly name: string;
  readonly applies: (core: EditorCore) => boolean;
  readonly run: (core: EditorCore) => void;
}

/** What Escape does, first match wins. */
export const ESCAPE_STEPS: readonly EscapeStep[] = [
  {
    name: "regionShading",
    applies: (c) => c.ui.regionShading !== null,
    run: (c) => c.closeChartTool("regionShading", "shading"),
  },
  { name: "fontLab", applies: (c) => c.ui.fontLab !== null, run: () => {} },
  { name: "contextMenu", applies: (c) => c.ui.contextMenu !== null, run: (c) => closeContextMenu(c) },
  { name: "session", applies: (c) => c.live.session !== null, run: (c) => c.cancelSession() },
  { name: "draft", applies: (c) => c.live.draft !== null, run: (c) => c.finishDraft() },
  {
    name: "gradientStop",
    applies: (c) => c.ui.gradientLineSelectedStop !== null,
    run: (c) => c.store.set({ gradientLineSelectedStop: null }),
  },
  {
    name: "closeLines",
    applies: (c) => c.ui.closeLines !== null,
    run: (c) => c.closeChartTool("closeLines", "closeLines"),
  },
  { name: "outline", applies: (c) => c.ui.outline !== null, run: (c) => c.closeChartTool("outline", "outline") },
  { name: "backstitchChain", applies: (c) => c.ui.backstitchAnchor !== null, run: (c) => c.endBackstitchChain() },
  { name: "float", applies: (c) => c.live.float !== null, run: (c) => c.cancelFloat() },
  { name: "highlight", applies: (c) => c.ui.highlightKey !== null, run: (c) => c.store.set({ highlightKey: null }) },
  {
    name: "pick",
    applies: (c) => c.ui.tool === "pick",
    run: (c) => c.store.set((s) => ({ tool: s.toolBeforePick === "pick" ? s.lastPaintTool : s.toolBeforePick })),
  },
  { name: "shapeAnchor", applies: (c) => c.tools.shapeAnchor !== null, run: (c) => (c.tools.shapeAnchor = null) },
  { name: "selection", applies: (c) => c.doc.selection !== undefined, run: (c) => c.doc.setSelection(undefined) },
  { name: "colorPanel", applies: (c) => c.ui.colorOpenKey !== null, run: (c) => c.store.set({ colorOpenKey: null }) },
];

/** Escape: the first step that applies runs; its name is returned (none when nothing applied). */
export function escape(core: EditorCore): string | undefined {
  const step = ESCAPE_STEPS.find((s) => s.applies(core));
  step?.run(core);
  return step?.name;
}
