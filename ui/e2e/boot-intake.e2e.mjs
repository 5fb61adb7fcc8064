// Files dropped on the real program's window from another program (a GTK
// drag source, support/drag-file.py, moved by xdotool through XDND): a
// chart file is swallowed without the page being replaced; a PNG opens the
// start tab's photo path, which says the photo screen is not in this build;
// a PNG of 120 megapixels is refused with its toast from its header alone,
// the web process's peak memory staying where it was. Texts are read from
// the accessibility tree, the window is screenshotted into build/screenshots.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { spawn, spawnSync } from "node:child_process";
import { mkdtempSync, readFileSync, realpathSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { createInterface } from "node:readline";
import { x } from "./support/program.mjs";
import { accessibleNodes, accessibleSession, logLines, makeCharts, pause, screenshot, until, windowTitled } from "./boot-support.mjs";

const DRAG = join(import.meta.dirname, "support", "drag-file.py");
const PHOTO_MISSING = "Making a chart from a photo isn't in this build yet.";
const TOO_MANY_PIXELS = "This picture is too big to use (120 megapixels). Try a copy under 100 megapixels.";

let session;
let program;
let win;
let folder;

/** A PNG of width × height grey pixels, written row by row so the test never holds it whole. */
function writeBigPng(file, width, height) {
  const script = `
import struct, sys, zlib
w, h, path = int(sys.argv[1]), int(sys.argv[2]), sys.argv[3]
def chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xffffffff)
z = zlib.compressobj(1)
row = b"\\x00" + b"\\x80" * w
body = b"".join(z.compress(row) for _ in range(h)) + z.flush()
with open(path, "wb") as f:
    f.write(b"\\x89PNG\\r\\n\\x1a\\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 0, 0, 0, 0)) + chunk(b"IDAT", body) + chunk(b"IEND", b""))
`;
  x("/usr/bin/python3", ["-c", script, String(width), String(height), file]);
  return file;
}

/** Drags the file from the drag source onto the middle of the program's window. */
async function dropOnWindow(file) {
  const source = spawn("/usr/bin/python3", [DRAG, file], { env: session.env, stdio: ["ignore", "pipe", "inherit"] });
  const ready = await new Promise((resolve, reject) => {
    createInterface({ input: source.stdout }).on("line", (line) => line.startsWith("ready ") && resolve(line.split(" ").slice(1).map(Number)));
    source.on("exit", (code) => reject(new Error(`the drag source ended (${code}) before it was shown`)));
  });
  const geometry = x("xdotool", ["getwindowgeometry", win.id]);
  const [, left, top] = /Position: (\d+),(\d+)/.exec(geometry).map(Number);
  const [, width, height] = /Geometry: (\d+)x(\d+)/.exec(geometry).map(Number);
  const [tx, ty] = [left + Math.round(width / 2), top + Math.round(height / 2)];
  x("xdotool", ["mousemove", String(ready[0]), String(ready[1]), "mousedown", "1"]);
  for (let step = 1; step <= 12; step++) {
    const at = (from, to) => String(Math.round(from + ((to - from) * step) / 12));
    x("xdotool", ["mousemove", at(ready[0], tx), at(ready[1], ty)]);
    await pause(50);
  }
  x("xdotool", ["mouseup", "1"]);
  await new Promise((resolve) => (source.exitCode === null ? source.on("exit", resolve) : resolve()));
}

/** The first node whose name or text holds the words, once the tree shows one. */
const shows = (words) => until(() => accessibleNodes(session).find((n) => `${n.name ?? ""} ${n.text ?? ""}`.includes(words)));

/** Peak resident memory (VmHWM, kB) of the program's web process. */
function webProcessPeak() {
  const pids = x("pgrep", ["-f", "WebKitWebProcess"]).split("\n").filter(Boolean);
  const ours = pids.filter((pid) => {
    try {
      return readFileSync(`/proc/${pid}/environ`, "utf8").includes(`HOME=${session.home}`);
    } catch {
      return false;
    }
  });
  assert.ok(ours.length > 0, "the program's web process is found");
  return Math.max(...ours.map((pid) => Number(/VmHWM:\s+(\d+)/.exec(readFileSync(`/proc/${pid}/status`, "utf8"))?.[1] ?? 0)));
}

before(async () => {
  session = await accessibleSession();
  folder = realpathSync(mkdtempSync(join(tmpdir(), "vq-intake-")));
  program = session.launch([]);
  win = await windowTitled(/Marrowlace/);
  assert.ok(await shows("What are you making?"), "the home page is shown");
});

after(async () => {
  await program?.stop();
  session?.close();
});

test("a dropped chart file is swallowed: the page stays and no tab opens", async () => {
  const { Dropped } = makeCharts("Dropped:12x8");
  await dropOnWindow(Dropped);
  screenshot(win.id, "intake-chart-dropped");
  // The page is still the program's: the next drop is still handled by it.
  assert.ok(accessibleNodes(session).some((n) => (n.name ?? "").includes("What are you making?")));
  assert.ok(!accessibleNodes(session).some((n) => n.role === "page tab" && (n.name ?? "").includes("Dropped")));
});

test("a dropped PNG opens the start tab's photo path, which says the photo screen is missing", async () => {
  const file = join(folder, "kitten.png");
  spawnSync("convert", ["-size", "64x48", "xc:#3a7755", file]);
  await dropOnWindow(file);
  assert.ok(await shows(PHOTO_MISSING), "the photo path's reason is shown");
  screenshot(win.id, "intake-photo-dropped");
});

test("a PNG of 120 megapixels is refused with its toast before any decoding", async () => {
  const file = writeBigPng(join(folder, "panorama.png"), 20000, 6000);
  const peakBefore = webProcessPeak();
  const lines = logLines(session).length;
  await dropOnWindow(file);
  assert.ok(await shows(TOO_MANY_PIXELS), "the refusal is shown");
  screenshot(win.id, "intake-too-many-pixels");
  const peakAfter = webProcessPeak();
  assert.ok(logLines(session).slice(lines).some((l) => l.includes("photo.refused") && l.includes("tooManyPixels")));
  // Decoded, the picture alone would take 480,000,000 bytes (RGBA).
  console.log(`web process peak memory: ${peakBefore} kB before the drop, ${peakAfter} kB after (file ${readFileSync(file).length} bytes)`);
  assert.ok(peakAfter - peakBefore < 200_000, `peak grew by ${peakAfter - peakBefore} kB`);
});
