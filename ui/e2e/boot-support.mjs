// What the boot end-to-end tests share: chart files made by the document
// core, the program's data folders inside a test session, its log lines,
// its window, screenshots and pixels, its accessibility tree.
import assert from "node:assert/strict";
import { execFileSync, spawnSync } from "node:child_process";
import {
  existsSync,
  mkdirSync,
  mkdtempSync,
  readdirSync,
  readFileSync,
  realpathSync,
  rmSync,
  writeFileSync,
} from "node:fs";
import { tmpdir } from "node:os";
import { join, resolve } from "node:path";
import { before, after } from "node:test";
import { serveFolder, startBrowser } from "./support/browser.mjs";
import { PATIENCE, SCREENSHOTS, startSession, startXvfb, x } from "./support/program.mjs";
import { readPpm } from "./support/ppm.mjs";

const UI = resolve(import.meta.dirname, "..");
const IDENTIFIER = "com.orlendale.marrowlace";

/** Runs an interface script with tsx from ui/ (a file and its arguments, or "-e" and a text); answers what it printed, or fails with `what` and its errors. */
export function runTsx(what, args) {
  const made = spawnSync("npx", ["tsx", ...args], { cwd: UI, encoding: "utf8" });
  if (made.status !== 0) throw new Error(`${what} failed: ${made.stderr}`);
  return made.stdout;
}

/** Writes chart files ("Name:COLSxROWS") into a fresh folder and answers their paths by name. */
export function makeCharts(...specs) {
  const folder = realpathSync(mkdtempSync(join(tmpdir(), "vq-boot-charts-")));
  runTsx("chart fixtures", ["e2e/boot-fixtures.ts", folder, ...specs]);
  return Object.fromEntries(
    specs.map((spec) => [spec.split(":")[0], join(folder, `${spec.split(":")[0]}.marrowlace`)]),
  );
}

/** Presses keys in the focused window, as a person would, one at a time. */
export const keys = (...names) => x("xdotool", ["key", "--delay", "120", ...names]);
/** An accessible node that is a button of any kind (push, toggle, menu). */
export const isButton = (n) => /button/.test(n.role);
/** Runs a tool to its end and answers what it printed. */
export const run = (tool, args) => execFileSync(tool, args, { encoding: "utf8" });

export const localData = (session) => join(session.home, ".local/share", IDENTIFIER);
export const configFolder = (session) => join(session.home, ".config", IDENTIFIER);

/** Puts a file into one of the program's folders before it starts. */
export function place(folder, name, text) {
  mkdirSync(folder, { recursive: true });
  writeFileSync(join(folder, name), text);
}

/** Every line of the program's log files so far. */
export function logLines(session) {
  const folder = join(localData(session), "logs");
  if (!existsSync(folder)) return [];
  // Day files only: a write goes through a hidden temporary file that is gone a
  // moment later, renamed over its day file, which is therefore always there.
  return readdirSync(folder)
    .filter((name) => !name.startsWith(".") && name.endsWith(".log"))
    .sort()
    .flatMap((name) => readFileSync(join(folder, name), "utf8").split("\n").filter(Boolean));
}

/** The program's one visible window, once its title matches. */
export async function windowTitled(pattern, ms = 40000) {
  const end = Date.now() + ms * PATIENCE;
  for (;;) {
    const ids = spawnSync("xdotool", ["search", "--onlyvisible", "--name", "Marrowlace"], { encoding: "utf8" })
      .stdout.trim()
      .split("\n")
      .filter(Boolean);
    const titles = ids.map((id) => spawnSync("xdotool", ["getwindowname", id], { encoding: "utf8" }).stdout.trim());
    const found = titles.findIndex((title) => pattern.test(title));
    if (found >= 0) return { id: ids[found], title: titles[found] };
    if (Date.now() > end)
      throw new Error(`no window titled ${pattern} within ${ms * PATIENCE} ms; shown: ${JSON.stringify(titles)}`);
    await new Promise((r) => setTimeout(r, 100));
  }
}

/** The window of a program started on the chart `name`, once the chart is painted; sized (1100 × 700 unless given) and focused. */
export async function chartWindow(program, name, [width, height] = [1100, 700]) {
  await program.waitFor(/page loaded: app:\/\/localhost\/index\.html/);
  const { id } = await windowTitled(new RegExp(`^${name} — Marrowlace$`));
  await program.waitFor(/\[shell\] chart painted/);
  x("xdotool", ["windowsize", "--sync", id, String(width), String(height)]);
  x("xdotool", ["windowfocus", "--sync", id]);
  return id;
}

/** Runs `body` (session, window id) with the program started on the chart file at `path` named `name` in a session of its own; stops both after. */
export async function withChartWindow(path, name, body, { settings } = {}) {
  const session = await accessibleSession();
  let program;
  try {
    if (settings) place(configFolder(session), "settings.json", JSON.stringify(settings));
    program = session.launch([path]);
    await body(session, await chartWindow(program, name));
  } finally {
    await program?.stop();
    session.close();
  }
}

