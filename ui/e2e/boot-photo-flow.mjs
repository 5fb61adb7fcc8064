// What the real-program photo tests share: controls found in the
// accessibility tree and clicked, the system's file dialogs answered by a
// typed path, and the saved chart read back from its file.
import assert from "node:assert/strict";
import { spawnSync } from "node:child_process";
import { mkdtempSync, realpathSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import {
  accessibleNodes,
  accessibleSession,
  clickNode,
  logLines,
  painted,
  pause,
  screenshot,
  settled,
  until,
  windowTitled,
} from "./boot-support.mjs";
import { x } from "./support/program.mjs";

export const keys = (...names) => x("xdotool", ["key", "--delay", "80", ...names]);

/** The shown node of that role whose name passes `name`, once there. */
export async function nodeNamed(session, role, name, ms) {
  const found = await until(
    () => accessibleNodes(session).find((n) => n.role === role && name(n.name ?? "") && n.box?.[2] > 0),
    ms,
  );
  assert.ok(found, `a ${role} named like ${name} is shown`);
  return found;
}

export async function press(session, id, role, name) {
  clickNode(id, await nodeNamed(session, role, name));
}

/** The shown surface of that label; answers a mapper from photo pixels to window positions. */
export async function surfaceNamed(session, name, [width, height] = [400, 300]) {
  const surface = await until(() => accessibleNodes(session).find((n) => n.name === name && n.box?.[2] > 0), 30000);
  assert.ok(surface, `the surface ${name} is shown`);
  const [left, top, w, h] = surface.box;
  return (px, py) => [Math.round(left + (px / width) * w), Math.round(top + (py / height) * h)];
}

/** One press-drag-release of the left button through `moves`, each a window position and the seconds held there. */
export function dragThrough(id, moves) {
  const [[first], ...rest] = moves;
  x("xdotool", [
    "mousemove",
    "--window",
    id,
    ...first.map(String),
    "sleep",
    "0.1",
    "mousedown",
    "1",
    ...rest.flatMap(([[mx, my], pause]) => ["mousemove", "--window", id, String(mx), String(my), "sleep", pause]),
    "mouseup",
    "1",
  ]);
}

/** A visible window whose title matches, of any program (the file dialogs are the system's). */
export async function dialogTitled(pattern) {
  const found = await until(
    () =>
      spawnSync("xdotool", ["search", "--onlyvisible", "--name", pattern], { encoding: "utf8" })
        .stdout.trim()
        .split("\n")
        .filter(Boolean)[0],
  );
  assert.ok(found, `a window titled ${pattern} opened`);
  return found;
}

/** Answers the system's picture dialog with a path typed into its location field. */
export async function answerOpenDialog(path) {
  const dialog = await dialogTitled("^Choose a picture$");
  x("xdotool", ["windowfocus", "--sync", dialog]);
  // A typed "/" opens the location field when it is hidden; then its text is replaced by the path.
  x("xdotool", ["type", "--delay", "30", "/"]);
  await pause(300);
  keys("ctrl+a");
  x("xdotool", ["type", "--delay", "30", path]);
  await pause(300);
  keys("Return");
}

/** Saves the window's chart through Ctrl+S and the system's save dialog. */
export async function saveAs(id, path) {
  x("xdotool", ["windowfocus", "--sync", id]);
  keys("ctrl+s");
  const dialog = await dialogTitled("^Save this chart$");
  x("xdotool", ["windowfocus", "--sync", dialog]);
  keys("ctrl+a");
  x("xdotool", ["type", "--delay", "30", path]);
  keys("Return");
}

const savedChart = (path) => JSON.parse(x("unzip", ["-p", path, "pattern.json"]));

/** The saved chart once it passes `check`. */
export async function savedWhen(path, check) {
  const chart = await until(() => {
    try {
      const saved = savedChart(path);
      return check(saved) ? saved : null;
    } catch {
      return null;
    }
  });
  assert.ok(chart, `the file ${path} was written as expected`);
  return chart;
}

/**
 * Starts the program (another program file when `programFile` is given) on
 * its start screen, the window at that size and focused; answers the
 * program and the window.
 */
export async function startOnHome(session, [width, height], programFile) {
  const program = session.launch([], programFile ? { program: programFile } : {});
  await program.waitFor(/\[shell\] start screen drawn/);
  const { id } = await windowTitled(/^New pattern — Marrowlace$/);
  x("xdotool", ["windowsize", "--sync", id, String(width), String(height)]);
  x("xdotool", ["windowfocus", "--sync", id]);
  await nodeNamed(session, "heading", (n) => n === "What are you making?");
  return { program, id };
}

/** Use photo, the file answered in the system's dialog; answers the photo screen's window. */
export async function openPhoto(session, id, file) {
  await press(session, id, "push button", (n) => n === "Use photo");
  await answerOpenDialog(file);
  return (await windowTitled(/Start from a photo — Marrowlace$/)).id;
}

/** Clicks into the size step's field of that name and types the text over what it holds, then leaves it. */
export async function typeInField(session, id, name, text) {
  const field = await nodeNamed(session, "entry", (n) => n.startsWith(name));
  x("xdotool", [
    "mousemove",
    "--window",
    id,
    String(field.box[0] + 20),
    String(field.box[1] + Math.round(field.box[3] / 2)),
    "click",
    "1",
  ]);
  keys("ctrl+a");
  x("xdotool", ["type", "--delay", "40", text]);
  keys("Tab");
}

/** On the photo screen: the size step with a custom width typed; answers the chart's rows once the preview has them. */
export async function customColumns(session, id, cols) {
  await press(session, id, "push button", (n) => n === "Next: Size");
  await press(session, id, "radio button", (n) => n.startsWith("Custom"));
  await typeInField(session, id, "Width", String(cols));
  const sized = await nodeNamed(session, "image", (n) => new RegExp(`^${cols} × \\d+$`).test(n), 30000);
  return Number(/× (\d+)/.exec(sized.name)[1]);
}

/**
 * Make my chart: waits for the chart tab titled `title` with its
 * `cols` × `rows` cells, screenshots it as `shot`, saves it at `path`;
 * answers the chart's window and the saved chart with its import settings.
 */
export async function makeAndSave(session, id, { title, cols, rows, path, shot }) {
  await press(session, id, "push button", (n) => n === "Make my chart");
  const made = (await windowTitled(new RegExp(`^${title}( \\d+)? — Marrowlace$`), 30000)).id;
  assert.ok(await until(() => logLines(session).some((l) => l.includes("photo.chart")), 30000), "the chart is made");
  await settled(made);
  await nodeNamed(session, "embedded", (n) => n.includes(`${cols} by ${rows}`));
  await painted(made);
  screenshot(made, shot);
  await saveAs(made, path);
  const chart = await savedWhen(path, (p) => p.extensions?.["marrowlace.import.settings"] !== undefined);
  assert.deepEqual([chart.grid.cols, chart.grid.rows], [cols, rows]);
  return { id: made, chart };
}

/**
 * Makes the chart of the picture named `title` (the pond's unless named) at
 * the size the photo screen's preview reads and saves it as
 * `${title}.marrowlace` in `folder`; answers its window, its size and the
 * saved chart.
 */
export async function makePondAtPreviewSize(session, id, folder, shot, title = "Pond") {
  const size = (await nodeNamed(session, "image", (n) => /^\d+ × \d+$/.test(n), 30000)).name;
  const [cols, rows] = size.split(" × ").map(Number);
  const made = await makeAndSave(session, id, {
    title,
    cols,
    rows,
    path: join(folder, `${title}.marrowlace`),
    shot,
  });
  return { ...made, cols, rows };
}

/**
 * Clicks the pond photo's disc on the "Just one thing" picker in window `id`.
 * The surface's role reaches the accessibility tree under a name of the
 * toolkit's own; its label is ours.
 */
export async function clickPondDisc(session, id) {
  const surface = await until(() =>
    accessibleNodes(session).find((n) => n.name === "Picture to pick from" && n.box?.[2] > 0),
  );
  assert.ok(surface, "the picker surface is shown");
  const [left, top, width, height] = surface.box;
  const at = [left + Math.round(width * 0.7), top + Math.round(height * 0.5)];
  x("xdotool", ["mousemove", "--window", id, String(at[0]), String(at[1]), "click", "1"]);
}

export const POND_BLUE = [30, 40, 110];
export const POND_YELLOW = [250, 220, 90];
export const colourDistance = (a, b) => Math.hypot(a[0] - b[0], a[1] - b[1], a[2] - b[2]);
/** Every name and text of the window's accessibility tree, one node a line. */
export const windowTexts = (session) =>
  accessibleNodes(session)
    .map((n) => `${n.name ?? ""} ${n.text ?? ""}`)
    .join("\n");

/** Pond.png in `folder`, 400 × 300: white, a light yellow block on the left, a dark blue disc on the right. */
export function pondPhoto(folder) {
  const file = join(folder, "Pond.png");
  x("convert", [
    "-size",
    "400x300",
    "xc:white",
    "-fill",
    `rgb(${POND_YELLOW})`,
    "-draw",
    "rectangle 40,100 140,200",
    "-fill",
    `rgb(${POND_BLUE})`,
    "-draw",
    "circle 280,150 280,80",
    file,
  ]);
  return file;
}

/**
 * The pond photo (or the one `picture(folder)` makes) open on
 * `programFile`'s photo screen (through Use photo, or `open(session, id,
 * file)`, which answers the screen's window), `choose({session, id})` run there, then
 * `steps({session, id, folder})`. A failure leaves the screenshot
 * `${shot}-failed` and prints the log lines naming the photo or `logWord`.
 */
export async function onPondPhoto(
  programFile,
  { prefix, shot, logWord, choose, picture = pondPhoto, open = openPhoto },
  steps,
) {
  const folder = realpathSync(mkdtempSync(join(tmpdir(), prefix)));
  const session = await accessibleSession();
  let program;
  let id;
  try {
    ({ program, id } = await startOnHome(session, [1200, 900], programFile));
    id = await open(session, id, picture(folder));
    assert.ok(
      await until(() => logLines(session).some((l) => l.includes("photo.opened")), 30000),
      "the photo is opened",
    );
    await settled(id);
    await choose({ session, id });
    await steps({ session, id, folder });
  } catch (error) {
    if (id) screenshot(id, `${shot}-failed`);
    console.log(
      logLines(session)
        .filter((l) => l.includes("photo") || l.includes(logWord))
        .join("\n"),
    );
    throw error;
  } finally {
    await program?.stop();
    session.close();
  }
}
