// "A thing" in the editor: a click on a 1000 × 1000 chart to the selection
// handed to the renderer, with a stand-in decoder in this process (the
// pixels of a shade close to the clicked one's), against that decoder's run
// alone; and the picture key of a 2000 × 2000 chart (target: 20 ms or
// less) against one plain pass over its cells. Run through bench/thing-select;
// THING_BENCH_RUNS sets the runs (default 9).
import { summary, vsYardstick } from "../../../bench-support/summary";
import type { AiGroup, AiMask, AiPrompt, RgbaPicture } from "../../../base/services/types";
import { createPattern } from "../../../document";
import { pointerDriver } from "../../pointer/testing/pointer-driver";
import { editorHarness } from "../../testing/harness";
import { setToolOption } from "../../tools/options";
import { keyFor } from "../smart-select";

const RUNS = Number(process.env.THING_BENCH_RUNS ?? 9);
const SIDE = 1000;

/** The stand-in decoder: every pixel within a small colour distance of the prompt's first point. */
function standInMask(picture: RgbaPicture, prompt: AiPrompt): AiMask {
  const { width, height, data } = picture;
  const p = prompt.points[0];
  const at = (Math.floor(p.y) * width + Math.floor(p.x)) * 4;
  const out = new Uint8Array(width * height);
  for (let i = 0, j = 0; i < out.length; i++, j += 4) {
    const d =
      Math.abs(data[j] - data[at]) + Math.abs(data[j + 1] - data[at + 1]) + Math.abs(data[j + 2] - data[at + 2]);
    out[i] = d < 60 ? 255 : 0;
  }
  return { width, height, data: out };
}

let prepared: RgbaPicture | null = null;
const ai = {
  claim: () => ({ release: async () => {} }),
  selectPrepare: (picture: RgbaPicture) => {
    prepared = picture;
    return { job: 1, done: Promise.resolve() };
  },
  selectMask: async (_picture: number, prompt: AiPrompt) => ({ mask: standInMask(prepared!, prompt), score: 1 }),
  cancel: () => {},
} as unknown as AiGroup;

// A dark disc in the middle of a light chart.
const pattern = createPattern({ craft: "c2c", cols: SIDE, rows: SIDE });
const [light, dark] = pattern.palette;
for (let row = 0; row < SIDE; row++)
  for (let col = 0; col < SIDE; col++)
    pattern.cells[row * SIDE + col] = Math.hypot(col - 500, row - 500) < 200 ? dark.key : light.key;

const h = editorHarness({ pattern, props: { smartSelect: { tools: ai } } });
h.ctl.core.store.set({ tool: "select" });
setToolOption(h.ctl.core, { option: "selectShape", value: "thing" });
while (h.ctl.core.ui.thingStatus !== "ready") await new Promise((resolve) => setTimeout(resolve, 10));
const pointer = pointerDriver(h.ctl);

const clicks: number[] = [];
const decoder: number[] = [];
for (let run = -1; run < RUNS; run++) {
  h.doc.setSelection(undefined);
  const shown = new Promise<void>((resolve) => {
    const off = h.doc.subscribe((changes) => {
      if (changes.some((c) => c.kind === "selection") && h.doc.selection) {
        off();
        resolve();
      }
    });
  });
  let t = performance.now();
  pointer.press(500, 500);
  pointer.release();
  await shown;
  if (run >= 0) clicks.push(performance.now() - t);
  t = performance.now();
  standInMask(prepared!, { points: [{ x: 500.5, y: 500.5, keep: true }] });
  if (run >= 0) decoder.push(performance.now() - t);
}
const click = summary("thing click on a 1000 × 1000 chart to the selection shown", "ms", clicks);
vsYardstick("thing click", click, summary("stand-in decoder alone", "ms", decoder));

const big = createPattern({ craft: "c2c", cols: 2000, rows: 2000 });
for (let i = 0; i < big.cells.length; i++) big.cells[i] = big.palette[i % big.palette.length].key;
const keys: number[] = [];
const passes: number[] = [];
for (let run = -1; run < RUNS; run++) {
  let t = performance.now();
  keyFor(big, "chart");
  if (run >= 0) keys.push(performance.now() - t);
  t = performance.now();
  let sum = 0;
  for (let i = 0; i < big.cells.length; i++) sum = (sum + big.cells[i]) | 0;
  if (sum === -1) console.log("");
  if (run >= 0) passes.push(performance.now() - t);
}
const key = summary("chart key of a 2000 × 2000 chart (target 20 ms)", "ms", keys);
vsYardstick("chart key", key, summary("one pass over the cells", "ms", passes));
h.ctl.dispose();
