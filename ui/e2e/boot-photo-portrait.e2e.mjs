// Portrait Studio in the real program. The tests-only program
// build/e2e-models/marrowlace has the face and subject stand-ins beside it:
// a bright square on a dark ground is one face, and every pixel darker than
// middle grey is subject. The made picture is a bright square on a dark
// ground dotted with small patches of colour, so the square is read as the
// face, the ground as the subject, and tidying has stray patches to change.
// Start > Portrait leads through Photo (the original or the stitch preview,
// one at a time), Prepare (Soften, Touch up showing the photo, Detail 30),
// Chart (the craft, the presets), Colors (the colours, then the tidying)
// and Preview (Show changed stitches) to Make chart; a plain cream
// background (chosen as a checked radio) becomes the chart's background
// colour; File > Portrait Studio… opens the same screen. Screenshots in
// build/screenshots/photo-portrait-*.png.
import { test } from "node:test";
import assert from "node:assert/strict";
import { join } from "node:path";
import { WITH_STAND_INS, x } from "./support/program.mjs";
import {
  accessibleNodes,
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
  onPondPhoto,
  savedWhen,
  typeInField,
  windowTexts as texts,
} from "./boot-photo-flow.mjs";

const SIDE = 300;
const SQUARE = { left: 112, top: 75, right: 187, bottom: 150 };
/**
 * Small patches of colour on the dark ground, all darker than middle grey,
 * each inside one cell of the 80 × 90 chart (3.75 × 3.33 px a cell), so
 * each is a lone stitch that tidying takes away.
 */
const PATCHES = [
  [15, 20, "rgb(110,20,20)"],
  [30, 150, "rgb(20,90,30)"],
  [225, 50, "rgb(30,30,120)"],
  [255, 270, "rgb(110,20,20)"],
  [45, 250, "rgb(20,90,30)"],
  [240, 150, "rgb(30,30,120)"],
];

