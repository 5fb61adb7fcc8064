// The sizing-sheet benchmark, run through bench/print-sizes: a sheet of nine
// sizes and 40 rows whose widest plain number fits on one line only at 4 pt,
// so all 21 font sizes from 9 pt down are tried (target: under 60 ms),
// beside Pillow (Debian's python3-pil) measuring and wrapping the same cells
// with the same font files at the same sizes and insets. Pillow measures at
// 1000 px, scaled to the point size, with its basic layout (no kerning, as
// ours). Before timing, both must break every cell at every size into the
// same lines; cells that differ are named. Runs alternate, ours then
// Pillow's, Pillow timed inside its own process. BENCH_RUNS sets the runs
// (default 11).
import { spawnSync } from "node:child_process";
import { summary, vsYardstick } from "../../bench-support/summary";
import type { FontKey } from "../core/target";
import { sizingSheetPage } from "../sizes/size-table";
import { printFontPath } from "../testing/print-font-files";
import { testPrintDocument } from "../testing/test-print-document";
import { SYSTEM_PYTHON } from "../testing/tools";
import { measureText, wrapText } from "../text/print-text";

const RUNS = Number(process.env.BENCH_RUNS ?? 11);
const SIZES = ["XS", "S", "M", "L", "XL", "2X", "3X", "4X", "5X"];
const TRIES = Array.from({ length: 21 }, (_, i) => 9 - i * 0.25);

const doc = testPrintDocument({}, 0);
const fonts = doc.fonts;
const widths = [doc.content.w * 0.3, ...SIZES.map(() => (doc.content.w * 0.7) / SIZES.length)];

/** The shortest run of digits too wide for a size column at 4.25 pt, that fits at 4 pt. */
function widestNumber(): string {
  const inner = widths[1] - 4;
  for (let n = 1; n < 60; n++) {
    const digits = "8".repeat(n);
    if (measureText(fonts, "sans", 4.25, digits) > inner) {
      if (measureText(fonts, "sans", 4, digits) > inner) break;
      return digits;
    }
  }
  throw new Error("no number fits only at 4 pt");
}

const rows = Array.from({ length: 40 }, (_, r) => [
  `Measurement ${r + 1}, ${r % 3 === 0 ? "taken flat across the widest part" : "finished"}`,
  ...SIZES.map((_, s) =>
    r === 0 ? widestNumber() : r % 4 === 1 ? `${900 + 60 * s} yd; skeins: ${4 + s}` : `${20 + r + s / 2}`,
  ),
]);

interface Cell {
  readonly font: FontKey;
  readonly text: string;
  readonly col: number;
}

const cells: Cell[] = [
  ...["", ...SIZES].map((text, col) => ({ font: "sansBold" as const, text, col })),
  ...rows.flatMap((row) =>
    row.map((text, col) => ({ font: col === 0 ? ("sansBold" as const) : ("sans" as const), text, col })),
  ),
];

/** Every cell wrapped at every tried size, as the sheet wraps them. */
const ourLines = (): string[][][] =>
  TRIES.map((size) => cells.map((c) => wrapText(fonts, c.font, size, c.text, widths[c.col] - 2 * (size >= 8 ? 4 : 2))));

const PILLOW = `
import json, sys, time
from PIL import ImageFont
data = json.load(sys.stdin)
faces = {k: ImageFont.truetype(p, 1000, layout_engine=ImageFont.Layout.BASIC) for k, p in data["fonts"].items()}
def wrap(face, size, text, width):
    units = lambda s: face.getlength(s) * size / 1000
    words = text.split()
    if not words:
        return [""]
    out, line = [], ""
    for word in words:
        joined = word if line == "" else line + " " + word
        if units(joined) <= width:
            line = joined
            continue
        if line != "":
            out.append(line)
            line = ""
        if units(word) <= width:
            line = word
            continue
        piece = ""
        for ch in word:
            if piece != "" and units(piece + ch) > width:
                out.append(piece)
                piece = ""
            piece += ch
        line = piece
    if line != "":
        out.append(line)
    return out
def run():
    return [[wrap(faces[c["font"]], size, c["text"], data["widths"][c["col"]] - 2 * (4 if size >= 8 else 2))
             for c in data["cells"]] for size in data["tries"]]
start = time.perf_counter()
lines = run()
elapsed = (time.perf_counter() - start) * 1000
print(json.dumps(lines) if data["mode"] == "lines" else elapsed)
`;

function pillow(mode: "lines" | "time"): string {
  const input = {
    mode,
    tries: TRIES,
    widths,
    cells,
    fonts: { sans: printFontPath("sans"), sansBold: printFontPath("sansBold") },
  };
  const run = spawnSync(SYSTEM_PYTHON, ["-c", PILLOW], {
    input: JSON.stringify(input),
    encoding: "utf8",
    maxBuffer: 64 << 20,
  });
  if (run.status !== 0) throw new Error(`Pillow failed: ${run.stderr}`);
  return run.stdout;
}

const sheet = () => sizingSheetPage(doc, "Sizing", SIZES, rows, ["Finished measurements in inches."]);
const page = sheet();
if (page.fontSize !== 4) throw new Error(`the sheet fitted at ${page.fontSize} pt, not after all 21 tries`);

const theirs = JSON.parse(pillow("lines")) as string[][][];
const ours = ourLines();
const differing: string[] = [];
TRIES.forEach((size, t) =>
  cells.forEach((cell, c) => {
    if (JSON.stringify(ours[t][c]) !== JSON.stringify(theirs[t][c]))
      differing.push(`${size} pt "${cell.text}": ${JSON.stringify(ours[t][c])} vs ${JSON.stringify(theirs[t][c])}`);
  }),
);
if (differing.length > 0) {
  console.log(`cells broken differently by Pillow (${differing.length}):`);
  for (const line of differing) console.log(`  ${line}`);
}

const oursMs: number[] = [];
const pillowMs: number[] = [];
// Runs before 0 warm the JIT up and are not counted.
for (let run = -3; run < RUNS; run++) {
  const start = performance.now();
  sheet();
  const a = performance.now() - start;
  const b = Number(pillow("time"));
  if (run < 0) continue;
  oursMs.push(a);
  pillowMs.push(b);
}
const label = `sizingSheetPage, 9 sizes x 40 rows, 21 tries (target under 60 ms)`;
const median = summary(label, "ms", oursMs, 2);
const yardstick = summary(`Pillow wrapping the same cells at the same 21 sizes`, "ms", pillowMs, 2);
vsYardstick("sizingSheetPage", median, yardstick);
