// The keyboard keeps its place in the real program when a system file or
// folder dialog closes and when a dialog swaps its content: the report's
// "Copy for email" gives way to its result, whose Done then takes Return;
// Settings > Your brand > Choose a picture…, Print / Export > Save PDF… and
// Shop pictures > Save 9 pictures… each hand the focus back to the button
// that opened the system's dialog: Return opens that system dialog again,
// and once it is cancelled Escape closes the program's dialog. Screenshots
// in build/screenshots (boot-focus-*). Ctrl+Shift+Tab steps back through the
// tabs as Ctrl+Tab steps on.
import { test, before } from "node:test";
import { spawnSync } from "node:child_process";
import assert from "node:assert/strict";
import { existsSync, mkdirSync, mkdtempSync, readdirSync, realpathSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { x } from "./support/program.mjs";
import { accessibleForm } from "./support/accessible-form.mjs";
import {
  accessibleSession,
  answerFileDialog,
  chartWindow,
  clickNode as click,
  keys,
  makeCharts,
  painted,
  run,
  screenshot,
  until,
} from "./boot-support.mjs";

let charts;
before(() => {
  charts = makeCharts("Owl:40x40", "Alpha:10x10", "Beta:10x10");
});

test("after a system dialog or a swapped dialog the focus is where the keyboard left it", async () => {
  const folder = realpathSync(mkdtempSync(join(tmpdir(), "vq-boot-focus-")));
  const logo = join(folder, "logo.png");
  run("convert", ["-size", "200x100", "xc:none", "-fill", "#2a5ab0", "-draw", "rectangle 8,8 191,91", logo]);
  const pictures = join(folder, "pictures");
  mkdirSync(pictures);
  const session = await accessibleSession();
  const form = accessibleForm(session, "marrowlace");
  const focused = () => JSON.stringify(form.nodes().find((n) => n.focused));
  const systemDialog = (title) =>
    spawnSync("xdotool", ["search", "--onlyvisible", "--name", `^${title}$`], { encoding: "utf8" }).stdout.trim();
  /** Return on the button that has the focus opens the system's dialog titled `title` again; Escape cancels it. */
  async function opensAgain(id, title) {
    x("xdotool", ["windowfocus", "--sync", id]);
    keys("Return");
    const again = await until(() => systemDialog(title), 20000);
    assert.ok(again, `Return opened "${title}" again: the focus was on ${focused()}`);
    x("xdotool", ["windowfocus", "--sync", again.split("\n")[0]]);
    keys("Escape");
    assert.ok(await until(() => !systemDialog(title), 10000), `"${title}" was cancelled`);
  }
  const dialogShown = (name) =>
    form.nodes().some((n) => n.role === "dialog" && name.test(n.name ?? "") && n.box?.[2] > 0);
  let program;
  try {
    program = session.launch([charts.Owl]);
    const id = await chartWindow(program, "Owl", [1280, 860]);

    // The report: Copy for email swaps the form for its result; Return presses Done.
    const report = await form.menu(id, "alt+h", /^Report a problem/);
    click(id, report);
    await form.node(/^dialog$/, /^Send feedback$/);
    x("xdotool", ["type", "--delay", "30", "The palette went blank"]);
    await until(() => form.texts().includes("The palette went blank"));
    await form.press(id, /push button/, /^Copy for email$/);
    await form.node(/push button/, /^Done$/);
    await painted(id);
    screenshot(id, "boot-focus-report-copied");
    keys("Return");
    assert.ok(await until(() => !dialogShown(/^Send feedback$/), 10000), `Return pressed Done: ${focused()}`);

    // Settings > Your brand > Choose a picture…: the logo's button keeps the focus; Escape closes Settings.
    keys("ctrl+comma");
    await form.press(id, /tab/, /^Your brand$/);
    await form.press(id, /push button/, /^Choose a picture…$/);
    await answerFileDialog("Choose your logo", logo, "boot-focus-logo-dialog", true);
    await form.node(/image/, /^Your logo$/, 20000);
    await painted(id);
    screenshot(id, "boot-focus-logo-chosen");
    await opensAgain(id, "Choose your logo");
    keys("Escape");
    assert.ok(await until(() => !dialogShown(/^Settings$/), 10000), "Escape closed Settings");

    // Print / Export > Save PDF…: the button keeps the focus; Escape closes the dialog.
    x("xdotool", ["windowfocus", "--sync", id]);
    keys("ctrl+p");
    // Save PDF… is pressed once the pages are ready (it is disabled until then).
    assert.ok(
      await until(() => {
        const save = form.nodes().find((n) => /push button/.test(n.role) && n.name === "Save PDF…" && n.box?.[2] > 0);
        return save && !save.states?.includes("disabled");
      }, 60000),
      "Save PDF… is enabled",
    );
    // The dialog settles where it will stay (it grows as its pages come) before the button is clicked.
    await painted(id);
    await form.press(id, /push button/, /^Save PDF…$/);
    const pdf = join(folder, "Owl.pdf");
    await answerFileDialog("Save PDF", pdf, "boot-focus-pdf-dialog");
    assert.ok(await until(() => existsSync(pdf), 60000), "the PDF is written");
    await painted(id);
    screenshot(id, "boot-focus-pdf-saved");
    await opensAgain(id, "Save PDF");
    keys("Escape");
    assert.ok(await until(() => !dialogShown(/^Print \/ Export/), 10000), "Escape closed Print / Export");

    // File > Save shop pictures… > Save 9 pictures…: the folder dialog answered with Return gives the focus back.
    const item = await form.menu(id, "alt+f", /^Save shop pictures…/);
    click(id, item);
    await form.node(/push button/, /^Save 9 pictures…$/, 60000);
    await form.press(id, /push button/, /^Save 9 pictures…$/);
    await answerFileDialog("Choose a folder for the pictures", `${pictures}/`, "boot-focus-folder-dialog", true);
    assert.ok(await until(() => readdirSync(pictures).length === 9, 180000), "the nine pictures are saved");
    await form.node(/push button/, /^Save 9 pictures…$/, 60000);
    await painted(id);
    screenshot(id, "boot-focus-pictures-saved");
    await opensAgain(id, "Choose a folder for the pictures");
    keys("Escape");
    assert.ok(await until(() => !dialogShown(/^Shop pictures/), 10000), "Escape closed Shop pictures");
  } finally {
    await program?.stop();
    session.close();
  }
});

test("Ctrl+Shift+Tab goes to the tab before, Ctrl+Tab to the one after", async () => {
  const session = await accessibleSession();
  let program;
  try {
    program = session.launch([charts.Alpha, charts.Beta, charts.Owl]);
    const id = await chartWindow(program, "Owl");
    const title = () => spawnSync("xdotool", ["getwindowname", id], { encoding: "utf8" }).stdout.trim();
    for (const [chord, name] of [
      ["ctrl+shift+Tab", "Beta"],
      ["ctrl+shift+Tab", "Alpha"],
      ["ctrl+Tab", "Beta"],
    ]) {
      x("xdotool", ["windowfocus", "--sync", id]);
      keys(chord);
      assert.ok(await until(() => title() === `${name} — Marrowlace`, 10000), `${chord} shows ${name}: ${title()}`);
    }
  } finally {
    await program?.stop();
    session.close();
  }
});
