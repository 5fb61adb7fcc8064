// The finished look in the real program: "\" on a 60 × 60 crochet chart
// shows the stitches (a cell holds many shades), the caption, the view
// switch and the finished-look panel; File > Save as picture writes the
// finished piece as a PNG of the picture rule's size, with the drape and
// edge the canvas shows (a hoop chosen in the panel is in the picture); a
// 2000 × 2000 chart fills in while the window answers. Screenshots in build/screenshots.
import { test, before } from "node:test";
import assert from "node:assert/strict";
import { spawnSync } from "node:child_process";
import { existsSync, mkdtempSync, realpathSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { x } from "./support/program.mjs";
import {
  accessibleNodes,
  accessibleSession,
  clickNode as click,
  keys,
  makeCharts,
  painted,
  pause,
  run,
  screenshot,
  shownNode as shown,
  until,
  windowTitled,
} from "./boot-support.mjs";
import { cellColours, settledChartBox } from "./boot-chart-cells.mjs";

const CAPTION = "How the piece looks when it is made";
let charts;

before(() => {
  charts = makeCharts("Shawl:60x60", "Blanket:2000x2000", "Sampler:40x40:crossStitch");
});

/** The system's file dialog of that title, answered with `path` once it has gone. */
async function answerSaveDialog(path, title) {
  const find = () =>
    spawnSync("xdotool", ["search", "--onlyvisible", "--name", `^${title.replace(/[()]/g, "\\$&")}$`], {
      encoding: "utf8",
    })
      .stdout.trim()
      .split("\n")
      .filter(Boolean)[0];
  const dialog = await until(find, 20000);
  assert.ok(dialog, `the system's save dialog "${title}" opened`);
  x("xdotool", ["windowfocus", "--sync", dialog]);
  keys("ctrl+a");
  x("xdotool", ["type", "--delay", "30", path]);
  await painted(dialog);
  for (let tries = 0; tries < 5 && find(); tries++) {
    x("xdotool", ["windowfocus", "--sync", dialog]);
    keys("Return");
    await pause(700);
  }
}

/** Opens the chart in the program and waits until it is painted; answers the window's id. */
async function openChart(program, name) {
  await program.waitFor(/page loaded: app:\/\/localhost\/index\.html/);
  const { id } = await windowTitled(new RegExp(`^${name} — Marrowlace$`));
  await program.waitFor(/\[shell\] chart painted/);
  return id;
}

/** File > Save as picture, answered with `picture`. */
async function savePictureAs(session, id, picture) {
  keys("alt+f");
  const item = await until(
    () => accessibleNodes(session).find((n) => n.name?.startsWith("Save as picture") && n.box?.[2] > 0),
    10000,
  );
  assert.ok(item, "File lists Save as picture");
  click(id, item);
  await answerSaveDialog(picture, "Save as picture (PNG)…");
}

const pngSize = (file) => {
  run("pngcheck", [file]);
  return run("identify", ["-format", "%w %h", file]).split(" ").map(Number);
};

test("\\ shows the finished look with its caption and panel, and File > Save as picture writes it as a PNG", async () => {
  const folder = realpathSync(mkdtempSync(join(tmpdir(), "vq-boot-finished-")));
  const session = await accessibleSession();
  let program;
  try {
    program = session.launch([charts.Shawl]);
    const id = await openChart(program, "Shawl");
    const box = await settledChartBox(id, "boot-finished-chart", 60, 60);
    x("xdotool", ["windowfocus", "--sync", id]);
    keys("backslash");
    assert.ok(
      await until(() => shown(session, (n) => [n.name, n.text].includes(CAPTION)), 10000),
      "the canvas shows the finished look's caption",
    );
    assert.ok(
      shown(session, (n) => n.role === "heading" && n.name === "Finished look"),
      "the inspector shows the panel",
    );
    assert.ok(
      shown(session, (n) => n.role === "radio button" && n.name === "Chart"),
      "the view switch offers the way back to the chart",
    );
    // stitches are drawn in light and shade: a cell in the middle holds many colours once the tiles are in
    const shades = await until(() => {
      const colours = cellColours(screenshot(id, "boot-finished-look"), box, 30, 30);
      return colours.length >= 6 ? colours : null;
    }, 15000);
    assert.ok(shades, "a cell of the finished look holds many shades");

    // File > Save as picture: the finished piece at the rule's 24 pixels a cell (a graphghan cell is 1.125 wide),
    // draped as the canvas shows it, so with the margins of a presented piece: 1.3 + 1.8 cells across, 1.05 + 2.05 down
    const picture = join(folder, "Shawl finished.png");
    await savePictureAs(session, id, picture);
    assert.ok(
      await until(
        () =>
          existsSync(picture) &&
          shown(session, (n) => [n.name, n.text].some((words) => /^Saved the finished-look picture/.test(words ?? ""))),
        30000,
      ),
      "the finished-look picture is written and the toast says so",
    );
    screenshot(id, "boot-finished-saved");
    const [width, height] = pngSize(picture);
    const across = 60 * 24 * 1.125 + 3.1 * 24;
    const down = 60 * 24 + 3.1 * 24;
    assert.ok(width >= across && width <= across + 24, `width ${width}`);
    assert.ok(height >= down && height <= down + 24, `height ${height}`);
  } finally {
    await program?.stop();
    session.close();
  }
});

test("a hoop chosen on the canvas is in the saved picture", async () => {
  const folder = realpathSync(mkdtempSync(join(tmpdir(), "vq-boot-hoop-")));
  const session = await accessibleSession();
  let program;
  try {
    program = session.launch([charts.Sampler]);
    const id = await openChart(program, "Sampler");
    x("xdotool", ["windowfocus", "--sync", id]);
    keys("backslash");
    const hoop = await until(() => shown(session, (n) => n.role === "radio button" && n.name === "Hoop"), 10000);
    assert.ok(hoop, "the finished-look panel offers the hoop for cross stitch");
    click(id, hoop);
    assert.ok(
      await until(() => shown(session, (n) => n.role === "radio button" && n.name === "Hoop" && n.checked), 10000),
      "the hoop is chosen",
    );
    screenshot(id, "boot-finished-hoop");

    const picture = join(folder, "Sampler hoop.png");
    await savePictureAs(session, id, picture);
    assert.ok(await until(() => existsSync(picture), 30000), "the picture is written");
    // 40 cells and a pad of 2 on each side at 24 pixels a cell are 1,056 pixels plain; the round hoop
    // through the chart's corners reaches about 10.6 cells further on the left and on the right
    const [width, height] = pngSize(picture);
    assert.ok(width >= 1056 + 2 * 10 * 24 && width <= 1056 + 2 * 11 * 24, `width ${width}`);
    assert.ok(height > width, `the screw block makes the picture taller (${width} × ${height})`);
  } finally {
    await program?.stop();
    session.close();
  }
});

test("a 2000 × 2000 chart's finished look fills in while the window answers", async () => {
  const session = await accessibleSession();
  let program;
  try {
    program = session.launch([charts.Blanket]);
    const id = await openChart(program, "Blanket");
    x("xdotool", ["windowfocus", "--sync", id]);
    keys("backslash");
    assert.ok(
      await until(() => shown(session, (n) => [n.name, n.text].includes(CAPTION)), 10000),
      "the caption shows at once",
    );
    // the window answers while the reduced picture is built: the View menu opens and closes
    keys("alt+v");
    assert.ok(
      await until(
        () => accessibleNodes(session).some((n) => n.name?.startsWith("Finished look") && n.box?.[2] > 0),
        5000,
      ),
      "the View menu opens while the finished look fills in",
    );
    keys("Escape");
    screenshot(id, "boot-finished-large");
  } finally {
    await program?.stop();
    session.close();
  }
});
