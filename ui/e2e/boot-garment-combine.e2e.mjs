// Combining a garment saved the older way, one chart file per piece, in the
// real program. The men's varsity jacket of size M is written as ten files
// "Varsity jacket · M · Back" … into the charts folder
// (garment-combine-fixtures.ts) and two of them are opened: the back shows
// the banner "This is one piece of a garment saved as separate files.", the
// piece bar with both open pieces of its set and the hint "Add text, letters
// or clip art"; "Got it" puts the hint away. The banner's Combine makes one
// new garment tab of the ten pieces and tells of it in a toast, leaving the
// ten files' bytes and times as they were. The garment's piece bar goes
// through the pieces with the arrow, End and Home keys and marks the back
// changed once some of it is marked no stitch. With a copy of the back added to the folder,
// File > Combine garment pieces… lists the jacket with its ten pieces and
// "1 older copy left out". After a restart the hint stays away. On a garment
// file whose sleeve cannot be read, the piece bar names it "(can't be read)"
// and choosing it tells so in a toast. Screenshots (build/screenshots): the
// banner with the hint, the garment's piece bar, the dialog, the restart and
// the unreadable piece.
import { test } from "node:test";
import assert from "node:assert/strict";
import { copyFileSync, mkdirSync, readdirSync, readFileSync, statSync, utimesSync } from "node:fs";
import { join } from "node:path";
import { x } from "./support/program.mjs";
import {
  accessibleNodes,
  accessibleSession,
  chartWindow,
  clickNode,
  configFolder,
  fromMenu,
  keys,
  runTsx,
  screenshot,
  shown,
  until,
} from "./boot-support.mjs";
import { pieceShown } from "./support/garment-charts.mjs";

const BANNER = "This is one piece of a garment saved as separate files.";
const HINT = "Add text, letters or clip art";
const TITLE = "Varsity jacket · M";

const textOf = (n) => `${n.name ?? ""} ${n.text ?? ""}`;
const button = (name) => (n) => /button/.test(n.role) && n.name === name;

/** Every file of the folder with its bytes and modification time. */
const onDisk = (folder) =>
  Object.fromEntries(
    readdirSync(folder).map((name) => {
      const path = join(folder, name);
      return [name, { bytes: readFileSync(path).toString("base64"), mtimeMs: statSync(path).mtimeMs }];
    }),
  );

/** The separate piece files written into the session's charts folder: the folder and the pieces in draft order. */
function separateJacket(session) {
  const folder = join(session.home, "Documents/Marrowlace");
  mkdirSync(folder, { recursive: true });
  runTsx("separate piece files", ["e2e/garment-combine-fixtures.ts", folder]);
  const pieces = JSON.parse(readFileSync(join(folder, "pieces.json"), "utf8"));
  return { folder, pieces: pieces.map((p) => ({ ...p, path: join(folder, p.file) })) };
}

/** Waits until nothing on screen passes `test`. */
const gone = (session, test) => until(() => !accessibleNodes(session).some((n) => test(n) && n.box?.[2] > 0), 10000);