/** Face.png in `folder`: the bright square on the dotted dark ground. */
function facePicture(folder) {
  const file = join(folder, "Face.png");
  const patches = PATCHES.flatMap(([px, py, colour]) => [
    "-fill",
    colour,
    "-draw",
    `rectangle ${px},${py} ${px + 2},${py + 2}`,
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

/** The picture answered in the picker; answers the portrait screen's window once its heading shows. */
async function portraitOpened(session, picture) {
  await answerOpenDialog(picture);
  const { id } = await windowTitled(PORTRAIT_WINDOW);
  await nodeNamed(session, "heading", (n) => n === "Portrait Studio", 30000);
  return id;
}

/** The face picture on the portrait screen, opened by `open`, then `steps({session, id, folder})`. */
const onPortrait = (shot, open, steps) =>
  onPondPhoto(
    WITH_STAND_INS,
    { prefix: "vq-boot-photo-portrait-", shot, logWord: "portrait", picture: facePicture, open, choose: () => {} },
    steps,
  );

/**
 * "Next: {label}", pressed again while the button still shows and `shown`
 * (a node of the next step) has not come: a click landing while the panel is
 * drawn anew can be lost.
 */
async function next(session, id, label, shown) {
  const button = () =>
    accessibleNodes(session).find((n) => n.role === "push button" && n.name === `Next: ${label}` && n.box?.[2] > 0);
  const arrived = () => accessibleNodes(session).some((n) => shown(n) && n.box?.[2] > 0);
  await nodeNamed(session, "push button", (n) => n === `Next: ${label}`, 30000);
  for (let tries = 0; tries < 3 && !arrived(); tries++) {
    const b = button();
    if (b) clickNode(id, b);
    await until(arrived, 5000);
  }
  assert.ok(arrived(), `the step after Next: ${label} is shown`);
}

/** Start > Portrait. */
async function byTile(session, id, picture) {
  await press(session, id, "push button", (n) => n === "Portrait");
  return portraitOpened(session, picture);
}

/** File > Portrait Studio…, the File menu opened from its title again if the first click only took the focus. */
async function byMenu(session, id, picture) {
  const item = () =>
    accessibleNodes(session).find((n) => /menu item/.test(n.role) && /^Portrait Studio/.test(n.name ?? ""));
  const file = () =>
    accessibleNodes(session).find((n) => /menu item|menu/.test(n.role) && n.name === "File" && n.box?.[2] > 0);
  for (let tries = 0; tries < 5 && !item()?.box?.[2]; tries++) {
    const title = await until(file, 10000);
    assert.ok(title, "the menu bar shows File");
    clickNode(id, title);
    await until(() => item()?.box?.[2] > 0, 3000);
  }
  assert.ok(item()?.box?.[2] > 0, "Portrait Studio… is in the File menu");
  clickNode(id, item());
  return portraitOpened(session, picture);
}

/** Whether the stitch preview's chart shows, rather than the original photo. */
const chartShown = (session) =>
  accessibleNodes(session).some((n) => n.role === "image" && /^80 × \d+$/.test(n.name ?? "") && n.box?.[2] > 0);

/** The pane chosen with "Original or stitch preview", once the other has gone. */
async function showPane(session, id, label) {
  await press(session, id, "radio button", (n) => n === label);
  const chart = label === "Chart preview";
  assert.ok(await until(() => chartShown(session) === chart, 30000), `${label} is shown`);
}

/** Make chart, the new chart's window shot as `shot`, saved as Face.marrowlace in `folder`: answers the saved chart. */
async function makeAndSave(session, id, folder, shot) {
  await press(session, id, "push button", (n) => n === "Make chart");
  const made = (await windowTitled(/^Face( \d+)? — Marrowlace$/, 30000)).id;
  assert.ok(await until(() => logLines(session).some((l) => l.includes("photo.chart")), 30000), "the chart is made");
  await settled(made);
  await painted(made);
  screenshot(made, shot);
  const path = join(folder, "Face.marrowlace");
  await saveAs(made, path);
  return savedWhen(path, (p) => p.extensions?.["marrowlace.import.settings"] !== undefined);
}

test("Start > Portrait: one pane at a time, Soften, touch-up and Detail 30 on Prepare, craft and size, colours and tidying apart, changed stitches outlined on Preview, an 80-column graphghan made", () =>
  onPortrait("photo-portrait", byTile, async ({ session, id, folder }) => {
    // The photo step shows the original alone, however wide the window; the switch shows the chart instead.
    await nodeNamed(session, "radio button", (n) => n === "Original", 30000);
    assert.equal(chartShown(session), false, "the photo step shows the original");
    await painted(id);
    screenshot(id, "photo-portrait-photo");
    await showPane(session, id, "Chart preview");
    await painted(id);
    screenshot(id, "photo-portrait-photo-chart");

    await next(session, id, "Prepare", (n) => n.role === "radio button" && n.name === "Soften");
    assert.ok(await until(() => chartShown(session), 30000), "Prepare shows the stitch preview");
    await press(session, id, "radio button", (n) => n === "Soften");
    assert.ok(
      await until(() => texts(session).includes("The background is softened; the subject stays clear."), 30000),
      "Soften says the subject stays clear",
    );
    await painted(id);
    screenshot(id, "photo-portrait-soften");

    // Touch up under Plain color paints on the photo, so it shows the photo.
    await press(session, id, "radio button", (n) => n === "Plain color");
    assert.ok(
      await until(
        () => accessibleNodes(session).some((n) => n.role === "radio button" && n.name === "Plain color" && n.checked),
        10000,
      ),
      "Plain color reads as the checked background",
    );
    await press(session, id, "toggle button", (n) => n === "Touch up");
    await nodeNamed(session, "radio button", (n) => n === "Keep", 30000);
    assert.ok(await until(() => !chartShown(session), 30000), "Touch up shows the photo");
    await painted(id);
    screenshot(id, "photo-portrait-touch-up");
    await press(session, id, "toggle button", (n) => n === "Touch up");
    await press(session, id, "radio button", (n) => n === "Soften");
    await showPane(session, id, "Chart preview");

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

    // Chart: the craft as buttons, then the size with its presets under a disclosure.
    await next(session, id, "Chart", (n) => n.name === "Next: Colors");
    for (const kind of ["Corner to corner", "Graphghan", "Tapestry", "Intarsia", "Stranded"])
      await nodeNamed(session, "toggle button", (n) => n === kind, 10000);
    await painted(id);
    screenshot(id, "photo-portrait-craft");
    await press(session, id, "radio button", (n) => n === "Size");
    await press(session, id, "push button", (n) => n === "Choose a preset size");
    await nodeNamed(session, "radio button", (n) => n.startsWith("Custom"), 10000);
    await painted(id);
    screenshot(id, "photo-portrait-presets");
    // Custom again (80 columns, as the portrait started): the presets close and the width takes the focus.
    await press(session, id, "radio button", (n) => n.startsWith("Custom"));
    assert.ok(
      await until(() => accessibleNodes(session).some((n) => n.focused && n.text === "80"), 10000),
      "the width field has the focus",
    );
    assert.ok(
      !accessibleNodes(session).some((n) => n.role === "radio button" && n.name?.startsWith("Custom") && n.box?.[2]),
      "the presets are closed",
    );

    // Colors: the colours and the tidying, one at a time.
    await next(session, id, "Colors", (n) => n.name === "Next: Preview");
    await nodeNamed(session, "slider", (n) => /colors/i.test(n), 10000);
    await settled(id);
    screenshot(id, "photo-portrait-colors");
    await press(session, id, "radio button", (n) => n === "Tidy up");
    await nodeNamed(session, "push button", (n) => n === "More options", 10000);
    assert.ok(
      !accessibleNodes(session).some((n) => n.role === "slider" && /colors/i.test(n.name ?? "") && n.box?.[2]),
      "the colour count waits under Colors",
    );
    await painted(id);
    screenshot(id, "photo-portrait-tidy");

    await next(session, id, "Preview", (n) => n.role === "check box" && n.name === "Show changed stitches");
    await press(session, id, "check box", (n) => n === "Show changed stitches");
    const counted = await until(() => /(\d+) changed stitches\./.exec(texts(session)), 30000);
    assert.ok(counted, `the changed stitches are counted: ${texts(session)}`);
    assert.ok(Number(counted[1]) > 0, `tidying changed some stitches: ${counted[0]}`);
    await settled(id);
    screenshot(id, "photo-portrait-preview");

    const chart = await makeAndSave(session, id, folder, "photo-portrait-chart");
    const settings = chart.extensions["marrowlace.import.settings"];
    assert.equal(chart.grid.cols, 80);
    assert.equal(chart.craft, "graphghan");
    assert.ok(chart.palette.length <= 18, `at most 18 colours: ${chart.palette.length}`);
    assert.deepEqual(settings.portrait, { detail: 30, background: "soften" });
    assert.equal(settings.maxColors, 18);
  }));

test("Start > Portrait with a plain cream background: the chart's background colour is the cream", () =>
  onPortrait("photo-portrait-plain", byTile, async ({ session, id, folder }) => {
    await next(session, id, "Prepare", (n) => n.role === "radio button" && n.name === "Plain color");
    await press(session, id, "radio button", (n) => n === "Plain color");
    assert.ok(
      await until(() => texts(session).includes("Cream is added on top of your colors."), 30000),
      `the preview has the cream background: ${texts(session)}`,
    );
    await settled(id);
    screenshot(id, "photo-portrait-plain");
    const chart = await makeAndSave(session, id, folder, "photo-portrait-plain-chart");
    const key = chart.extensions["marrowlace.editor.backgroundKey"];
    const cream = chart.palette.find((e) => e.key === key);
    assert.ok(cream, `the background key names a colour: ${key} of ${JSON.stringify(chart.palette.map((e) => e.key))}`);
    assert.equal(cream.name, "Cream");
    assert.equal(chart.palette.at(-1).key, key, "the plain colour is the chart's last colour");
  }));

test("File > Portrait Studio… asks for a picture and opens the portrait screen", () =>
  onPortrait("photo-portrait-menu", byMenu, async ({ session, id }) => {
    for (const step of ["Photo", "Prepare", "Chart", "Preview"])
      await nodeNamed(session, "push button", (n) => n.endsWith(` ${step}`), 10000);
    await nodeNamed(session, "push button", (n) => n === "Make chart", 10000);
    await painted(id);
    screenshot(id, "photo-portrait-menu");
  }));