/**
 * A session whose programs expose their accessibility tree (read with
 * `accessibleNodes`), on a display of its own: a program finds its
 * accessibility bus through its display, so sessions side by side on one
 * display would reach each other's. The display (an Xvfb) becomes this test
 * process's and ends with the session.
 */
export async function accessibleSession() {
  const { display, stop } = await startXvfb();
  const before = process.env.DISPLAY;
  Object.assign(process.env, { DISPLAY: display, WEBKIT_DISABLE_DMABUF_RENDERER: "1" });
  const session = await startSession();
  delete session.env.NO_AT_BRIDGE;
  const close = session.close;
  return {
    ...session,
    close: () => {
      close();
      stop();
      process.env.DISPLAY = before;
    },
  };
}

/**
 * The program's accessibility tree as assistive technology reads it over
 * AT-SPI, in document order: each node's role, name, depth, value, text,
 * focus, checked and selected states and box ([x, y, width, height] in its
 * window). A program is known
 * by its file's name (`program` for a tests-only one); with `window`, only
 * the top-level window of that name is read.
 */
export function accessibleNodes(session, program = "marrowlace", window) {
  const args = [join(import.meta.dirname, "support", "accessible.py"), program, ...(window ? [window] : [])];
  return JSON.parse(x("/usr/bin/python3", args, { env: session.env }));
}

/** The first node on screen (its box has a width) that passes `test`, in `window` alone if named. */
export const shownNode = (session, test, window) =>
  accessibleNodes(session, "marrowlace", window).find((n) => test(n) && n.box?.[2] > 0);

/** Clicks a node's middle with `button` (1 the left), a moment after the pointer is there; its box is in the coordinates of the window `id`. */
export function clickNode(id, node, button = "1") {
  const [left, top, width, height] = node.box;
  x("xdotool", [
    "mousemove",
    "--window",
    id,
    String(Math.round(left + width / 2)),
    String(Math.round(top + height / 2)),
    "sleep",
    "0.2",
    "click",
    button,
  ]);
}

/** Asks the window to close as a window manager's close button does. */
export const askToClose = (id) => x("/usr/bin/python3", [join(import.meta.dirname, "support", "close-window.py"), id]);

export function screenshot(id, name) {
  mkdirSync(SCREENSHOTS, { recursive: true });
  const file = join(SCREENSHOTS, `${name}.png`);
  x("import", ["-window", id, file]);
  return file;
}

/** The last picture read by `pixel`: its file's bytes and its pixels. */
let decoded = { bytes: Buffer.alloc(0), picture: null };

/**
 * The pixel's colour as "#RRGGBB" (a position past the edge reads the edge).
 * A picture is decoded once and again only when its file's bytes change:
 * tests read many pixels of one screenshot.
 */
export function pixel(file, px, py) {
  const bytes = readFileSync(file);
  if (!bytes.equals(decoded.bytes)) {
    const made = spawnSync("convert", [file, "-depth", "8", "ppm:-"], { maxBuffer: 1 << 28 });
    if (made.status !== 0) throw new Error(`convert ${file} failed: ${made.stderr}`);
    decoded = { bytes, picture: readPpm(made.stdout) };
  }
  const { width, height, rgb } = decoded.picture;
  const at =
    (Math.min(height - 1, Math.max(0, Math.round(py))) * width + Math.min(width - 1, Math.max(0, Math.round(px)))) * 3;
  return `#${[rgb[at], rgb[at + 1], rgb[at + 2]]
    .map((v) => v.toString(16).padStart(2, "0"))
    .join("")
    .toUpperCase()}`;
}

export const pause = (ms) => new Promise((r) => setTimeout(r, ms));

/**
 * Screenshots the window until the pixel passes `test` and the picture
 * `whole` (the web view paints a moment after the page draws) or `ms` pass;
 * answers the last screenshot and the pixel's colour.
 */
export async function shotWhen(id, name, [px, py], test, whole = () => true, ms = 30000) {
  const end = Date.now() + ms * PATIENCE;
  for (;;) {
    const file = screenshot(id, name);
    const colour = pixel(file, px, py);
    if ((test(colour) && whole(file)) || Date.now() > end) return { file, colour };
    await pause(100);
  }
}

/**
 * Waits until the window's picture holds still (two screenshots `gap` ms
 * apart alike) or `ms` pass. Call it after an action that swaps a whole
 * screen in and before reading the accessibility tree: the web engine's
 * accessibility code can bring its web process down when the tree is read
 * while many elements are being replaced.
 */
export async function settled(id, ms = 15000, gap = 500) {
  const end = Date.now() + ms;
  // raw pixels: a PNG would carry its time of writing
  const file = join(tmpdir(), `vq-settling-${process.pid}.rgb`);
  let last = Buffer.alloc(0);
  for (;;) {
    x("import", ["-window", id, `rgb:${file}`]);
    const now = readFileSync(file);
    if (now.equals(last) || Date.now() > end) return rmSync(file, { force: true });
    last = now;
    await pause(gap);
  }
}

/** Waits until the web view has painted what the page drew: the window's picture holds still for a quarter second. */
export const painted = (id) => settled(id, 15000, 250);

