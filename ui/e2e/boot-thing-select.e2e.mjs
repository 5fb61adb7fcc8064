// "A thing" in the chart editor of the real program. A chart is made from
// the pond photo (a light yellow block and a dark blue disc on white) in the
// tests-only program build/e2e-models/marrowlace, whose object-selection
// stand-ins pick the pixels of a shade close to the clicked one's; the chart
// keeps its source photo. Select → A thing → hovering the disc previews it,
// a click selects its cells; looking at the chart instead of the photo
// picks the disc too. With the pond photo open in a second tab on "Just one
// thing", the chart leaving "A thing" leaves that screen's pick working.
// The product program has no models and says so.
// Screenshots in build/screenshots/thing-*.png.
import { test } from "node:test";
import assert from "node:assert/strict";
import { join } from "node:path";
import { PROGRAM as PRODUCT, WITH_STAND_INS, x } from "./support/program.mjs";
import { accessibleNodes, clickNode, logLines, painted, screenshot, until } from "./boot-support.mjs";
import {
  clickPondDisc,
  keys,
  makePondAtPreviewSize,
  nodeNamed,
  onPondPhoto,
  openPhoto,
  POND_BLUE,
  press,
  windowTexts,
} from "./boot-photo-flow.mjs";

const UNAVAILABLE = "Picking a thing isn't available on this computer right now.";

/** Select, then the shape "A thing". */
async function chooseThing(session, id) {
  const rail = await until(() =>
    accessibleNodes(session).find((n) => /button/.test(n.role) && n.name === "Select" && n.box?.[2] > 0),
  );
  assert.ok(rail, "the rail's Select is shown");
  clickNode(id, rail);
  clickNode(id, await nodeNamed(session, "radio button", (n) => n === "A thing"));
}

/** The middle of the disc on screen: the box of the dark blue pixels inside the chart's canvas. */
async function discMiddle(session, id, cols, rows) {
  const canvas = await nodeNamed(session, "embedded", (n) => n.includes(`${cols} by ${rows}`));
  const [left, top, width, height] = canvas.box;
  const file = screenshot(id, "thing-canvas");
  const box = x("convert", [
    file,
    "-crop",
    `${width}x${height}+${left}+${top}`,
    "+repage",
    "-fuzz",
    "12%",
    "-fill",
    "black",
    "+opaque",
    `rgb(${POND_BLUE})`,
    "-format",
    "%@",
    "info:",
  ]);
  const [, w, h, l, t] = /^(\d+)x(\d+)\+(\d+)\+(\d+)$/.exec(box).map(Number);
  assert.ok(w > 20 && h > 20, `the disc is on the canvas: ${box}`);
  return { at: [left + l + Math.round(w / 2), top + t + Math.round(h / 2)], width: w, cell: width };
}

/** The selection panel's size, once a selection is shown. */
async function selectionSize(session) {
  const title = await until(() => /Selection · (\d+) × (\d+)/.exec(windowTexts(session)), 30000);
  assert.ok(title, "the selection panel shows a selection");
  return [Number(title[1]), Number(title[2])];
}

const pondOpened = (programFile, shot, steps) =>
  onPondPhoto(programFile, { prefix: "vq-boot-thing-", shot, logWord: "ai", choose: async () => {} }, steps);

