// Times one keystroke in the Text panel's words field to the ghost handed to
// the renderer, on a 2000 × 2000 chart, against FreeType drawing the same
// words through Pillow (Debian's python3-pil). Run through bench/text-tool.
import { execFileSync } from "node:child_process";
import { join } from "node:path";
import { summary } from "../../../bench-support/summary";
import { builtinFont, DEFAULT_LETTERING_SETTINGS, FontLoader } from "../../../fonts";
import { builtinFileBytes, builtinFilePath } from "../../../fonts/testing/builtin-files";
import { editorHarness } from "../../testing/harness";
import { updateTextSpec } from "../draft";
import { chooseTextTool } from "../open";
import { letteringOf } from "../state";

const RUNS = Number(process.env.TEXT_TOOL_BENCH_RUNS ?? 15);
const ARCHIVO = "google:archivoblack";
const PANGRAM = "Sphinx of black quartz, judge my vow. The quick brown fox jumps over the lazy dog 0123456789! ";
const words = (length: number) => PANGRAM.repeat(Math.ceil(length / PANGRAM.length)).slice(0, length);
const entry = builtinFont(ARCHIVO)!;

const fonts = new FontLoader(
  {
    builtinFont,
    builtin: async (e) => ({
      regular: builtinFileBytes(e.id, "regular")!,
      bold: builtinFileBytes(e.id, "bold") ?? null,
    }),
  },
  () => undefined,
);
await fonts.load(ARCHIVO);

const CASES = [
  { font: "vq.sampler-block", name: "Sampler Block", length: 20, rows: 7 },
  { font: "vq.sampler-block", name: "Sampler Block", length: 400, rows: 7 },
  { font: ARCHIVO, name: "Archivo Black", length: 20, rows: 12 },
  { font: ARCHIVO, name: "Archivo Black", length: 400, rows: 12 },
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

console.log("# a keystroke: the words change, the draft is drawn again and the ghost and frames go to the renderer");
console.log("# yardstick: Pillow drawing the same words in Archivo Black at the same capital height");
for (const c of CASES) {
  const h = editorHarness({
    cols: 2000,
    rows: 2000,
    props: { lettering: { fonts, settings: DEFAULT_LETTERING_SETTINGS } },
  });
  const core = h.ctl.core;
  chooseTextTool(core, { col: 100, row: 100 });
  updateTextSpec(core, { alphabetId: c.font, sizeRows: c.rows, key: 1 });
  const text = words(c.length);
  const times: number[] = [];
  for (let i = 0; i <= RUNS; i++) {
    // each run types the last letter again after taking it away
    updateTextSpec(core, { text: text.slice(0, -1) });
    const ghosts = h.renderer.named("setGhost").length;
    const start = performance.now();
    updateTextSpec(core, { text });
    const drawn = h.renderer.named("setGhost").length > ghosts;
    if (i > 0) times.push(performance.now() - start);
    if (!drawn) throw new Error(`${c.name}: no ghost drawn`);
  }
  const d = letteringOf(core).draft!;
  const name = `keystroke to ghost, ${c.name}, ${c.length} characters`;
  console.log(`# ${name}: ${d.stamp.cols} × ${d.stamp.rows} cells at ${c.rows} rows`);
  const mine = summary(name, "ms", times, 2);
  const theirs = summary(
    `Pillow ${c.name} ${c.length}`,
    "ms",
    pillow.find((p) => p.name === `${c.name} ${c.length}`)!.times,
    2,
  );
  console.log(`${name} vs Pillow: ${(mine / theirs).toFixed(2)}`);
}
