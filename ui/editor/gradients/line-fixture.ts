// A gradient layer opened on a small chart, shared by the line's tests.
import { readLayers, type GradientStop, type PaletteKey } from "../../document";
import { editorHarness } from "../testing/harness";
import { setTool } from "../tools/tools";
import { commitGradient, editingGradientLayer } from "./tool";

export const WHITE = 1 as PaletteKey;
export const BLACK = 2 as PaletteKey;
export const stop = (location: number, v: number): GradientStop => ({ location, color: { r: v, g: v, b: v } });

/**
 * A 12 × 6 chart (cells 10 pixels square) with a black-to-white gradient
 * layer from (0, 0) to (11, 0), stops at 0, 0.5, 0.51 and 1, opened with
 * the gradient tool: its line runs from (5, 5) to (115, 5) on screen.
 */
export function openedGradient() {
  const h = editorHarness({ cols: 12, rows: 6 });
  const core = h.ctl.core;
  setTool(core, "gradient");
  core.store.set({
    gradientDraft: {
      name: "Grey",
      type: "linear",
      blend: "bands",
      steps: 2,
      stops: [stop(0, 0), stop(0.5, 0), stop(0.51, 255), stop(1, 255)],
    },
  });
  commitGradient(core, { col: 0, row: 0 }, { col: 11, row: 0 });
  const id = editingGradientLayer(core)!.id;
  const labels = () => h.doc.history.entries.slice(0, h.doc.history.position).map((e) => e.label);
  const spec = () => {
    const layer = readLayers(h.doc.pattern)?.get(id);
    return layer?.kind === "stitch" ? layer.gradient : undefined;
  };
  const preview = () => h.renderer.named("setSource").at(-1)?.args[0] as { cells: Uint16Array };
  return { ...h, core, id, labels, spec, preview };
}