test("a garment saved as separate piece files becomes one garment tab, its files untouched", async () => {
  const session = await accessibleSession();
  let program;
  try {
    const { folder, pieces } = separateJacket(session);
    const [back, , , sleeve] = pieces;
    const before = onDisk(folder);
    program = session.launch([sleeve.path, back.path]);
    const id = await chartWindow(program, `${TITLE} · Back`);

    // The back piece: the banner, its set's two open pieces, the hint.
    await shown(session, "the banner", (n) => textOf(n).includes(BANNER));
    await shown(session, "the set's Sleeve in the piece bar", button("Sleeve"));
    const hint = await shown(session, "the piece hint", (n) => /dialog/.test(n.role) && n.name === HINT);
    assert.ok(hint);
    screenshot(id, "boot-garment-combine-banner");
    clickNode(id, await shown(session, "Got it", button("Got it")));
    assert.ok(await gone(session, (n) => n.name === HINT), "Got it puts the hint away");
    const settingsFile = join(configFolder(session), "settings.json");
    assert.ok(
      await until(() => {
        try {
          return readFileSync(settingsFile, "utf8").includes("patternMaker:addHint");
        } catch {
          return false;
        }
      }),
      "the dismissed hint is saved",
    );

    // Combine: one new garment tab of ten pieces on its back, told of in a toast.
    clickNode(id, await shown(session, "the banner's Combine", button("Combine")));
    await pieceShown(session, "Back · 1 of 10");
    await shown(session, "the toast", (n) =>
      textOf(n).includes(`${TITLE} is now one file with 10 pieces. Save it when you're ready.`),
    );
    await shown(session, "the garment's piece bar", (n) => n.name === "Pieces of this garment");
    screenshot(id, "boot-garment-combine-bar");
    assert.deepEqual(onDisk(folder), before, "the separate files keep their bytes and times");

    // The piece bar's keys: Right, End, Right wraps to the first, Home.
    clickNode(id, await shown(session, "the Back piece button", button("Back")));
    keys("Right");
    await pieceShown(session, `${pieces[1].name} · 2 of 10`);
    keys("End");
    await pieceShown(session, `${pieces[9].name} · 10 of 10`);
    keys("Right");
    await pieceShown(session, "Back · 1 of 10");
    keys("End", "Home");
    await pieceShown(session, "Back · 1 of 10");

    // Marking some of the back no stitch (its one colour is the background's) marks it changed in the bar.
    clickNode(
      id,
      await shown(session, "the No stitch tool", (n) => n.role === "toggle button" && n.name === "No stitch"),
    );
    x("xdotool", ["mousemove", "--window", id, "440", "340", "sleep", "0.2", "click", "1"]);
    x("xdotool", [
      "mousemove",
      "--window",
      id,
      "400",
      "300",
      "mousedown",
      "1",
      "mousemove",
      "--window",
      id,
      "480",
      "380",
      "mouseup",
      "1",
    ]);
    await shown(session, "the changed back", button("Back, changed since you last saved"));

    // A copy of the back in the folder is an older copy the dialog counts.
    const copy = join(folder, `${TITLE} · Back copy.marrowlace`);
    copyFileSync(back.path, copy);
    utimesSync(copy, new Date("2024-01-01T00:00:00Z"), new Date("2024-01-01T00:00:00Z"));
    x("xdotool", ["windowfocus", "--sync", id]);
    await fromMenu(session, id, "alt+f", "Combine garment pieces");
    await shown(session, "the combine dialog", (n) => /dialog/.test(n.role) && n.name === "Combine garment pieces");
    // One row: the title, its ten pieces and date, the older copy left out, the piece names.
    const row = await shown(
      session,
      "the jacket's row",
      (n) =>
        /list item/.test(n.role) &&
        /^Varsity jacket · M 10 pieces · .+ · 1 older copy left out Back, /.test(n.name ?? ""),
    );
    assert.ok(row.name.endsWith("Pocket welt, Pocket pouch"), row.name);
    await shown(session, "its Combine", button(`Combine: ${TITLE}`));
    screenshot(id, "boot-garment-combine-dialog");
    clickNode(id, await shown(session, "Close", button("Close")));
    await gone(session, (n) => /dialog/.test(n.role) && n.name === "Combine garment pieces");

    // After a restart the hint stays away; the banner is offered again.
    await program.stop();
    program = session.launch([back.path]);
    const again = await chartWindow(program, `${TITLE} · Back`);
    await shown(session, "the banner again", (n) => textOf(n).includes(BANNER));
    assert.ok(!accessibleNodes(session).some((n) => n.name === HINT), "the hint stays away after a restart");
    screenshot(again, "boot-garment-combine-restart");
  } finally {
    await program?.stop();
    session.close();
  }
});

test("a garment piece that cannot be read is named so in the piece bar and told of when chosen", async () => {
  const session = await accessibleSession();
  let program;
  try {
    const { folder } = separateJacket(session);
    program = session.launch([join(folder, "Damaged jacket.marrowlace")]);
    const id = await chartWindow(program, "Damaged jacket");
    const unreadable = await shown(session, "the unreadable sleeve", button("Sleeve (can't be read)"));
    clickNode(id, unreadable);
    await shown(session, "the toast", (n) =>
      textOf(n).includes(
        "Sleeve couldn't be read from this file. The other pieces are fine, and the file still keeps Sleeve exactly as it was.",
      ),
    );
    await pieceShown(session, "Back · 1 of 2");
    screenshot(id, "boot-garment-combine-unreadable");
  } finally {
    await program?.stop();
    session.close();
  }
});
