// An SVG drawing on the system clipboard in the real program: another
// program (xclip) offers the drawing's text, holding a script and a handler;
// Ctrl+V in a chart offers it as a picture, and Paste into this chart →
// Paste floats the sanitised drawing on a new layer. A drawing the sanitiser
// refuses pastes nothing and says why. Screenshots go to build/screenshots.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { mkdtempSync, realpathSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { x } from "./support/program.mjs";
import { pastePicture, putOnClipboard } from "./support/clipboard.mjs";
import { keys, makeCharts, screenshot, shown } from "./boot-support.mjs";
import { openSettledChart } from "./boot-chart-cells.mjs";

const COLS = 60;
const ROWS = 48;
let charts;
let folder;

// Two bands beside a script and a handler that would retitle the window.
const DRAWING = `<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 120 60" onload="document.title='owned'">
  <script>document.title = "owned";</script>
  <rect width="60" height="60" fill="#1e5ac8"/><rect x="60" width="60" height="60" fill="#f0c828"/>
</svg>
`;
const REFUSED = `<!DOCTYPE svg [<!ENTITY big "big">]><svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 10 10"/>`;

before(() => {
  charts = makeCharts(`Target:${COLS}x${ROWS}:two`);
  folder = realpathSync(mkdtempSync(join(tmpdir(), "marrowlace-clipboard-svg-")));
  writeFileSync(join(folder, "bands.svg"), DRAWING);
  writeFileSync(join(folder, "refused.svg"), REFUSED);
});

after(() => rmSync(folder, { recursive: true, force: true }));

/** The target a GTK program offers its text on; WebKitGTK reads no text from a bare UTF8_STRING. */
const TEXT = "text/plain;charset=utf-8";

test("an SVG as text on the clipboard pastes as a picture; a refused one says why", async () => {
  const { session, id, close } = await openSettledChart(charts.Target, "Target", {
    size: [1200, 820],
    cols: COLS,
    rows: ROWS,
    shot: "boot-clipboard-svg-chart",
  });
  let clipboard;
  try {
    clipboard = await putOnClipboard(join(folder, "bands.svg"), TEXT);
    await pastePicture(session, id, "boot-clipboard-svg-dialog", "Layers: 2 layers · on Pasted picture 1");
    screenshot(id, "boot-clipboard-svg-pasted");
    assert.ok(!/owned/.test(x("xdotool", ["getwindowname", id])), "the drawing's script never ran");
    clipboard.kill();

    clipboard = await putOnClipboard(join(folder, "refused.svg"), TEXT);
    keys("ctrl+v");
    const message =
      "This SVG drawing on your clipboard couldn't be read, so nothing was pasted. Copy it again, or save it as a PNG and paste that.";
    await shown(session, "the refusal", (node) => (node.name || node.text || "").includes(message));
    screenshot(id, "boot-clipboard-svg-refused");
  } finally {
    clipboard?.kill();
    await close();
  }
});
