// Bringing in a PDF chart in the real program: File > Bring in a PDF chart…
// with a locked PDF shows why it can't be read; with our own print of a
// 40 × 70 chart over two pages, both pages are chosen, joined, their key
// read as 6 colours, the first given a colour typed as hex (the program's
// yarn library has no lines, so no yarn can be picked and the key step says
// so), checked, and opened as a new chart of the printed cells with the
// "brought in" notice; the saved file carries its record and the typed
// colour, and Undo leaves the blank chart; one page alone goes through the
// grid step, whose corner moves by keys and reads again, to the check step,
// where the chart is shown over the page. Screenshots in
// build/screenshots/chart-photo-*.png.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { mkdtempSync, readFileSync, realpathSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join, resolve } from "node:path";
import { x } from "./support/program.mjs";
import {
  accessibleNodes,
  accessibleSession,
  answerFileDialog,
  clickNode,
  isButton,
  keys,
  logLines,
  painted,
  screenshot,
  settled,
  until,
  windowTitled,
} from "./boot-support.mjs";
import { nodeNamed, press, saveAs, savedWhen, startOnHome, typeInField } from "./boot-photo-flow.mjs";

const UI = resolve(import.meta.dirname, "..");
const DIALOG = "Choose a chart";

let scratch;
let chart;
let session;
let program;
let id;

const texts = () =>
  accessibleNodes(session)
    .map((n) => `${n.name ?? ""} ${n.text ?? ""}`)
    .join("\n");
const showsText = (text, ms = 60000) => until(() => texts().includes(text), ms);

/** File > Bring in a PDF chart…, the file answered in the system's dialog. */
async function bringIn(path, shot) {
  x("xdotool", ["windowfocus", "--sync", id]);
  keys("alt+f");
  await press(session, id, "menu item", (n) => n.startsWith("Bring in a PDF chart"));
  await answerFileDialog(DIALOG, path, shot);
}

/** Clicks the first shown button of that name, whichever button role the tree gives it. */
async function pressButton(name) {
  const found = await until(() =>
    accessibleNodes(session).find((n) => isButton(n) && n.name === name && n.box?.[2] > 0),
  );
  assert.ok(found, `a button ${name} is shown`);
  clickNode(id, found);
}

/** The run-length cells of one saved row ("3x0 18x2 …") as one palette key per column. */
const rowKeys = (row) =>
  row.split(" ").flatMap((run) => {
    const [count, key] = run.split("x").map(Number);
    return Array(count).fill(key);
  });

before(async () => {
  scratch = realpathSync(mkdtempSync(join(tmpdir(), "vq-boot-chart-photo-")));
  execFileSync("npx", ["tsx", join(UI, "e2e/pdf-facility-fixtures.ts"), scratch], { cwd: UI, stdio: "inherit" });
  chart = JSON.parse(readFileSync(join(scratch, "pattern.json"), "utf8"));
  const pattern = join(scratch, "pattern.pdf");
  execFileSync("qpdf", ["--encrypt", "secret", "secret", "256", "--", pattern, join(scratch, "locked.pdf")]);
  session = await accessibleSession();
  ({ program, id } = await startOnHome(session, [1280, 900]));
});

after(async () => {
  await program?.stop();
  session?.close();
  if (scratch) rmSync(scratch, { recursive: true, force: true });
});

test("a locked PDF says it can't be read, with a way back", async () => {
  await bringIn(join(scratch, "locked.pdf"), "chart-photo-dialog");
  assert.ok(await showsText("This PDF is locked, so it can’t be read."), `the locked text:\n${texts()}`);
  await painted(id);
  screenshot(id, "chart-photo-locked");
  await press(session, id, "push button", (n) => n === "Back");
  await nodeNamed(session, "heading", (n) => n === "What are you making?");
});

