// The real program under a virtual display: its window, its page from the
// asset table, single-instance hand-over and closing.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { mkdirSync, mkdtempSync, realpathSync } from "node:fs";
import { join } from "node:path";
import { tmpdir } from "node:os";
import { startSession, x, SCREENSHOTS } from "./support/program.mjs";

let session;
let program;
let windowId;

before(async () => {
  session = await startSession();
  program = session.launch();
  await program.waitFor(/page loaded: app:\/\/localhost\/index\.html/);
  windowId = x("xdotool", ["search", "--sync", "--onlyvisible", "--name", "^Marrowlace$"]).split("\n")[0];
});

after(async () => {
  await program?.stop();
  session?.close();
});

test("the window shows the interface's root page at its configured size", async () => {
  const geometry = x("xdotool", ["getwindowgeometry", windowId]);
  assert.match(geometry, /Geometry: 1280x800/);
  assert.match(x("xprop", ["-id", windowId, "WM_NORMAL_HINTS"]), /minimum size: 960 by 640/);

  // Give the web view a moment to paint after the load, then look at it.
  await new Promise((r) => setTimeout(r, 700));
  mkdirSync(SCREENSHOTS, { recursive: true });
  const shot = join(SCREENSHOTS, "desktop-start.png");
  x("import", ["-window", windowId, shot]);
  assert.equal(x("convert", [shot, "-format", "%wx%h", "info:"]), "1280x800");
  // The page's ground is the window's background colour; its heading is dark ink.
  assert.equal(x("convert", [shot, "-format", "%[pixel:p{8,8}]", "info:"]), "srgb(242,236,225)");
  const darkest = Number(x("convert", [shot, "-colorspace", "gray", "-format", "%[fx:minima]", "info:"]));
  assert.ok(darkest < 0.3, `expected the heading's dark pixels, darkest is ${darkest}`);
});

test("a second launch hands its arguments to the running program and opens no window", async () => {
  const folder = mkdtempSync(join(tmpdir(), "vq-second-"));
  const second = session.launch(["chart.marrowlace", "--flag"], { cwd: folder });
  const { code } = await second.exited;
  assert.equal(code, 0);
  const line = await program.waitFor(/second launch:/);
  assert.equal(line, `[marrowlace] second launch: 3 arguments, working folder ${realpathSync(folder)}`);
  const windows = x("xdotool", ["search", "--onlyvisible", "--name", "^Marrowlace$"]).split("\n");
  assert.equal(windows.length, 1);
});

test("closing the last window ends the program with code 0", async () => {
  x("/usr/bin/python3", [join(import.meta.dirname, "support", "close-window.py"), windowId]);
  const { code } = await program.exited;
  assert.equal(code, 0);
});
