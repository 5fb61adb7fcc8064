// A photo of a printed chart pasted on the start tab in the real program:
// another program (xclip) puts a photo-like JPEG of our own 40 × 30 chart
// page on the clipboard, Ctrl+V asks "What’s in this picture?" with the
// printed chart chosen and tagged "Looks like a chart"; as a chart it opens
// the grid step with all 40 × 30 squares, a corner moved by the keys reads
// again, the count's steppers clicked with the mouse read 41 and then 40
// squares across, one square checked through the key's tiles counts in the new
// chart's notice. Screenshots in build/screenshots/chart-photo-paste-*.png.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { execFileSync, spawn } from "node:child_process";
import { mkdtempSync, realpathSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join, resolve } from "node:path";
import { x } from "./support/program.mjs";
import {
  accessibleNodes,
  accessibleSession,
  clickNode,
  keys,
  logLines,
  painted,
  run,
  screenshot,
  settled,
  until,
  windowTitled,
} from "./boot-support.mjs";
import { nodeNamed, press, startOnHome, windowTexts } from "./boot-photo-flow.mjs";

const UI = resolve(import.meta.dirname, "..");

let scratch;
let session;
let program;
let id;
let clipboard;

const texts = () => windowTexts(session);
const showsText = (text, ms = 60000) => until(() => texts().includes(text), ms);
/** Once no read runs, the grid step's count. */
const settledCount = () =>
  until(() => !texts().includes("Updating…") && /We found (\d+) × (\d+) squares/.exec(texts())?.[0], 120000);

/**
 * Puts the JPEG on the system clipboard (xclip serves it until it is
 * killed) and waits until the clipboard offers it. The web view reads
 * pictures only from the clipboard's "image/png" target, whose bytes it
 * decodes whatever their format (as GTK programs that copy a picture offer
 * it), so the JPEG is offered there.
 */
async function offerOnClipboard(file) {
  clipboard = spawn("xclip", ["-quiet", "-selection", "clipboard", "-t", "image/png", "-i", file], {
    stdio: "ignore",
  });
  const offered = () => {
    try {
      return run("xclip", ["-o", "-selection", "clipboard", "-t", "TARGETS"]).includes("image/png");
    } catch {
      return false;
    }
  };
  assert.ok(await until(offered), "the clipboard offers the JPEG");
}

before(async () => {
  scratch = realpathSync(mkdtempSync(join(tmpdir(), "vq-boot-chart-photo-paste-")));
  execFileSync("npx", ["tsx", join(UI, "e2e/chart-photo-paste-fixtures.ts"), scratch], { cwd: UI, stdio: "inherit" });
  session = await accessibleSession();
  ({ program, id } = await startOnHome(session, [1280, 900]));
});

after(async () => {
  clipboard?.kill();
  await program?.stop();
  session?.close();
  if (scratch) rmSync(scratch, { recursive: true, force: true });
});

