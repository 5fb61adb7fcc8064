// Pictures that come in from outside the program, in the real program on
// the start tab: a PNG put on the system clipboard by another program
// (xclip) and pasted with Ctrl+V opens the photo screen with it. A pasted
// 120-megapixel PNG is refused with the picture-size message before anything
// decodes it: the web engine's peak memory stays far below the 480 MB its
// pixels would take. Screenshots in build/screenshots/intake-*.png.
import { test } from "node:test";
import assert from "node:assert/strict";
import { spawn } from "node:child_process";
import { mkdtempSync, realpathSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { deflateSync } from "node:zlib";
import { x } from "./support/program.mjs";
import { memoryOf } from "./support/processes.mjs";
import {
  accessibleNodes,
  accessibleSession,
  logLines,
  painted,
  pause,
  screenshot,
  settled,
  until,
  windowTitled,
} from "./boot-support.mjs";

const MIB = 2 ** 20;
const keys = (...names) => x("xdotool", ["key", "--delay", "80", ...names]);

/** A 400 × 200 PNG of two blocks. */
function smallPicture(folder) {
  const file = join(folder, "Meadow.png");
  x("convert", ["-size", "200x200", "xc:rgb(40,150,70)", "-size", "200x200", "xc:rgb(220,40,40)", "+append", file]);
  return file;
}

const crcTable = Array.from({ length: 256 }, (_, n) => {
  let c = n;
  for (let k = 0; k < 8; k++) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
  return c >>> 0;
});
const crc32 = (bytes) => {
  let c = 0xffffffff;
  for (const b of bytes) c = crcTable[(c ^ b) & 0xff] ^ (c >>> 8);
  return (c ^ 0xffffffff) >>> 0;
};
const chunk = (type, data) => {
  const body = Buffer.concat([Buffer.from(type, "latin1"), data]);
  const out = Buffer.alloc(body.length + 8);
  out.writeUInt32BE(data.length, 0);
  body.copy(out, 4);
  out.writeUInt32BE(crc32(body), body.length + 4);
  return out;
};

/** A valid 12,000 × 10,000 grey PNG (120 megapixels) of a few hundred kilobytes. */
function hugePicture(folder) {
  const [width, height] = [12_000, 10_000];
  const header = Buffer.alloc(13);
  header.writeUInt32BE(width, 0);
  header.writeUInt32BE(height, 4);
  header.set([8, 0, 0, 0, 0], 8); // 8-bit greyscale, no interlace
  // Every row: filter 0 and zero samples. Compressed in one call: 120 MB of
  // zeros deflate to about 120 KB.
  const pixels = deflateSync(Buffer.alloc((width + 1) * height), { level: 9 });
  const file = join(folder, "Huge.png");
  writeFileSync(
    file,
    Buffer.concat([
      Buffer.from([137, 80, 78, 71, 13, 10, 26, 10]),
      chunk("IHDR", header),
      chunk("IDAT", pixels),
      chunk("IEND", Buffer.alloc(0)),
    ]),
  );
  return file;
}

async function nodeNamed(session, role, name, ms) {
  const found = await until(
    () => accessibleNodes(session).find((n) => n.role === role && name(n.name ?? "") && n.box?.[2] > 0),
    ms,
  );
  assert.ok(found, `a ${role} named like ${name} is shown`);
  return found;
}

/** Puts the file on the system clipboard as a PNG (xclip serves it until it is killed) and presses Ctrl+V. */
async function paste(file) {
  const server = spawn("xclip", ["-quiet", "-selection", "clipboard", "-t", "image/png", "-i", file], {
    stdio: "ignore",
  });
  await pause(300);
  keys("ctrl+v");
  return server;
}

/** Starts the program on its start tab at 960 × 640 and answers the session, program and window. */
async function onStartTab() {
  const session = await accessibleSession();
  const program = session.launch([]);
  await program.waitFor(/\[shell\] start screen drawn/);
  const { id } = await windowTitled(/^New pattern — Marrowlace$/);
  x("xdotool", ["windowsize", "--sync", id, "960", "640"]);
  x("xdotool", ["windowfocus", "--sync", id]);
  await nodeNamed(session, "heading", (n) => n === "What are you making?");
  return { session, program, id };
}

/**
 * Starts the program on its start tab, puts the picture `make` writes on the
 * clipboard and pastes it, then runs `check` with the session and the
 * largest process's peak memory before the paste (and a reader of it now).
 */
async function pastingOnStartTab(make, check) {
  const folder = realpathSync(mkdtempSync(join(tmpdir(), "vq-boot-intake-")));
  const { session, program } = await onStartTab();
  const peak = () => memoryOf(program.child.pid, "VmHWM").reduce((most, p) => Math.max(most, p.rss), 0);
  let clipboard;
  try {
    const before = peak();
    clipboard = await paste(make(folder));
    await check({ session, before, peak });
  } catch (error) {
    console.log(logLines(session).slice(-20).join("\n"));
    throw error;
  } finally {
    clipboard?.kill();
    await program.stop();
    session.close();
  }
}

test("a picture another program put on the clipboard, pasted on the start tab, opens the photo screen", () =>
  pastingOnStartTab(smallPicture, async ({ session }) => {
    const { id } = await windowTitled(/Start from a photo — Marrowlace$/);
    await settled(id);
    await nodeNamed(session, "heading", (n) => n === "Make a chart from a photo");
    assert.ok(
      await until(() => logLines(session).some((l) => l.includes('photo.pasted via="keys" type="image/png"'))),
      "the paste came through the keys",
    );
    // The picture's size is read out once the engine has opened it.
    await nodeNamed(session, "image", (n) => /^\d+ × \d+$/.test(n), 30000);
    assert.ok(
      await until(() => logLines(session).some((l) => l.includes("photo.opened w=400 h=200"))),
      "the engine opened the 400 × 200 picture",
    );
    await painted(id);
    screenshot(id, "intake-pasted");
  }));

test("a pasted 120-megapixel picture is refused with its size before it is decoded", () =>
  pastingOnStartTab(hugePicture, async ({ session, before, peak }) => {
    const message = await until(
      () =>
        accessibleNodes(session).find((n) =>
          /too big to use \(120 megapixels\)/.test(`${n.name ?? ""} ${n.text ?? ""}`),
        ),
      30000,
    );
    assert.ok(message, "the picture-size message is shown");
    const { id } = await windowTitled(/Marrowlace$/);
    await painted(id);
    screenshot(id, "intake-too-many-pixels");
    const growth = peak() - before;
    console.log(
      `peak memory of the largest process: ${(before / MIB).toFixed(0)} MiB before the paste, grew by ${(growth / MIB).toFixed(0)} MiB`,
    );
    // Decoding would take 480 MB of pixels in one process; the refusal reads only the header.
    assert.ok(growth < 200 * MIB, `peak memory grew by ${(growth / MIB).toFixed(0)} MiB`);
  }));
