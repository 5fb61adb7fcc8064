// Times the leak check on a 50 MB buyer copy beside pdftotext reading the
// same file (started as a process, so its start is counted), with the peak
// memory over the file's size, and the picture grid decoder on a 4,200-pixel
// photo. The copy is a whole pattern written by the print export with a mark,
// grown to 50 MB by an incompressible picture appended after its end (the
// reader still finds and skips that stream; pdftotext never reaches it). Run
// through bench/leak-check.
import { execFileSync } from "node:child_process";
import { mkdtempSync, writeFileSync } from "node:fs";
import { randomBytes } from "node:crypto";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { summary } from "../../../bench-support/summary";
import { readPictureGrid, toGrayPicture } from "../../grid-mark/index";
import { checkLeakedCopy } from "../check";
import { chartCopy } from "../testing";

const RUNS = Number(process.env.LEAK_BENCH_RUNS ?? 5);
const SIZE = 50 * 1024 * 1024;
const time = async (run: () => unknown) => {
  const start = performance.now();
  await run();
  return performance.now() - start;
};

const folder = mkdtempSync(join(tmpdir(), "leak-bench-"));
const copy = await chartCopy({ cols: 200, rows: 200, wholePattern: true });
const filler = randomBytes(Math.max(0, SIZE - copy.length - 200));
const head = new TextEncoder().encode(
  `\n9999 0 obj\n<< /Type /XObject /Subtype /Image /Width 1 /Height ${filler.length} /BitsPerComponent 8 /ColorSpace /DeviceGray /Length ${filler.length} >>\nstream\n`,
);
const tail = new TextEncoder().encode("\nendstream\nendobj\n");
const file = new Uint8Array(copy.length + head.length + filler.length + tail.length);
file.set(copy);
file.set(head, copy.length);
file.set(filler, copy.length + head.length);
file.set(tail, copy.length + head.length + filler.length);
const path = join(folder, "copy.pdf");
writeFileSync(path, file);

const ours: number[] = [];
const theirs: number[] = [];
for (let i = 0; i < RUNS; i++) {
  ours.push(await time(() => checkLeakedCopy(file, [])));
  theirs.push(await time(() => execFileSync("pdftotext", [path, "-"], { maxBuffer: 256 << 20 })));
}
const mb = (file.length / 1024 / 1024).toFixed(0);
const check = summary(`leak-check ${mb} MB copy`, "ms", ours);
const yardstick = summary(`pdftotext ${mb} MB copy`, "ms", theirs);
console.log(`leak-check ${mb} MB copy vs yardstick: ${(check / yardstick).toFixed(2)}`);
console.log(`leak-check peak memory / file: ${((process.resourceUsage().maxRSS * 1024) / file.length).toFixed(2)}`);

const side = 4200;
const rgba = new Uint8Array(
  execFileSync("convert", ["-size", `${side}x${(side * 3) / 4}`, "-seed", "7", "plasma:", "-depth", "8", "rgba:-"], {
    maxBuffer: 256 << 20,
  }),
);
const photo: number[] = [];
for (let i = 0; i < RUNS; i++)
  photo.push(await time(() => readPictureGrid([toGrayPicture(rgba, side, (side * 3) / 4)])));
summary(`leak-check ${side}-px photo grid`, "ms", photo);
