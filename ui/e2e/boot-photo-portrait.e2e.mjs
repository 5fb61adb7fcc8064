// Portrait Studio in the real program. The tests-only program
// build/e2e-models/marrowlace has the face and subject stand-ins beside it:
// a bright square on a dark ground is one face, and every pixel darker than
// middle grey is subject. The made picture is a bright square on a dark
// ground dotted with small patches of colour, so the square is read as the
// face, the ground as the subject, and tidying has stray patches to change.
// Start > Portrait leads through Photo, Prepare (Soften, Detail 30), Chart,
// Colors and Preview (Show changed stitches) to Make chart; File > Portrait
// Studio… opens the same screen. Screenshots in
// build/screenshots/photo-portrait-*.png.
import { test } from "node:test";
import assert from "node:assert/strict";
import { mkdtempSync, realpathSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { WITH_STAND_INS, x } from "./support/program.mjs";
import {
  accessibleNodes,
  accessibleSession,
  clickNode,
  logLines,
  painted,
  screenshot,
  settled,
  until,
  windowTitled,
} from "./boot-support.mjs";
import {
  answerOpenDialog,
  nodeNamed,
  press,
  saveAs,
  savedWhen,
  startOnHome,
  typeInField,
  windowTexts as texts,
} from "./boot-photo-flow.mjs";

const SIDE = 300;
const SQUARE = { left: 112, top: 75, right: 187, bottom: 150 };
/** Small patches of colour on the dark ground, all darker than middle grey. */
const PATCHES = [
  [20, 30, "rgb(110,20,20)"],
  [60, 220, "rgb(20,90,30)"],
  [240, 40, "rgb(30,30,120)"],
  [250, 250, "rgb(110,20,20)"],
  [30, 150, "rgb(20,90,30)"],
  [220, 180, "rgb(30,30,120)"],
];

/** Face.png in `folder`: the bright square on the dotted dark ground. */
function facePicture(folder) {
  const file = join(folder, "Face.png");
  const patches = PATCHES.flatMap(([px, py, colour]) => [
    "-fill",
    colour,
    "-draw",
    `rectangle ${px},${py} ${px + 5},${py + 5}`,
  ]);
  x("convert", [
    "-size",
    `${SIDE}x${SIDE}`,
    "xc:rgb(16,12,10)",
    ...patches,
    "-fill",
    "rgb(250,228,205)",
    "-draw",
    `rectangle ${SQUARE.left},${SQUARE.top} ${SQUARE.right - 1},${SQUARE.bottom - 1}`,
    file,
  ]);
  return file;
}

const PORTRAIT_WINDOW = /Portrait Studio — Marrowlace$/;

/** The program on its start screen with the face picture made; `steps` run there. */
async function onStart(shot, steps) {
  const folder = realpathSync(mkdtempSync(join(tmpdir(), "vq-boot-photo-portrait-")));
  const session = await accessibleSession();
  let program;
  let id;
  try {
    ({ program, id } = await startOnHome(session, [1200, 900], WITH_STAND_INS));
    await steps({ session, id, folder, picture: facePicture(folder) });
  } catch (error) {
    if (id) screenshot(id, `${shot}-failed`);
    console.log(
      logLines(session)
        .filter((l) => l.includes("photo") || l.includes("portrait"))
        .join("\n"),
    );
    throw error;
  } finally {
    await program?.stop();
    session.close();
  }
}

/** The picture answered in the picker; answers the portrait screen's window once the picture is open. */
async function portraitOpened(session, picture) {
  await answerOpenDialog(picture);
  const { id } = await windowTitled(PORTRAIT_WINDOW);
  assert.ok(await until(() => logLines(session).some((l) => l.includes("photo.opened")), 30000), "the photo is opened");
  await nodeNamed(session, "heading", (n) => n === "Portrait Studio", 30000);
  await settled(id);
  return id;
}

test("Start > Portrait: Soften and Detail 30 on Prepare, changed stitches on Preview, an 80-column graphghan made", () =>
  onStart("photo-portrait", async ({ session, id: start, folder, picture }) => {
    await press(session, start, "push button", (n) => n === "Portrait");
    const id = await portraitOpened(session, picture);
    await nodeNamed(session, "image", (n) => /^80 × \d+$/.test(n), 30000);
    await painted(id);
    screenshot(id, "photo-portrait-photo");

    await press(session, id, "push button", (n) => n === "Next: Prepare");
    await press(session, id, "toggle button", (n) => n === "Soften");
    assert.ok(
      await until(() => texts(session).includes("The background is softened; the subject stays clear."), 30000),
      "Soften says the subject stays clear",
    );
    await painted(id);
    screenshot(id, "photo-portrait-soften");

    await press(session, id, "radio button", (n) => n === "Shapes");
    await typeInField(session, id, "Detail", "30");
    await nodeNamed(session, "image", (n) => n === "Before · direct conversion", 30000);
    await settled(id);
    screenshot(id, "photo-portrait-shapes");

    await press(session, id, "radio button", (n) => n === "Details");
    assert.ok(
      await until(() => texts(session).includes("Keeping details on 1 face."), 30000),
      `the face is found: ${texts(session)}`,
    );
    await painted(id);
    screenshot(id, "photo-portrait-details");

    await press(session, id, "push button", (n) => n === "Next: Chart");
    await press(session, id, "push button", (n) => n === "Next: Colors");
    await settled(id);
    screenshot(id, "photo-portrait-colors");
    await press(session, id, "push button", (n) => n === "Next: Preview");
    await press(session, id, "check box", (n) => n === "Show changed stitches");
    const counted = await until(() => /(\d+) changed stitches\./.exec(texts(session)), 30000);
    assert.ok(counted, `the changed stitches are counted: ${texts(session)}`);
    assert.ok(Number(counted[1]) > 0, `tidying changed some stitches: ${counted[0]}`);
    await settled(id);
    screenshot(id, "photo-portrait-preview");

    await press(session, id, "push button", (n) => n === "Make chart");
    const made = (await windowTitled(/^Face( \d+)? — Marrowlace$/, 30000)).id;
    assert.ok(await until(() => logLines(session).some((l) => l.includes("photo.chart")), 30000), "the chart is made");
    await settled(made);
    await painted(made);
    screenshot(made, "photo-portrait-chart");
    const path = join(folder, "Face.marrowlace");
    await saveAs(made, path);
    const chart = await savedWhen(path, (p) => p.extensions?.["marrowlace.import.settings"] !== undefined);
    const settings = chart.extensions["marrowlace.import.settings"];
    assert.equal(chart.grid.cols, 80);
    assert.equal(chart.craft, "graphghan");
    assert.ok(chart.palette.length <= 18, `at most 18 colours: ${chart.palette.length}`);
    assert.deepEqual(settings.portrait, { detail: 30, background: "soften" });
    assert.equal(settings.maxColors, 18);
  }));

test("File > Portrait Studio… asks for a picture and opens the portrait screen", () =>
  onStart("photo-portrait-menu", async ({ session, id, picture }) => {
    const item = () =>
      accessibleNodes(session).find((n) => /menu item/.test(n.role) && /^Portrait Studio/.test(n.name ?? ""));
    for (let tries = 0; tries < 5 && !item()?.box?.[2]; tries++) {
      await press(session, id, "menu", (n) => n === "File");
      await until(() => item()?.box?.[2] > 0, 3000);
    }
    assert.ok(item()?.box?.[2] > 0, "Portrait Studio… is in the File menu");
    clickNode(id, item());
    const shown = await portraitOpened(session, picture);
    for (const step of ["Photo", "Prepare", "Chart", "Preview"])
      await nodeNamed(session, "push button", (n) => n.endsWith(` ${step}`) || n === step, 10000);
    await nodeNamed(session, "push button", (n) => n === "Make chart", 10000);
    await painted(shown);
    screenshot(shown, "photo-portrait-menu");
  }));