test("a pasted photo of a printed chart is brought in as a chart, with a square checked by the user", async () => {
  try {
    await offerOnClipboard(join(scratch, "page.jpg"));
    x("xdotool", ["windowfocus", "--sync", id]);
    keys("ctrl+v");
    await nodeNamed(session, "dialog", (n) => n === "What’s in this picture?", 60000);
    const chosen = await nodeNamed(session, "radio button", (n) => n.startsWith("A printed chart"));
    assert.match(chosen.name, /Looks like a chart/, "the chart tile is chosen and tagged");
    assert.ok(await showsText("Only import charts you own or have permission to use."));
    assert.ok(
      await until(() => logLines(session).some((l) => l.includes('photo.pasted via="keys"'))),
      "the paste came through the keys",
    );
    await painted(id);
    screenshot(id, "chart-photo-paste-question");

    await press(session, id, "push button", (n) => n === "Continue");
    await windowTitled(/Bring in a PDF chart — Marrowlace$/);
    assert.equal(await settledCount(), "We found 40 × 30 squares", `the grid step:\n${texts()}`);
    await painted(id);
    screenshot(id, "chart-photo-paste-grid");

    // A corner moved by the keys reads the grid again; moved back, it reads the printed count.
    const corner = await nodeNamed(session, "push button", (n) => n.startsWith("Drag the top left corner"));
    clickNode(id, corner);
    assert.ok(await until(() => accessibleNodes(session).some((n) => n.focused && n.name === corner.name)));
    keys("Right", "Down");
    assert.ok(await showsText("Updating…", 30000), "the moved corner starts a read");
    assert.ok(await settledCount(), `the moved corner's read:\n${texts()}`);
    await painted(id);
    screenshot(id, "chart-photo-paste-grid-moved");
    keys("Left", "Up");
    assert.ok(await showsText("Updating…", 30000), "the corner moved back starts a read");
    assert.equal(await settledCount(), "We found 40 × 30 squares", `the corner moved back:\n${texts()}`);

    // The count's steppers take mouse clicks, and the page does not scroll away under the pointer.
    const stepperButton = (name) =>
      until(() => accessibleNodes(session).find((n) => n.name === name && n.box?.[2] > 0 && !n.disabled), 30000);
    const paneTop = async () => (await nodeNamed(session, "heading", (n) => n.startsWith("What we read"))).box[1];
    const top = await paneTop();
    for (const [name, count] of [
      ["Squares across +1", "We found 41 × 30 squares"],
      ["Squares across -1", "We found 40 × 30 squares"],
    ]) {
      const button = await stepperButton(name);
      assert.ok(button, `${name} is shown`);
      clickNode(id, button);
      assert.ok(await showsText("Updating…", 30000), `${name} starts a read`);
      assert.equal(await settledCount(), count, `after ${name}:\n${texts()}`);
      assert.equal(await paneTop(), top, `the page stays where it was after ${name}`);
    }
    const preview = await nodeNamed(session, "image", (n) => n === "40 × 30");
    assert.ok(preview.box[1] + preview.box[3] <= 900, `the read's picture fits the window: ${preview.box}`);
    await painted(id);
    screenshot(id, "chart-photo-paste-grid-stepped");

    await press(session, id, "push button", (n) => n === "Next: Key");
    await nodeNamed(session, "push button", (n) => n === "Next: Check", 30000);
    await painted(id);
    screenshot(id, "chart-photo-paste-key");

    await press(session, id, "push button", (n) => n === "Next: Check");
    assert.ok(await showsText("of 1,200 squares read clearly."), `the check step:\n${texts()}`);
    // A square of the chart pane, chosen by a click, is checked through the key's tiles.
    const chart = await nodeNamed(session, "image", (n) => n === "40 × 30");
    clickNode(id, { box: [chart.box[0], chart.box[1], chart.box[2] / 40, chart.box[3] / 30] });
    assert.ok(await showsText("Row 1, square 1"), `the chosen square:\n${texts()}`);
    await painted(id);
    screenshot(id, "chart-photo-paste-check");
    await press(session, id, "toggle button", (n) => /^1 /.test(n));

    await press(session, id, "push button", (n) => n === "Open my chart");
    const made = (await windowTitled(/^Pasted picture( \d+)? — Marrowlace$/, 30000)).id;
    // As in boot-chart-photo: the tree is read once the new chart's window holds still.
    await settled(made);
    assert.ok(
      await until(() => / · 40 × 30 blocks · \d+ colors · 1 squares checked by you/.test(texts()), 30000),
      `the notice:\n${texts()}`,
    );
    assert.match(texts(), /Brought in from Pasted picture\.(jpg|png) · /);
    await painted(made);
    screenshot(made, "chart-photo-paste-chart");
  } catch (error) {
    screenshot(id, "chart-photo-paste-failed");
    console.log(logLines(session).slice(-30).join("\n"), program.lines.slice(-30).join("\n"));
    throw error;
  }
});
