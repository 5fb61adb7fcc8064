// The finished garment in the real program. The men's varsity jacket of size
// M as one garment file (garment-jacket-fixtures.ts): "See finished garment"
// in the piece bar opens the dock "Finished garment" beside the chart, on the
// front in a window narrower than 1280 pixels, then on both views; a click on
// the sleeve on the picture's left makes the sleeve the tab's piece; the back's
// stitches marked no stitch change the picture; "Enlarge" opens the dialog.
// Then the same jacket saved as separate piece files in the charts folder
// (garment-combine-fixtures.ts), every piece open but the collar: the dock
// finds the collar in the folder and says every piece is in; the damaged
// garment beside them shows its missing pieces as outlines with the warning.
// Screenshots (build/screenshots): the dock on the front and on both views,
// the dialog, the separate files and the missing pieces.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { mkdirSync, readFileSync, rmSync } from "node:fs";
import { dirname, join } from "node:path";
import { x } from "./support/program.mjs";
import {
  accessibleNodes,
  accessibleSession,
  chartWindow,
  clickNode,
  configFolder,
  isButton,
  keys,
  place,
  runTsx,
  screenshot,
  shown,
  until,
  windowTitled,
} from "./boot-support.mjs";
import { boxSamples, garmentFixtures, pieceShown, withGarmentWindow } from "./support/garment-charts.mjs";

const PICTURE = "Your pieces put together as the finished garment, flat";
const textOf = (n) => `${n.name ?? ""} ${n.text ?? ""}`;
const button = (name) => (n) => isButton(n) && n.name === name;
const radio = (name) => (n) => /radio/.test(n.role) && n.name === name;
const picture = (session) => shown(session, "the finished garment's picture", (n) => n.name === PICTURE);

/** Puts away the toasts near the window's bottom (the damaged file's), which would cover the dock's notes. */
async function closeToasts(session, id) {
  const low = (n) => button("Close")(n) && n.box?.[1] > 300;
  for (const toast of accessibleNodes(session).filter(low)) clickNode(id, toast);
  assert.ok(await until(() => !accessibleNodes(session).some(low), 10000), "the toasts are put away");
}

/** The dock, opened from the piece bar's toggle, once its picture is drawn. */
async function openDock(session, id) {
  clickNode(id, await shown(session, "See finished garment", button("See finished garment")));
  await shown(session, "the dock", (n) => /dialog/.test(n.role) && n.name === "Finished garment");
  return picture(session);
}

let fixture;
before(() => {
  fixture = garmentFixtures("vq-garment-finished-", "Jacket");
});
after(() => fixture && rmSync(dirname(fixture.file), { recursive: true, force: true }));

test("the dock shows the jacket finished, picks a piece, follows an edit and enlarges", async () => {
  await withGarmentWindow(fixture.file, "Jacket", async (session, id) => {
    await pieceShown(session, "Back · 1 of 10");
    let box = (await openDock(session, id)).box;
    await shown(session, "Front chosen", (n) => radio("Front")(n) && n.checked);
    await shown(session, "the picking hint", (n) => textOf(n).includes("Click a piece to open it."));
    screenshot(id, "boot-garment-finished-front");

    // The sleeve on the picture's left (the device pixel ratio is 1 here).
    const at = JSON.parse(
      runTsx("the sleeve's point", ["e2e/garment-finished-points.ts", fixture.file, box[2], box[3], "front", "sleeve"]),
    );
    x("xdotool", [
      "mousemove",
      "--window",
      id,
      String(box[0] + at.x),
      String(box[1] + at.y),
      "sleep",
      "0.2",
      "click",
      "1",
    ]);
    await pieceShown(session, "Sleeve · 4 of 10");
    await shown(session, "the sleeve named open", (n) => textOf(n).includes("Sleeve is open."));

    // Back to the back, on both views: marking some of it no stitch changes the picture.
    clickNode(id, await shown(session, "the Back piece button", button("Back")));
    await pieceShown(session, "Back · 1 of 10");
    clickNode(id, await shown(session, "Both", radio("Both")));
    box = (await picture(session)).box;
    await until(() => accessibleNodes(session).some((n) => radio("Both")(n) && n.checked), 10000);
    screenshot(id, "boot-garment-finished-both");
    const before = boxSamples(id, box, "boot-garment-finished-before-edit");
    clickNode(
      id,
      await shown(session, "the No stitch tool", (n) => n.role === "toggle button" && n.name === "No stitch"),
    );
    const middle = Math.round(box[0] / 2);
    x("xdotool", ["mousemove", "--window", id, String(middle - 40), "340", "mousedown", "1"]);
    x("xdotool", ["mousemove", "--window", id, String(middle + 40), "420", "mouseup", "1"]);
    await shown(session, "the changed back", button("Back, changed since you last saved"));
    assert.ok(
      await until(() => boxSamples(id, box, "boot-garment-finished-edited") !== before, 10000),
      "the edited back shows in the picture",
    );

    clickNode(id, await shown(session, "Enlarge", button("Enlarge")));
    await shown(session, "the dialog's roomy note", (n) =>
      textOf(n).includes("Change a stitch in a piece and it changes here."),
    );
    await shown(session, "the dialog's Close", button("Close"));
    screenshot(id, "boot-garment-finished-dialog");
  });
});

test("separate piece files: the closed piece is found in the charts folder; a damaged garment's pieces show as outlines", async () => {
  const session = await accessibleSession();
  let program;
  try {
    const folder = join(session.home, "Documents/Marrowlace");
    mkdirSync(folder, { recursive: true });
    runTsx("separate piece files", ["e2e/garment-combine-fixtures.ts", folder]);
    // The back's piece hint is put away beforehand, as its "Got it" does: it sits over the chart.
    place(configFolder(session), "settings.json", JSON.stringify({ dismissedHints: ["patternMaker:addHint"] }));
    const pieces = JSON.parse(readFileSync(join(folder, "pieces.json"), "utf8"));
    const open = pieces.filter((p) => p.name !== "Collar").map((p) => join(folder, p.file));
    program = session.launch([join(folder, "Damaged jacket.marrowlace"), ...open]);
    const id = await chartWindow(program, "(?:Varsity jacket · M · .+|Damaged jacket)");

    // The set's open pieces in the piece bar: the back's tab, whose neighbour before it is the damaged garment.
    clickNode(id, await shown(session, "the set's Back in the piece bar", button("Back")));
    await windowTitled(/^Varsity jacket · M · Back — Marrowlace$/);
    await openDock(session, id);
    await shown(session, "every piece in", (n) =>
      /All \d+ pieces are in, as they are now \(10 charts\)\./.test(textOf(n)),
    );
    assert.ok(!accessibleNodes(session).some((n) => textOf(n).includes("saved file")), "no piece is missing");
    await closeToasts(session, id);
    screenshot(id, "boot-garment-finished-separate");

    keys("ctrl+shift+Tab");
    await windowTitled(/^Damaged jacket — Marrowlace$/);
    await shown(session, "the missing pieces' warning", (n) =>
      /9 pieces aren't open and their saved files weren't found: .*Sleeve.* They show as outlines\./.test(textOf(n)),
    );
    await shown(session, "the warning's hint", (n) => textOf(n).includes("Open or save the piece to see it here."));
    screenshot(id, "boot-garment-finished-missing");
  } finally {
    await program?.stop();
    session.close();
  }
});
