// Shaped crops in the real program: Use photo → a wide PNG → Just part of
// it → Keep the preset's shape: the frame takes the preset's shape in the
// picture's middle, the size step still marks that crop on the photo, and
// the chart made keeps the crop and the preset's size. Draw freehand: an
// outline clicked point by point and closed at its first point crops the
// chart to its bounds and is kept with the chart. Screenshots in
// build/screenshots/photo-shape-*.png.
import { test } from "node:test";
import assert from "node:assert/strict";
import { mkdtempSync, realpathSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { x } from "./support/program.mjs";
import { accessibleNodes, accessibleSession, logLines, painted, pause, screenshot, until } from "./boot-support.mjs";
import { makeAndSave, nodeNamed, press, startOnHome, openPhoto } from "./boot-photo-flow.mjs";

/** A 400 × 200 PNG of four bands side by side: red, blue, green, yellow. */
function fixture(folder) {
  const file = join(folder, "Harbour.png");
  const bands = ["rgb(220,40,40)", "rgb(40,90,200)", "rgb(40,150,70)", "rgb(250,210,60)"];
  x("convert", [...bands.flatMap((band) => ["-size", "100x200", `xc:${band}`]), "+append", file]);
  return file;
}

const named = (session, pattern) =>
  until(() => accessibleNodes(session).find((n) => pattern.test(n.name ?? "") && n.box?.[2] > 0));
const click = (id, [x0, y0], [fx, fy], [w, h]) =>
  x("xdotool", [
    "mousemove",
    "--window",
    id,
    String(Math.round(x0 + fx * w)),
    String(Math.round(y0 + fy * h)),
    "click",
    "1",
  ]);

const chartSize = (session) =>
  accessibleNodes(session).find((n) => n.role === "image" && /^\d+ × \d+$/.test(n.name ?? "") && n.box?.[2] > 0)?.name;

/**
 * Opens the fixture on the photo screen in a program of its own, then runs
 * `steps` with {session, id, folder, size} (size: the chart's "cols × rows"
 * once the first preview is there); `shot` names the screenshot of a failure.
 */
async function onPhotoScreen(shot, steps) {
  const folder = realpathSync(mkdtempSync(join(tmpdir(), "vq-boot-photo-shape-")));
  const session = await accessibleSession();
  let program;
  let id;
  try {
    ({ program, id } = await startOnHome(session, [1200, 900]));
    id = await openPhoto(session, id, fixture(folder));
    await until(() => logLines(session).some((l) => l.includes("photo.opened")), 30000);
    const size = (await nodeNamed(session, "image", (n) => /^\d+ × \d+$/.test(n), 30000)).name;
    await steps({ session, id, folder, size });
  } catch (error) {
    if (id) screenshot(id, shot);
    console.log(
      logLines(session)
        .filter((l) => l.includes("photo") || l.includes("chart"))
        .join("\n"),
    );
    throw error;
  } finally {
    await program?.stop();
    session.close();
  }
}

test("a crop that keeps the preset's shape is marked on the photo and made into a chart of the preset's size", () =>
  onPhotoScreen("photo-shape-failed", async ({ session, id, folder, size: whole }) => {
    // The read-out follows the settings at once, the preview once it has caught up: a size is settled when both say it.
    const readout = () =>
      /(\d+ × \d+) blocks/.exec(
        accessibleNodes(session)
          .map((n) => `${n.name ?? ""} ${n.text ?? ""}`)
          .join("\n"),
      )?.[1];
    const settled = (other) =>
      until(() => {
        const size = chartSize(session);
        return size && size !== other && size === readout() ? size : null;
      }, 30000);
    await press(session, id, "radio button", (n) => n.startsWith("Just part of it"));
    const part = await settled(whole);
    const shapeSwitch = await until(() =>
      accessibleNodes(session).find((n) => /^Keep the .+ shape$/.test(n.name ?? "") && n.box?.[2] > 0),
    );
    assert.ok(shapeSwitch, "the picture step offers to keep the preset's shape");
    x("xdotool", [
      "mousemove",
      "--window",
      id,
      String(shapeSwitch.box[0] + 10),
      String(shapeSwitch.box[1] + Math.round(shapeSwitch.box[3] / 2)),
      "click",
      "1",
    ]);
    // The chart takes the preset's own size (here a row more than the part's) once the crop keeps its shape.
    const shaped = await settled(part);
    assert.ok(
      part && shaped,
      `the chart's size changes from ${whole} to the part's ${part}, then to the preset's: ${readout()}`,
    );
    await painted(id);
    screenshot(id, "photo-shape-crop");

    await press(session, id, "push button", (n) => n === "Next: Size");
    await nodeNamed(session, "radio button", (n) => n.startsWith("Custom"));
    await painted(id);
    screenshot(id, "photo-shape-size");

    const [cols, rows] = shaped.split(" × ").map(Number);
    const { chart } = await makeAndSave(session, id, {
      title: "Harbour",
      cols,
      rows,
      path: join(folder, "Harbour.marrowlace"),
      shot: "photo-shape-chart",
    });
    const { crop } = chart.extensions["marrowlace.import.settings"];
    // A preset less wide than 2 : 1 takes the picture's whole height, centred across.
    assert.equal(crop.y, 0);
    assert.equal(crop.height, 1);
    assert.ok(
      crop.width < 1 && Math.abs(crop.x + crop.width / 2 - 0.5) < 0.001,
      `the crop is centred across: ${JSON.stringify(crop)}`,
    );
  }));

test("a freehand outline crops the chart to its bounds and is kept with the chart", () =>
  onPhotoScreen("photo-shape-freehand-failed", async ({ session, id, folder }) => {
    await press(session, id, "push button", (n) => n === "Draw freehand");
    const surface = await named(session, /^Freehand outline$/);
    assert.ok(surface, "the photo pane offers the freehand outline");
    const corner = surface.box.slice(0, 2);
    const size = surface.box.slice(2, 4);
    for (const point of [
      [0.3, 0.2],
      [0.7, 0.3],
      [0.5, 0.8],
      [0.3, 0.2],
    ]) {
      click(id, corner, point, size);
      await pause(200);
    }
    assert.ok(await named(session, /^Redo outline$/), "the outline closed at its first point");
    await painted(id);
    screenshot(id, "photo-shape-freehand");

    await press(session, id, "push button", (n) => n === "Next: Size");
    await pause(500);
    const [cols, rows] = (await until(() => chartSize(session), 30000)).split(" × ").map(Number);
    const { chart } = await makeAndSave(session, id, {
      title: "Harbour",
      cols,
      rows,
      path: join(folder, "Harbour.marrowlace"),
      shot: "photo-shape-freehand-chart",
    });
    const { crop, lasso } = chart.extensions["marrowlace.import.settings"];
    assert.equal(lasso?.length, 3, `the chart keeps the three points of the outline: ${JSON.stringify(lasso)}`);
    const close = (a, b) => Math.abs(a - b) < 0.02;
    assert.ok(
      close(crop.x, 0.3) && close(crop.y, 0.2) && close(crop.width, 0.4) && close(crop.height, 0.6),
      `the crop is the outline's bounds: ${JSON.stringify(crop)}`,
    );
  }));
