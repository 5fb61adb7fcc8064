// The real program under a virtual display: its window, its page from the
// asset table, single-instance hand-over and closing.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { mkdtempSync, realpathSync } from "node:fs";
import { join } from "node:path";
import { tmpdir } from "node:os";
import { startSession, x } from "./support/program.mjs";
import { shotWhen } from "./boot-support.mjs";

let session;
let program;
let windowId;

before(async () => {
  session = await startSession();
  program = session.launch();
  await program.waitFor(/page loaded: app:\/\/localhost\/index\.html/);
  windowId = x("xdotool", ["search", "--sync", "--onlyvisible", "--name", "Marrowlace"]).split("\n")[0];
});

after(async () => {
  await program?.stop();
  session?.close();
});

test("the window shows the interface's start screen at its configured size", async () => {
  const geometry = x("xdotool", ["getwindowgeometry", windowId]);
  assert.match(geometry, /Geometry: 1280x800/);
  assert.match(x("xprop", ["-id", windowId, "WM_NORMAL_HINTS"]), /minimum size: 960 by 640/);

  // The interface boots after the load; once it has drawn the start screen
  // the web view paints it a moment later.
  await program.waitFor(/\[shell\] start screen drawn/);
  const { file: shot, colour } = await shotWhen(windowId, "desktop-start", [8, 400], (c) => c === "#F2ECE1");
  assert.equal(x("convert", [shot, "-format", "%wx%h", "info:"]), "1280x800");
  // The start screen's ground is the theme's panel colour; its heading is dark ink.
  assert.equal(colour, "#F2ECE1");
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
  const windows = x("xdotool", ["search", "--onlyvisible", "--name", "Marrowlace"]).split("\n");
  assert.equal(windows.length, 1);
});

test("closing the last window ends the program with code 0", async () => {
  x("/usr/bin/python3", [join(import.meta.dirname, "support", "close-window.py"), windowId]);
  const { code } = await program.exited;
  assert.equal(code, 0);
});
