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
import { putOnClipboard } from "./support/clipboard.mjs";
import {
  accessibleNodes,
  accessibleSession,
  chartWindow,
  clickNode as click,
  keys,
  makeCharts,
  screenshot,
  shown,
  until,
  isButton,
} from "./boot-support.mjs";
import { settledChartBox } from "./boot-chart-cells.mjs";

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
const dialogShown = (session, name) => accessibleNodes(session).some((n) => /dialog/.test(n.role) && n.name === name);

test("an SVG as text on the clipboard pastes as a picture; a refused one says why", async () => {
  const session = await accessibleSession();
  let program;
  let clipboard;
  try {
    program = session.launch([charts.Target]);
    const id = await chartWindow(program, "Target", [1200, 820]);
    await settledChartBox(id, "boot-clipboard-svg-chart", COLS, ROWS);

    clipboard = await putOnClipboard(join(folder, "bands.svg"), TEXT);
    keys("ctrl+v");
    const into = (node) => /menu item/.test(node.role) && node.name === "Paste into this chart";
    click(id, await shown(session, "Paste into this chart", into));
    await shown(
      session,
      "the Paste picture dialog",
      (node) => /dialog/.test(node.role) && node.name === "Paste picture",
    );
    await shown(session, "the preview", (node) => /image/.test(node.role) && node.name === "Preview");
    screenshot(id, "boot-clipboard-svg-dialog");
    click(id, await shown(session, "Paste", (node) => isButton(node) && node.name === "Paste"));
    await shown(session, "the pasted piece", (node) => /heading/.test(node.role) && node.name === "Pasted picture 1");
    assert.ok(await until(() => !dialogShown(session, "Paste picture"), 10000), "the dialog closes");
    keys("Return");
    const layer = "Layers: 2 layers · on Pasted picture 1";
    await shown(session, "the pasted layer", (node) => isButton(node) && node.name === layer);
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
    await program?.stop();
    session.close();
  }
});
