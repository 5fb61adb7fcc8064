// The drafted men's varsity jacket's back written as a crochet garment
// pattern in the real program: the instruction panel lists Row 1 worked into
// the foundation chain over 82 stitches and the underarm landmark in inches;
// "Copy all" copies the whole pattern with the foundation chain and the
// plain rows folded into range lines; reading aloud says the first row's
// single crochet in full (heard in a private sound server's sink, where
// PocketSphinx hears it); UK terms write "dc"; the print dialog's written
// pages of the back hold the pattern. Screenshots (build/screenshots): the
// panel in US and UK terms, the print preview's written page.
import { after, before, test } from "node:test";
import assert from "node:assert/strict";
import { existsSync, mkdtempSync, realpathSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { x } from "./support/program.mjs";
import { recognised, startSoundServer } from "./support/sound-server.mjs";
import {
  accessibleNodes,
  accessibleSession,
  answerFileDialog,
  chartWindow,
  clickNode,
  fromViewMenu,
  keys,
  painted,
  pause,
  run,
  screenshot,
  settled,
  shown,
  until,
} from "./boot-support.mjs";
import { button, speechIn, titled } from "./boot-read-aloud-flow.mjs";
import { garmentFixtures, instructionRows, pieceShown } from "./support/garment-charts.mjs";

let garmentFile;
let sound;

before(async () => {
  ({ file: garmentFile } = garmentFixtures("vq-garment-jacket-rows-", "Jacket"));
  sound = await startSoundServer();
});
after(() => sound?.close());

const ROW_1 = "Row 1 (RS): Sc in 2nd ch from hook and in each ch across. (82 sts)";
const UNDERARM =
  "Row 50 (WS): Ch 1, sc in each st across. (84 sts) The piece reaches the underarm, about 12.5 in from the start, ending on a WS row.";
const names = (rows) => rows.map((row) => row.name ?? "");

/** Selects the underarm row (row 50) from the first, so the list and the chart show it; answers the list's row. */
async function selectUnderarm(session, id, rows) {
  clickNode(id, rows[0]);
  keys(...Array(49).fill("Down"));
  return until(
    () => accessibleNodes(session).find((n) => n.name?.startsWith("Row 50 (WS)") && n.box?.[3] > 0 && n.box[1] > 0),
    10000,
  );
}

/** What the system clipboard holds as text, once it holds `expected`; else what it holds. */
async function clipboardText(expected) {
  const read = () => {
    try {
      return x("xclip", ["-o", "-selection", "clipboard"]);
    } catch {
      return "";
    }
  };
  return (await until(() => (read().includes(expected) ? read() : null), 10000)) ?? read();
}

/** What PocketSphinx may hear in a read row: any run of the words a row of this pattern says. */
const ROW_WORDS =
  "( row | one | right | left | side | to | single | double | crochet | in | second | chain | from | hook | and | each | across | eighty | two | stitches )+";

test("the back's rows read as a garment pattern, in US and UK terms, copied, read aloud and printed", async () => {
  const session = await accessibleSession();
  Object.assign(session.env, sound.env);
  const folder = realpathSync(mkdtempSync(join(tmpdir(), "vq-garment-jacket-rows-pdf-")));
  const target = join(folder, "Back pattern.pdf");
  let program;
  try {
    program = session.launch([garmentFile]);
    const id = await chartWindow(program, "Jacket", [1280, 800]);
    await pieceShown(session, "Back · 1 of 10");
    await fromViewMenu(session, id, "Instructions");
    const us = await instructionRows(session, 96);
    assert.ok(us, "the panel writes the back's rows 1 to 96");
    assert.equal(us[0].name, ROW_1, "Row 1 works 82 stitches into the foundation chain");
    assert.ok(names(us).includes(UNDERARM), `the underarm is named in inches: ${names(us)[49]}`);
    assert.ok(
      names(us).some((row) => /^Row 94 \(WS\): With WS facing, join Band 1 with a sl st in the 25th st/.test(row)),
      "the right shoulder joins counted from the neck",
    );
    // Read aloud: Row 1 is said in full words.
    const recording = await sound.record();
    clickNode(id, await button(session, "Read aloud"));
    assert.ok(await titled(session, "Reading row 1"), "the bar reads row 1");
    const heard = recognised((await speechIn(recording, "row 1"), recording.file), [ROW_WORDS]);
    assert.match(heard, /single crochet/, `the first row is said in single crochet: ${heard}`);
    keys("Escape");
    await until(() => !accessibleNodes(session).some((n) => /^(Reading|Paused on) row/.test(n.name ?? "")), 10000);

    assert.ok(await selectUnderarm(session, id, us), "the underarm row is shown in the list");
    await painted(id);
    screenshot(id, "boot-garment-jacket-rows-us");

    // Copy all: the whole pattern, its plain rows folded into range lines.
    clickNode(id, await shown(session, "More instruction options", (n) => n.name === "More instruction options"));
    clickNode(id, await shown(session, "Copy all", (n) => /button/.test(n.role) && n.name === "Copy all"));
    const copied = await clipboardText("Foundation: ch 83.");
    for (const line of [
      "Worked in rows of single crochet (sc), in US crochet terms.",
      "Main piece - Rows 1-93 (82 to 64 sts)",
      "Foundation: ch 83.",
      ROW_1,
      "Rows 2-26: Ch 1, sc in each st across, turn.",
      UNDERARM,
      "Right shoulder - Rows 94-96 (20 to 5 sts)",
    ])
      assert.ok(copied.includes(line), `the copied pattern holds "${line}":\n${copied}`);
    clickNode(id, await shown(session, "More instruction options", (n) => n.name === "More instruction options"));

    // UK terms: the same rows in double crochet.
    clickNode(id, await shown(session, "Change", (n) => /button/.test(n.role) && n.name === "Change"));
    clickNode(
      id,
      await shown(session, "Crochet terms", (n) => n.role === "combo box" && n.name?.startsWith("Crochet terms")),
    );
    await pause(700);
    keys("End", "Return");
    const uk = await until(async () => {
      const rows = await instructionRows(session, 96);
      return rows?.[0]?.name?.startsWith("Row 1 (RS): Dc in 2nd ch") ? rows : null;
    }, 20000);
    assert.ok(uk, "the rows are written in UK terms");
    assert.ok(
      names(uk).every((row) => !/\bsc\b/.test(row)) && names(uk).some((row) => /\bdc in each st across\b/.test(row)),
      `every row says dc, none sc: ${names(uk).slice(0, 3)}`,
    );
    clickNode(id, await shown(session, "Change", (n) => /button/.test(n.role) && n.name === "Change"));
    assert.ok(await selectUnderarm(session, id, uk), "the underarm row is shown in the list");
    await painted(id);
    screenshot(id, "boot-garment-jacket-rows-uk");

    // Print: the written pages hold the back's pattern.
    x("xdotool", ["windowfocus", "--sync", id]);
    const asked = program.lines.length;
    keys("ctrl+p");
    await program.waitFor(/\[print\] written rows included \d+ ms/, asked);
    const tile = (name) => accessibleNodes(session).find((n) => n.role === "radio button" && n.name?.startsWith(name));
    const written = await until(() => tile("Written"), 20000);
    assert.ok(written, "the print dialog offers the written pages");
    clickNode(id, written);
    const writtenPage = () =>
      accessibleNodes(session).find((n) => /^Page \d+ of \d+: Written rows$/.test(n.name ?? "") && n.box?.[2] > 0);
    for (let step = 0; step < 6 && !(await until(writtenPage, 2000)); step++) {
      const next = accessibleNodes(session).find((n) => n.role === "push button" && n.name === "Next page");
      if (next) clickNode(id, next);
    }
    assert.ok(
      await until(writtenPage, 10000),
      `the preview shows a page of written rows: ${JSON.stringify(
        accessibleNodes(session)
          .filter((n) => /page/i.test(n.name ?? ""))
          .map((n) => [n.role, n.name]),
      )}`,
    );
    await settled(id);
    screenshot(id, "boot-garment-jacket-rows-print");
    clickNode(id, await shown(session, "Save PDF", (n) => /button/.test(n.role) && n.name === "Save PDF…"));
    await answerFileDialog("Save PDF", target, "boot-garment-jacket-rows-save");
    assert.ok(await until(() => existsSync(target), 30000), "the PDF is written");
    const text = run("pdftotext", ["-layout", target, "-"]).replace(/[ \t]+/g, " ");
    writeFileSync(join(folder, "Back pattern.txt"), text);
    for (const words of [
      "Foundation: ch 83.",
      "Dc in 2nd ch from hook and in each ch across.",
      "Rows 2-26: Ch 1, dc in each st across, turn.",
    ])
      assert.ok(text.includes(words), `the printed pattern holds "${words}" (${join(folder, "Back pattern.txt")})`);
  } finally {
    await program?.stop();
    session.close();
  }
});