/** The colours covering at least `share` of the picture, as "#RRGGBB". */
export function mainColours(file, share = 0.02) {
  const histogram = x("convert", [file, "-format", "%c", "histogram:info:-"]);
  const counts = [...histogram.matchAll(/^\s*(\d+):.*#([0-9A-F]{6})/gim)].map(([, n, hex]) => [
    Number(n),
    `#${hex.toUpperCase()}`,
  ]);
  const total = counts.reduce((sum, [n]) => sum + n, 0);
  return counts.filter(([n]) => n / total >= share).map(([, c]) => c);
}

/**
 * Answers the system's file dialog of that title with `path` once it is
 * shown, screenshot `shot` first; Return is pressed until the dialog has
 * gone. A folder dialog (`folder`) has the path typed into its location
 * field: the first Return goes into the folder and the next selects it.
 */
export async function answerFileDialog(title, path, shot, folder = false) {
  const find = () =>
    spawnSync("xdotool", ["search", "--onlyvisible", "--name", `^${title}$`], { encoding: "utf8" })
      .stdout.trim()
      .split("\n")
      .filter(Boolean)[0];
  // xdotool types a character off the keyboard map by borrowing a key for
  // it, which a loaded machine can lose: only plain ASCII is typed reliably.
  assert.match(path, /^[ -~]+$/, "a path typed into the system's dialog is plain ASCII");
  const dialog = await until(find, 20000);
  assert.ok(dialog, `the system's dialog "${title}" opened`);
  const key = (name) => x("xdotool", ["key", "--delay", "120", name]);
  // On a loaded machine the location field's completion can swallow a typed
  // character, and a path that names nothing leaves the dialog open: it is
  // typed again once the dialog has had its time to close.
  for (let round = 0; round < 3; round++) {
    x("xdotool", ["windowfocus", "--sync", dialog]);
    if (folder) key("ctrl+l");
    key("ctrl+a");
    x("xdotool", ["type", "--delay", "30", path]);
    if (round === 0) {
      await painted(dialog);
      screenshot(dialog, shot);
    }
    for (let tries = 0; tries < 5 && find(); tries++) {
      // The dialog may close between the search and the focus: a window gone by then has taken the path.
      if (spawnSync("xdotool", ["windowfocus", "--sync", dialog]).status !== 0) break;
      key("Return");
      await pause(700);
    }
    if (await until(() => !find(), 10000)) return;
  }
  assert.fail(`the system's dialog "${title}" took ${path}`);
}

/**
 * File > Settings… > Your brand: the business name, then the logo chosen
 * through the system's file dialog; answers once the logo shows, with
 * Settings still open. `form` is the program's accessible form.
 */
export async function chooseBrand(form, id, name, logo, shot) {
  keys("alt+f", "g");
  await form.press(id, /tab/, /^Your brand$/);
  await form.fill(id, /^Business name/, name);
  await form.press(id, /push button/, /^Choose a picture…$/);
  await answerFileDialog("Choose your logo", logo, shot, true);
  await form.node(/image/, /^Your logo$/, 20000);
}

/** Polls `check` (which may answer a promise) until it answers something truthy or `ms` pass; answers its last answer. */
export async function until(check, ms = 20000) {
  const end = Date.now() + ms * PATIENCE;
  for (;;) {
    const answer = await check();
    if (answer || Date.now() > end) return answer;
    await pause(250);
  }
}

/** Opens the View menu and chooses the item, shown on screen, whose name starts with `label`. */
/** Opens a menu by its access key (`key`, "alt+f") and clicks its item that starts with `label`. */
export async function fromMenu(session, id, key, label) {
  keys(key);
  const item = await until(
    () =>
      accessibleNodes(session).find(
        (n) => /^(check )?menu item$/.test(n.role) && n.name?.startsWith(label) && n.box?.[2] > 0,
      ),
    10000,
  );
  assert.ok(item, `the ${key} menu lists ${label}`);
  clickNode(id, item);
}

export const fromViewMenu = (session, id, label) => fromMenu(session, id, "alt+v", label);

/**
 * Waits for a node with a box on screen that `match` accepts (in the program
 * named `program`, a tests-only one too); fails naming `what` and listing
 * what the window shows.
 */
export async function shown(session, what, match, program = "marrowlace") {
  const node = await until(
    () => accessibleNodes(session, program).find((n) => match(n) && n.box?.[2] > 0 && n.box?.[3] > 0),
    15000,
  );
  assert.ok(
    node,
    `${what} is shown; the window shows: ${JSON.stringify(accessibleNodes(session, program).map((n) => [n.role, n.name]))}`,
  );
  return node;
}

/**
 * The built interface served on loopback and Debian's chromium, started
 * before the file's tests and closed after them; answers a holder whose
 * `url` and `browser` are set once started.
 */
export function chromiumForTests() {
  const held = { url: "", browser: null };
  let server;
  let chrome;
  before(async () => {
    server = await serveFolder();
    chrome = await startBrowser();
    held.url = server.url;
    held.browser = chrome.browser;
  });
  after(async () => {
    await chrome?.close();
    await server?.close();
  });
  return held;
}
