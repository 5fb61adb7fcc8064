// The editor's tool rail and side panel in the real program: a tool picked
// from the rail shows its options, and changing an option changes what the
// tool does; the chart is resized from the chart settings' form and the
// rail's Undo takes it back; a burst of typing in the notes is one undo
// step. Rows and columns are added on chosen sides from the Chart menu, the
// chart's units change its finished size, and a help link opens its article
// in the desktop's browser (a stand-in that writes down the address).
// Buttons are found in the accessibility tree; the chart is read from
// window screenshots (saved in build/screenshots, at 960 x 640 and at a
// large window).
import { test, before } from "node:test";
import assert from "node:assert/strict";
import { chmodSync, existsSync, readFileSync } from "node:fs";
import { join } from "node:path";
import { x } from "./support/program.mjs";
import {
  accessibleNodes,
  accessibleSession,
  configFolder,
  makeCharts,
  place,
  screenshot,
  until,
  windowTitled,
  clickNode as click,
  isButton,
} from "./boot-support.mjs";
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
  const node = await until(
    () => accessibleNodes(session).find((n) => match(n) && n.box?.[2] > 0 && n.box?.[3] > 0),
    15000,
  );
  assert.ok(
    node,
    `${what} is shown; the side panel shows: ${JSON.stringify(
      accessibleNodes(session)
        .filter((n) => n.box?.[0] > 600)
        .map((n) => [n.role, n.name, n.text]),
    )}`,
  );
  return node;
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
    assert.deepEqual(
      await cellsShow(id, "boot-inspector-fill-everywhere", box, [
        [0, 0, BANDS[3]],
        [...far, BANDS[3]],
        [8, 0, bandAt(8, 0)],
      ]),
      [],
    );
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
    await shown(
      session,
      "the new size in the chart panel",
      (n) => n.text === "30 × 30 blocks" || n.name === "30 × 30 blocks",
    );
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
    assert.deepEqual(
      await cellsShow(id, "boot-inspector-after-notes-undo", box, [[0, 0, BANDS[3]]]),
      [],
      "the fill before the notes stays",
    );
  } finally {
    await program?.stop();
    session.close();
  }
});

/** Makes a script the session's desktop opens web addresses with; answers the file it writes them to. */
function standInBrowser(session) {
  const opened = join(session.home, "opened-addresses.txt");
  const script = join(session.home, "bin", "stand-in-browser");
  place(join(session.home, "bin"), "stand-in-browser", `#!/bin/sh\necho "$1" >> '${opened}'\n`);
  chmodSync(script, 0o755);
  place(
    join(session.home, ".local/share/applications"),
    "stand-in-browser.desktop",
    `[Desktop Entry]\nType=Application\nName=Stand-in browser\nExec=${script} %u\nMimeType=x-scheme-handler/http;x-scheme-handler/https;\n`,
  );
  place(
    join(session.home, ".config"),
    "mimeapps.list",
    "[Default Applications]\nx-scheme-handler/http=stand-in-browser.desktop\nx-scheme-handler/https=stand-in-browser.desktop\n",
  );
  return () => (existsSync(opened) ? readFileSync(opened, "utf8").split("\n").filter(Boolean) : []);
}

const chartRow = (session) =>
  shown(session, "the chart row", (n) => isButton(n) && n.name?.startsWith("Chart settings: "));

