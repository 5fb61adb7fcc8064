// Times one keystroke in the Text panel's words field to the ghost handed to
// the renderer, on a 2000 × 2000 chart, against FreeType drawing the same
// words through Pillow (Debian's python3-pil). Run through bench/text-tool.
import { execFileSync } from "node:child_process";
import { join } from "node:path";
import { summary } from "../../../bench-support/summary";
import { builtinFont, DEFAULT_LETTERING_SETTINGS } from "../../../fonts";
import { builtinFilePath } from "../../../fonts/testing/builtin-files";
import { builtinFontLoader } from "../../testing/font-stack";
import { editorHarness } from "../../testing/harness";
import { updateTextSpec } from "../draft";
import { chooseTextTool } from "../open";
import { letteringOf } from "../state";
import { setTextSelection, setTextTyping, typeText } from "../typing";

const RUNS = Number(process.env.TEXT_TOOL_BENCH_RUNS ?? 15);
const ARCHIVO = "google:archivoblack";
const PANGRAM = "Sphinx of black quartz, judge my vow. The quick brown fox jumps over the lazy dog 0123456789! ";
const words = (length: number) => PANGRAM.repeat(Math.ceil(length / PANGRAM.length)).slice(0, length);
const entry = builtinFont(ARCHIVO)!;

const fonts = builtinFontLoader();
await fonts.load(ARCHIVO);

/** Effects of the effects case: a shadow, a 3-cell outline and a 5-step gradient across the first 200 columns. */
const EFFECTS = {
  shadow: { enabled: true, key: 2, direction: "se", distance: 2, soft: false },
  outline: { enabled: true, key: 3, width: 3, position: "outside", corners: "square" },
  fill: {
    kind: "gradient",
    gradient: { type: "linear", blend: "bands" },
    swatchKeys: [4, 5, 6, 7, 8],
    start: { col: 0, row: 10 },
    end: { col: 200, row: 10 },
    fallbackKey: 1,
  },
};

const CASES = [
  { font: "vq.sampler-block", name: "Sampler Block", length: 20, rows: 7 },
  { font: "vq.sampler-block", name: "Sampler Block", length: 400, rows: 7 },
  { font: ARCHIVO, name: "Archivo Black", length: 20, rows: 12 },
  { font: ARCHIVO, name: "Archivo Black", length: 400, rows: 12 },
  { font: ARCHIVO, name: "Archivo Black with effects", length: 400, rows: 20, effects: EFFECTS },
];

const fontPath = builtinFilePath(ARCHIVO, "regular")!;
const emPixels = (rows: number) => Math.round((rows * entry.unitsPerEm) / entry.capHeightUnits);
const pillow: { name: string; times: number[] }[] = JSON.parse(
  execFileSync("/usr/bin/python3", [join(import.meta.dirname, "../../../lettering/bench/pillow-text.py")], {
    input: JSON.stringify(
      CASES.map((c) => ({
        name: `${c.name} ${c.length}`,
        font: fontPath,
        runs: RUNS,
        px: emPixels(c.rows),
        texts: [words(c.length)],
      })),
    ),
    encoding: "utf8",
  }),
);

console.log(
  "# a keystroke typed on the chart: the words change, the draft is drawn again, the caret map is made and the ghost, frames and caret go to the renderer",
);
console.log("# an arrow key: the caret moves one letter and the frames and caret go to the renderer");
console.log("# yardstick: Pillow drawing the same words in Archivo Black at the same capital height");
for (const c of CASES) {
  const h = editorHarness({
    cols: 2000,
    rows: 2000,
    props: { lettering: { fonts, settings: DEFAULT_LETTERING_SETTINGS } },
  });
  const core = h.ctl.core;
  chooseTextTool(core, { col: 100, row: 100 });
  updateTextSpec(core, { alphabetId: c.font, sizeRows: c.rows, key: 1, ...(c.effects ? { effects: c.effects } : {}) });
  setTextTyping(core, true, "chart");
  const text = words(c.length);
  const times: number[] = [];
  for (let i = 0; i <= RUNS; i++) {
    // each run types the last letter again after taking it away
    typeText(core, text.slice(0, -1), c.length - 1, c.length - 1, "forward");
    const ghosts = h.renderer.named("setGhost").length;
    const start = performance.now();
    typeText(core, text, c.length, c.length, "forward");
    const drawn = h.renderer.named("setGhost").length > ghosts;
    if (i > 0) times.push(performance.now() - start);
    if (!drawn) throw new Error(`${c.name}: no ghost drawn`);
  }
  const arrows: number[] = [];
  for (let i = 0; i <= RUNS; i++) {
    const frames = h.renderer.named("setFrames").length;
    const start = performance.now();
    setTextSelection(core, c.length - 1 - (i % 2), c.length - 1 - (i % 2));
    if (i > 0) arrows.push(performance.now() - start);
    if (h.renderer.named("setFrames").length === frames) throw new Error(`${c.name}: no caret drawn`);
  }
  const d = letteringOf(core).draft!;
  const name = `keystroke on the chart, ${c.name}, ${c.length} characters`;
  console.log(`# ${name}: ${d.stamp.cols} × ${d.stamp.rows} cells at ${c.rows} rows`);
  const mine = summary(name, "ms", times, 2);
  const arrow = summary(`arrow key, ${c.name}, ${c.length} characters`, "ms", arrows, 3);
  const theirs = summary(
    `Pillow ${c.name} ${c.length}`,
    "ms",
    pillow.find((p) => p.name === `${c.name} ${c.length}`)!.times,
    2,
  );
  console.log(`${name} vs Pillow: ${(mine / theirs).toFixed(2)}`);
  console.log(`arrow key, ${c.name}, ${c.length} characters vs Pillow: ${(arrow / theirs).toFixed(3)}`);
}
