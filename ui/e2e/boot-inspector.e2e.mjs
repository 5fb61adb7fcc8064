// The editor's tool rail and side panel in the real program: a tool picked
// from the rail shows its options, and changing an option changes what the
// tool does; the chart is resized from the chart settings' form and the
// rail's Undo takes it back; a burst of typing in the notes is one undo
// step. Buttons are found in the accessibility tree; the chart is read from
// window screenshots (saved in build/screenshots, at 960 x 640 and at a
// large window).
import { test, before } from "node:test";
import assert from "node:assert/strict";
import { x } from "./support/program.mjs";
import { accessibleNodes, accessibleSession, makeCharts, screenshot, until, windowTitled } from "./boot-support.mjs";
import { BANDS, bandAt, cellsShow, middle, settledChartBox } from "./boot-chart-cells.mjs";

const COLS = 40;
const ROWS = 30;

let charts;

before(() => {
  charts = makeCharts(`Rail:${COLS}x${ROWS}`);
});

const keys = (...names) => x("xdotool", ["key", "--delay", "80", ...names]);

/** Waits for the shown node that `match` picks, and answers it. */
async function shown(session, what, match) {
  const node = await until(() => accessibleNodes(session).find((n) => match(n) && n.box?.[2] > 0 && n.box?.[3] > 0), 15000);
  assert.ok(node, `${what} is shown; the side panel shows: ${JSON.stringify(accessibleNodes(session).filter((n) => n.box?.[0] > 600).map((n) => [n.role, n.name, n.text]))}`);
  return node;
}

const isButton = (n) => /button/.test(n.role);

function click(id, node) {
  const [left, top, width, height] = node.box;
  x("xdotool", ["mousemove", "--window", id, String(Math.round(left + width / 2)), String(Math.round(top + height / 2)), "sleep", "0.2", "click", "1"]);
}

/** Resizes the window and waits until the chart settles in its new place. */
async function windowOf(id, name, width, height) {
  x("xdotool", ["windowsize", "--sync", id, String(width), String(height)]);
  return settledChartBox(id, name, COLS, ROWS);
}

test("the rail picks a tool, its option changes the fill; the chart is resized from its settings and undone; notes typing is one step", async () => {
  const session = await accessibleSession();
  let program;
  try {
    program = session.launch([charts.Rail]);
    await program.waitFor(/page loaded: app:\/\/localhost\/index\.html/);
    const { id } = await windowTitled(/^Rail — Marrowlace$/);
    await program.waitFor(/\[shell\] chart painted/);
    let box = await windowOf(id, "boot-inspector-960x640", 960, 640);
    x("xdotool", ["windowfocus", "--sync", id]);

    // Fill from the rail, then "Everywhere": one click fills every cell of that colour, touching or not.
    click(id, await shown(session, "the rail's Fill", (n) => isButton(n) && n.name === "Fill"));
    await shown(session, "the fill options", (n) => n.role === "heading" && n.name === "Fill");
    click(id, await shown(session, "the Everywhere choice", (n) => n.name === "Everywhere"));
    keys("4");
    x("xdotool", ["mousemove", "--window", id, ...middle(box, 0, 0).map(String), "click", "1"]);
    const far = [20, 15];
    assert.equal(bandAt(...far), BANDS[0], "the far cell has the first band's colour without touching the corner");
    assert.deepEqual(await cellsShow(id, "boot-inspector-fill-everywhere", box, [[0, 0, BANDS[3]], [...far, BANDS[3]], [8, 0, bandAt(8, 0)]]), []);
    screenshot(id, "boot-inspector-fill-options-960x640");

    // Chart settings › Change size…: 30 wide, anchored at the bottom centre; the rail's Undo brings back 40.
    click(id, await shown(session, "the chart row", (n) => isButton(n) && n.name?.startsWith("Chart settings: ")));
    click(id, await shown(session, "Change size…", (n) => isButton(n) && n.name === "Change size…"));
    const width = await shown(session, "the Width field", (n) => n.role === "entry" && n.name?.startsWith("Width"));
    click(id, width);
    keys("ctrl+a");
    x("xdotool", ["type", "--delay", "60", "30"]);
    screenshot(id, "boot-inspector-resize-form-960x640");
    click(id, await shown(session, "Apply", (n) => isButton(n) && n.name === "Apply"));
    await shown(session, "the new size in the chart panel", (n) => n.text === "30 × 30 blocks" || n.name === "30 × 30 blocks");
    screenshot(id, "boot-inspector-resized-960x640");
    click(id, await shown(session, "the rail's Undo", (n) => isButton(n) && n.name === "Undo"));
    await shown(session, "the old size again", (n) => n.text === "40 × 30 blocks" || n.name === "40 × 30 blocks");

    // Notes: typed in one burst, one Undo clears them.
    click(id, await shown(session, "the Notes button", (n) => isButton(n) && n.name?.startsWith("Notes")));
    const field = await shown(session, "the notes field", (n) => n.role === "entry" && n.name?.startsWith("Notes"));
    click(id, field);
    x("xdotool", ["type", "--delay", "40", "Worsted yarn, 5 mm hook"]);
    await shown(session, "the typed notes", (n) => n.text === "Worsted yarn, 5 mm hook");
    box = await windowOf(id, "boot-inspector-notes-1400x880", 1400, 880);
    screenshot(id, "boot-inspector-notes-1400x880");
    click(id, await shown(session, "the rail's Undo", (n) => isButton(n) && n.name === "Undo"));
    const cleared = await until(() => !accessibleNodes(session).some((n) => n.text?.includes("Worsted")), 10000);
    assert.ok(cleared, "one Undo takes back the whole burst of typing");
    assert.deepEqual(await cellsShow(id, "boot-inspector-after-notes-undo", box, [[0, 0, BANDS[3]]]), [], "the fill before the notes stays");
  } finally {
    await program?.stop();
    session.close();
  }
});
