// The right-click menu customisation dialog in the real program: the
// settings dialog's Editing section opens it over a chart; on the Floating piece tab the
// last row is dragged by its handle above the first, a row is moved up by
// its handle's Up key, Cut is ticked onto the end, and Done stores the list
// in the settings file. Controls are found in the accessibility tree and
// driven with the pointer and keys; screenshots in build/screenshots.
import { test, before } from "node:test";
import assert from "node:assert/strict";
import { readFileSync } from "node:fs";
import { join } from "node:path";
import { x } from "./support/program.mjs";
import {
  accessibleNodes,
  accessibleSession,
  clickNode as click,
  configFolder,
  keys,
  makeCharts,
  painted,
  pause,
  screenshot,
  until,
  windowTitled,
} from "./boot-support.mjs";

const PIECE_MENU = ["cancel", "place", "rotateRight", "copy", "flipH", "cut"];
let charts;

before(() => {
  charts = makeCharts("Roses:40x30");
});

const centre = ({ box: [left, top, width, height] }) => [Math.round(left + width / 2), Math.round(top + height / 2)];

async function nodeWhen(session, role, name) {
  const node = await until(
    () => accessibleNodes(session).find((n) => role.test(n.role) && name.test(n.name ?? "") && n.box?.[2] > 0),
    20000,
  );
  assert.ok(node, `a ${role} named ${name}`);
  return node;
}

/** The rows of "Your menu", top to bottom, by their handles' names. */
const rows = (session) =>
  accessibleNodes(session)
    .filter((n) => /^Drag to reorder /.test(n.name ?? ""))
    .map((n) => n.name.slice("Drag to reorder ".length));

async function rowsWhen(session, expected) {
  const seen = await until(() => {
    const now = rows(session);
    return JSON.stringify(now) === JSON.stringify(expected) ? now : null;
  });
  assert.deepEqual(seen ?? rows(session), expected);
}

const storedPieceMenu = (session) => {
  try {
    return JSON.parse(readFileSync(join(configFolder(session), "settings.json"), "utf8")).pieceMenu;
  } catch {
    return undefined;
  }
};

test("the right-click menu is customised by dragging, keys and ticks, and stored on Done", async () => {
  const session = await accessibleSession();
  try {
    const program = session.launch([charts.Roses]);
    await program.waitFor(/\[shell\] chart painted/);
    const { id } = await windowTitled(/^Roses — Marrowlace$/);
    x("xdotool", ["windowsize", "--sync", id, "1200", "800"]);
    x("xdotool", ["windowfocus", "--sync", id]);

    // File > Settings…, the Editing section, Customize….
    keys("alt+f", "g");
    click(id, await nodeWhen(session, /tab/, /^Editing$/));
    click(id, await nodeWhen(session, /push button/, /^Customize…$/));
    await nodeWhen(session, /dialog/, /^Customize the right-click menu$/);
    await rowsWhen(session, [
      "Copy",
      "Paste",
      "Erase",
      "Change color",
      "Close lines…",
      "Add Row Above This",
      "Add Row Below This",
      "Add Column Left of This",
      "Add Column Right of This",
    ]);
    screenshot(id, "menu-customize-selection");

    click(id, await nodeWhen(session, /page tab/, /^Floating piece$/));
    await rowsWhen(session, ["Place it", "Rotate right", "Flip left–right", "Copy", "Cancel"]);

    // Drag the last row by its handle above the first; the handle keeps the pointer while it moves.
    const [fromX, fromY] = centre(await nodeWhen(session, /push button/, /^Drag to reorder Cancel$/));
    const first = await nodeWhen(session, /push button/, /^Drag to reorder Place it$/);
    x("xdotool", ["mousemove", "--window", id, String(fromX), String(fromY), "mousedown", "1"]);
    for (let y = fromY - 10; y > first.box[1] - 6; y -= 10) {
      x("xdotool", ["mousemove", "--window", id, String(fromX + 40), String(y)]);
      await pause(40);
    }
    x("xdotool", ["mousemove", "--window", id, String(fromX + 40), String(first.box[1] - 6), "mouseup", "1"]);
    await rowsWhen(session, ["Cancel", "Place it", "Rotate right", "Flip left–right", "Copy"]);

    // The handle's Up key moves its row by one.
    click(id, await nodeWhen(session, /push button/, /^Drag to reorder Copy$/));
    keys("Up");
    await rowsWhen(session, ["Cancel", "Place it", "Rotate right", "Copy", "Flip left–right"]);

    click(id, await nodeWhen(session, /check box/, /^Cut/));
    await rowsWhen(session, ["Cancel", "Place it", "Rotate right", "Copy", "Flip left–right", "Cut"]);
    await painted(id);
    screenshot(id, "menu-customize-piece");
    assert.notDeepEqual(storedPieceMenu(session), PIECE_MENU, "nothing is stored before Done");

    click(id, await nodeWhen(session, /push button/, /^Done$/));
    await until(
      () => !accessibleNodes(session).some((n) => /dialog/.test(n.role) && n.name === "Customize the right-click menu"),
    );
    screenshot(id, "menu-customize-back-in-settings");
    const stored = await until(
      () => JSON.stringify(storedPieceMenu(session)) === JSON.stringify(PIECE_MENU) && storedPieceMenu(session),
    );
    assert.deepEqual(stored, PIECE_MENU);
    await program.stop();
  } finally {
    session.close();
  }
});