test("both pages of a printed 40 × 70 chart become a new chart of its cells, with its record and notice", async () => {
  try {
    await bringIn(join(scratch, "pattern.pdf"), "chart-photo-dialog-pattern");
    await nodeNamed(session, "toggle button", (n) => n.startsWith("Page 2"), 60000);
    await press(session, id, "toggle button", (n) => n.startsWith("Page 1"));
    await press(session, id, "toggle button", (n) => n.startsWith("Page 2"));
    assert.ok(await showsText("2 pages will be joined into one chart."));
    await painted(id);
    screenshot(id, "chart-photo-pages");

    await press(session, id, "push button", (n) => n === "Join and go on");
    assert.ok(
      await showsText("We read 6 colors, names and symbols from the page.", 120000),
      `the key step:\n${texts()}`,
    );
    assert.ok(await showsText("No yarn lines are installed yet, so there are no yarns to pick."));
    assert.ok(await showsText("0 of 6 have a yarn. You can finish this later."));
    // The first colour typed by hand.
    await pressButton("Use Hex or RGB…");
    await typeInField(session, id, "Hex", "#3C8D5A");
    assert.ok(
      await until(() =>
        accessibleNodes(session).some((n) => n.role === "entry" && n.name === "Hex" && n.text === "#3C8D5A"),
      ),
      "the typed colour is taken",
    );
    await painted(id);
    screenshot(id, "chart-photo-key");

    await press(session, id, "push button", (n) => n === "Next: Check");
    assert.ok(await showsText("2,800 of 2,800 squares read clearly."), `the check step:\n${texts()}`);
    await painted(id);
    screenshot(id, "chart-photo-check");

    await press(session, id, "push button", (n) => n === "Open my chart");
    const made = (await windowTitled(/^pattern( \d+)? — Marrowlace$/, 30000)).id;
    // The accessibility tree is read only once the new chart's window holds
    // still: this web engine's accessibility bridge has crashed the page
    // when asked about the screen's nodes while they were being replaced.
    await settled(made);
    assert.ok(await showsText("Brought in from pattern.pdf · 40 × 70 blocks · 6 colors"), `the notice:\n${texts()}`);
    await nodeNamed(session, "embedded", (n) => n.includes("40 by 70"));
    await painted(made);
    screenshot(made, "chart-photo-chart");

    const path = join(scratch, "Brought.marrowlace");
    await saveAs(made, path);
    const saved = await savedWhen(path, (p) => p.extensions?.["marrowlace.broughtIn"] !== undefined);
    assert.deepEqual([saved.grid.cols, saved.grid.rows], [40, 70]);
    assert.equal(saved.extensions["marrowlace.broughtIn"].from, "pdf");
    assert.equal(saved.extensions["marrowlace.broughtIn"].version, 1);
    assert.equal(saved.palette.length, 6);
    const rgbOf = (key) => saved.palette.find((e) => e.key === key)?.rgb;
    assert.deepEqual(rgbOf(1), { r: 0x3c, g: 0x8d, b: 0x5a }, "the typed colour");
    const distance = (p, q) => Math.hypot(p.r - q.r, p.g - q.g, p.b - q.b);
    const cells = saved.cells.rows.flatMap(rowKeys);
    assert.equal(cells.length, 40 * 70);
    // The first colour's cells were one printed colour; every other cell keeps the printed colour.
    const printedFirst = new Set(cells.flatMap((key, i) => (key === 1 ? [JSON.stringify(chart.cells[i])] : [])));
    assert.equal(printedFirst.size, 1, "the first colour's cells share one printed colour");
    const far = cells.filter((key, i) => key !== 1 && (!rgbOf(key) || distance(rgbOf(key), chart.cells[i]) > 24));
    assert.equal(far.length, 0, "cells whose colour is not the printed one");

    // Undo takes the whole chart back to the blank one of its size.
    x("xdotool", ["windowfocus", "--sync", made]);
    keys("ctrl+z");
    keys("ctrl+s");
    const blank = await savedWhen(path, (p) => p.cells.rows.every((row) => row === "40x0"));
    assert.deepEqual([blank.grid.cols, blank.grid.rows], [40, 70]);
  } catch (error) {
    screenshot(id, "chart-photo-failed");
    console.log(
      logLines(session)
        .filter((l) => l.includes("chartPhoto") || l.includes("chart"))
        .join("\n"),
      program.lines.slice(-40).join("\n"),
    );
    throw error;
  }
});

test("one page of the print goes through the grid step, where a corner moved by keys reads the grid again, to the chart over the page", async () => {
  try {
    await bringIn(join(scratch, "pattern.pdf"), "chart-photo-dialog-one");
    await press(session, id, "toggle button", (n) => n.startsWith("Page 1"));
    await press(session, id, "push button", (n) => n === "Next: Grid");
    // The first page prints 58 of the chart's 70 rows.
    assert.ok(await showsText("We found 40 × 58 squares", 120000), `the grid step:\n${texts()}`);
    await painted(id);
    screenshot(id, "chart-photo-grid");

    const corner = await nodeNamed(session, "push button", (n) => n.startsWith("Drag the top left corner"));
    clickNode(id, corner);
    assert.ok(await until(() => accessibleNodes(session).some((n) => n.focused && n.name === corner.name)));
    keys("Right", "Right", "Down");
    assert.ok(await showsText("Updating…", 30000), "the moved corner starts a read");
    assert.ok(await until(() => !texts().includes("Updating…") && /We found \d+ × \d+ squares/.test(texts()), 120000));
    await painted(id);
    screenshot(id, "chart-photo-grid-moved");

    await press(session, id, "push button", (n) => n === "Next: Key");
    await press(session, id, "push button", (n) => n === "Next: Check");
    await nodeNamed(session, "radio button", (n) => n === "Side by side");
    assert.ok(texts().includes("Your chart"), "side by side shows the chart beside the page");
    await press(session, id, "radio button", (n) => n === "On top");
    await nodeNamed(session, "image", (n) => n === "Your chart over your photo");
    await painted(id);
    screenshot(id, "chart-photo-on-top");
    await press(session, id, "push button", (n) => n === "Back");
  } catch (error) {
    screenshot(id, "chart-photo-failed");
    throw error;
  }
});
