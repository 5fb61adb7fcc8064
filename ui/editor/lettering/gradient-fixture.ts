// Words with a gradient fill, shared by the tests of a text's gradient line.
import { createCommandRegistry } from "../../shell/commands";
import { editorHarness } from "../testing/harness";
import { updateTextSpec } from "./draft";
import { chooseTextFill } from "./effects";
import { chooseTextTool } from "./open";
import { letteringOf } from "./state";

export const grey = (v: number) => ({ r: v, g: v, b: v });

/**
 * "HELLO" in Sampler Block at (20, 10) on an 80 × 60 chart whose palette is
 * white (1) and black (2), with a gradient fill made by the Style tab from
 * a black-to-white gradient of two colours: its steps (greys 64 and 191)
 * were added to the palette as keys 3 and 4. The Style tab's effects are
 * open; the text box has no steps yet.
 */
export function wordsWithGradient() {
  const h = editorHarness({ cols: 80, rows: 60, props: { commands: createCommandRegistry() } });
  const core = h.ctl.core;
  core.store.set({ currentKey: 1 });
  chooseTextTool(core, { col: 20, row: 10 });
  updateTextSpec(core, { text: "HELLO" }, { record: false });
  core.store.set({
    textTab: "style",
    textEffectsOpen: true,
    gradientDraft: {
      name: "Ink",
      type: "linear",
      blend: "bands",
      steps: 2,
      stops: [
        { location: 0, color: grey(0) },
        { location: 1, color: grey(255) },
      ],
    },
  });
  chooseTextFill(core, "gradient");
  const st = letteringOf(core);
  st.undo.length = 0;
  return { h, core, st };
}