test("rows and columns are added on chosen sides from the Chart menu; the units change the finished size; a help link opens its article", async () => {
  const session = await accessibleSession();
  let program;
  try {
    const opened = standInBrowser(session);
    program = session.launch([charts.Rail]);
    await program.waitFor(/page loaded: app:\/\/localhost\/index\.html/);
    const { id } = await windowTitled(/^Rail — Marrowlace$/);
    await program.waitFor(/\[shell\] chart painted/);
    await windowOf(id, "boot-inspector-add-960x640", 960, 640);
    x("xdotool", ["windowfocus", "--sync", id]);

    // The chart's units: centimetres turn its finished size from inches.
    assert.match((await chartRow(session)).name, / · about 10 × 7 in$/);
    click(id, await chartRow(session));
    click(id, await shown(session, "the Display tab", (n) => /tab/.test(n.role) && n.name === "Display"));
    click(id, await shown(session, "Centimeters and meters", (n) => n.name === "Centimeters and meters"));
    await shown(session, "the finished size in centimetres", (n) => (n.text ?? n.name) === "about 25 × 17 cm");
    screenshot(id, "boot-inspector-units-cm-960x640");

    // Chart › Add rows and columns…: its help link opens the article; 5 on top and 10 on the right are previewed, then added.
    keys("alt+c");
    click(
      id,
      await shown(
        session,
        "the Chart menu's Add rows and columns…",
        (n) => /menu item/.test(n.role) && n.name?.startsWith("Add rows and columns"),
      ),
    );
    click(id, await shown(session, "the dialog's help link", (n) => isButton(n) && n.name === "Help (online)"));
    const article = await until(() => opened().find((a) => a.endsWith("/help/add-rows-and-columns")), 15000);
    assert.ok(article, `the article opened; the browser was given ${JSON.stringify(opened())}`);
    click(id, await shown(session, "the Top field", (n) => n.role === "entry" && n.name?.startsWith("Top (blocks)")));
    keys("ctrl+a");
    x("xdotool", ["type", "--delay", "60", "5"]);
    click(
      id,
      await shown(session, "the Right field", (n) => n.role === "entry" && n.name?.startsWith("Right (blocks)")),
    );
    keys("ctrl+a");
    x("xdotool", ["type", "--delay", "60", "10"]);
    await shown(session, "the new size", (n) => (n.text ?? n.name) === "New size: 50 × 35 blocks");
    screenshot(id, "boot-inspector-add-preview-960x640");
    click(id, await shown(session, "Add", (n) => isButton(n) && n.name === "Add"));
    await shown(session, "the grown size in the chart panel", (n) => n.text === "50 × 35 blocks");
    await shown(session, "the grown finished size", (n) => n.text === "about 32 × 20 cm");
    screenshot(id, "boot-inspector-added-960x640");
    click(id, await shown(session, "the rail's Undo", (n) => isButton(n) && n.name === "Undo"));
    await shown(session, "the chart's old size", (n) => n.text === "40 × 30 blocks");
  } finally {
    await program?.stop();
    session.close();
  }
});

test("at twice the interface scale the side panel is a bottom sheet whose grabber pulls it up", async () => {
  const session = await accessibleSession();
  let program;
  try {
    place(configFolder(session), "settings.json", JSON.stringify({ appearance: { uiScale: 2 } }));
    program = session.launch([charts.Rail]);
    await program.waitFor(/\[shell\] chart painted/);
    const { id } = await windowTitled(/^Rail — Marrowlace$/);
    x("xdotool", ["windowsize", "--sync", id, "960", "720"]);
    x("xdotool", ["windowfocus", "--sync", id]);
    keys("alt+v");
    click(
      id,
      await shown(
        session,
        "the View menu's Side panel",
        (n) => /menu item/.test(n.role) && n.name?.startsWith("Side panel"),
      ),
    );
    const grabber = await shown(session, "the sheet's grabber", (n) => isButton(n) && n.name === "Resize side panel");
    screenshot(id, "boot-inspector-sheet-medium");
    click(id, grabber);
    const pulled = await until(() => {
      const now = accessibleNodes(session).find((n) => n.name === "Resize side panel");
      return now && now.box[1] < grabber.box[1] - 100 ? now : null;
    }, 10000);
    assert.ok(pulled, "the sheet is pulled up to its large height");
    screenshot(id, "boot-inspector-sheet-large");
  } finally {
    await program?.stop();
    session.close();
  }
});