test("A thing: hovering the disc previews it and a click selects its cells, looking at the photo or at the chart", () =>
  pondOpened(WITH_STAND_INS, "thing", async ({ session, id, folder }) => {
    const { id: chart, cols, rows, chart: saved } = await makePondAtPreviewSize(session, id, folder, "thing-chart");
    const photo = saved.extensions["marrowlace.sourcePhoto"];
    assert.ok(photo?.image?.dataUrl?.startsWith("data:image/jpeg;base64,"), "the chart keeps its source photo");
    assert.deepEqual([photo.cols, photo.rows], [cols, rows]);

    await chooseThing(session, chart);
    assert.ok(
      await until(() => windowTexts(session).includes("Click a thing in your chart to select it.")),
      "the tool options say how to pick",
    );
    const disc = await discMiddle(session, chart, cols, rows);
    // The disc is 140 pixels across, of the photo's 400 × 300.
    const discCols = Math.round((cols * 140) / 400);
    const discRows = Math.round((rows * 140) / 300);
    x("xdotool", ["mousemove", "--window", chart, String(disc.at[0]), String(disc.at[1])]);
    await painted(chart);
    x("xdotool", ["mousemove", "--window", chart, String(disc.at[0] + 2), String(disc.at[1] + 2)]);
    await painted(chart);
    screenshot(chart, "thing-hover");

    x("xdotool", ["click", "1"]);
    const [selCols, selRows] = await selectionSize(session);
    assert.ok(Math.abs(selCols - discCols) <= 2, `the selection is the disc's width: ${selCols} of ${discCols}`);
    assert.ok(Math.abs(selRows - discRows) <= 2, `the selection is the disc's height: ${selRows} of ${discRows}`);
    await painted(chart);
    screenshot(chart, "thing-selected");

    // With the selection removed (Ctrl+D), in advanced mode, looking at the chart itself: a click on the disc picks it again.
    keys("ctrl+d");
    assert.ok(await until(() => !/Selection · \d+/.test(windowTexts(session))), "the selection is removed");
    keys("ctrl+shift+m");
    await press(session, chart, "radio button", (n) => n === "The chart");
    x("xdotool", ["mousemove", "--window", chart, String(disc.at[0]), String(disc.at[1]), "click", "1"]);
    const [againCols, againRows] = await selectionSize(session);
    assert.ok(Math.abs(againCols - discCols) <= 2 && Math.abs(againRows - discRows) <= 2, "the chart's disc is picked");
    await painted(chart);
    screenshot(chart, "thing-looks-at-chart");
  }));

test("a photo screen in another tab keeps its pick working after the chart leaves A thing", () =>
  pondOpened(WITH_STAND_INS, "thing-two-tabs", async ({ session, id, folder }) => {
    const { id: chart } = await makePondAtPreviewSize(session, id, folder, "thing-two-tabs-chart");
    await chooseThing(session, chart);
    assert.ok(await until(() => windowTexts(session).includes("Click a thing in your chart to select it.")));

    // A second tab opens the pond photo and chooses "Just one thing".
    await press(session, chart, "push button", (n) => n === "New tab");
    await nodeNamed(session, "heading", (n) => n === "What are you making?");
    const photo = await openPhoto(session, chart, join(folder, "Pond.png"));
    await until(() => logLines(session).filter((l) => l.includes("photo.opened")).length === 2, 30000);
    await press(session, photo, "radio button", (n) => n.startsWith("Just one thing"));
    await nodeNamed(session, "push button", (n) => n === "Done", 30000);

    // Back in the chart, the select tool leaves "A thing" for the box.
    await press(session, photo, "page tab", (n) => n.startsWith("Pond"));
    await press(session, photo, "radio button", (n) => n === "Box");
    await press(session, photo, "page tab", (n) => n.startsWith("New pattern"));

    await clickPondDisc(session, photo);
    assert.ok(
      await until(() => windowTexts(session).includes("Picked with 1 click."), 30000),
      "the photo screen still picks",
    );
    await painted(photo);
    screenshot(photo, "thing-two-tabs-picked");
  }));

test("the product program, without the models, says a thing cannot be picked", () =>
  pondOpened(PRODUCT, "thing-product", async ({ session, id, folder }) => {
    const { id: chart } = await makePondAtPreviewSize(session, id, folder, "thing-product-chart");
    await chooseThing(session, chart);
    assert.ok(await until(() => windowTexts(session).includes(UNAVAILABLE), 30000), "the tool options say so");
    await painted(chart);
    screenshot(chart, "thing-unavailable");
  }));
