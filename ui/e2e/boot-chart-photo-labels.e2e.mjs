// Key labels in the real program. A photo-like copy of our own print (the
// 40 × 30 colour chart with its key, ui/e2e/chart-photo-labels-fixtures.ts)
// is brought in from the start screen's "Bring in a PDF chart" in the
// tests-only program build/e2e-models/marrowlace, whose ai/ folder holds
// the product's text detector and recogniser: on the key step every colour
// takes the name printed beside its key square (spaces aside, as the
// recogniser may drop one). The product program, started from a folder
// without its ai/ models (a hard link of build/marrowlace made in build/,
// on the program's own file system), fails each read quietly and keeps
// "Color 1" … "Color 6". Screenshots in
// build/screenshots/chart-photo-labels-*.png.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { linkSync, mkdtempSync, readFileSync, realpathSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join, resolve } from "node:path";
import { PROGRAM as PRODUCT, ROOT, WITH_STAND_INS } from "./support/program.mjs";
import {
  accessibleNodes,
  accessibleSession,
  answerFileDialog,
  logLines,
  painted,
  screenshot,
  until,
} from "./boot-support.mjs";
import { press, startOnHome, windowTexts } from "./boot-photo-flow.mjs";

const UI = resolve(import.meta.dirname, "..");

let scratch;
let bare;
let printed;
let session;
let program;
let id;

const withoutSpaces = (text) => text.replace(/\s/g, "");
/** The key step's name fields' texts, in the key's order. */
const names = () =>
  accessibleNodes(session)
    .filter((n) => n.role === "entry" && (n.name ?? "").startsWith("Name of color") && n.box?.[2] > 0)
    .map((n) => n.text ?? "");
const showsText = (text, ms = 60000) => until(() => windowTexts(session).includes(text), ms);

before(async () => {
  scratch = realpathSync(mkdtempSync(join(tmpdir(), "vq-boot-chart-photo-labels-")));
  execFileSync("npx", ["tsx", join(UI, "e2e/chart-photo-labels-fixtures.ts"), scratch], { cwd: UI, stdio: "inherit" });
  printed = JSON.parse(readFileSync(join(scratch, "labels.json"), "utf8"));
  session = await accessibleSession();
  ({ program, id } = await startOnHome(session, [1280, 900], WITH_STAND_INS));
});

after(async () => {
  await program?.stop();
  session?.close();
  for (const folder of [scratch, bare]) if (folder) rmSync(folder, { recursive: true, force: true });
});

/** The start screen's "Bring in a PDF chart" with the photo, on to the key step. */
async function toKeyStep(shot) {
  await press(session, id, "push button", (n) => n === "Bring in a PDF chart");
  await answerFileDialog("Choose a chart", join(scratch, "Blocks.jpg"), shot);
  assert.ok(await showsText("We found 40 × 30 squares", 120000), `the grid step:\n${windowTexts(session)}`);
  await press(session, id, "push button", (n) => n === "Next: Key");
  assert.ok(await showsText("Beta: check the key names against your photo."), "the Beta line shows");
}

test("a photographed print's key names its colours after the printed labels", async () => {
  try {
    await toKeyStep("chart-photo-labels-dialog");
    const expected = printed.map(withoutSpaces);
    const read = await until(() => names().map(withoutSpaces).join("|") === expected.join("|"), 90000);
    assert.ok(read, `the names ${JSON.stringify(names())} are the printed ${JSON.stringify(printed)}`);
    assert.ok(!windowTexts(session).includes("Stand-in"), "no row is tagged as a stand-in");
    await painted(id);
    screenshot(id, "chart-photo-labels-key");
  } catch (error) {
    screenshot(id, "chart-photo-labels-failed");
    console.log(
      logLines(session)
        .filter((l) => /chart|ocr|error|warn/i.test(l))
        .join("\n"),
      program.lines.slice(-40).join("\n"),
    );
    throw error;
  }
});

test("the product without its text-recognition models keeps the colours' own names", async () => {
  await program.stop();
  bare = mkdtempSync(join(ROOT, "build", "e2e-no-models-"));
  linkSync(PRODUCT, join(bare, "marrowlace"));
  ({ program, id } = await startOnHome(session, [1280, 900], join(bare, "marrowlace")));
  try {
    await toKeyStep("chart-photo-labels-dialog-product");
    // All six labels are sent and answered as nothing once the program has looked for its models.
    assert.ok(
      await until(() => logLines(session).some((l) => l.includes("chartPhoto.keyLabels sent=6 read=0")), 60000),
      logLines(session).slice(-20).join("\n"),
    );
    assert.deepEqual(names(), ["Color 1", "Color 2", "Color 3", "Color 4", "Color 5", "Color 6"]);
    await painted(id);
    screenshot(id, "chart-photo-labels-product");
  } catch (error) {
    screenshot(id, "chart-photo-labels-failed");
    console.log(program.lines.slice(-40).join("\n"));
    throw error;
  }
});
