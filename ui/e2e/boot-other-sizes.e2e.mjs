// Make other sizes in the real program: a 100 × 100 graphghan chart titled
// "Owl" (with its craft's gauge), File > Make other sizes…: Baby, Throw and
// Twin are chosen, each card with its picture and "✓ Rows checked"; a card's
// picture opens the large view, which Escape closes alone; Make 3 files
// through the system's folder dialog says "Made 3 files. Open one?", the
// folder holds the three chart files, each a chart of its card's cells with
// a title of its own, a new id and a thumbnail; "Open Owl – Baby.marrowlace"
// opens it in a tab. A cross-stitch chart shows Twin as too big to edit.
// Screenshots in build/screenshots.
import { test, before } from "node:test";
import assert from "node:assert/strict";
import { mkdtempSync, readdirSync, realpathSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { x } from "./support/program.mjs";
import { accessibleForm } from "./support/accessible-form.mjs";
import {
  accessibleSession,
  answerFileDialog,
  chartWindow,
  keys,
  makeCharts,
  painted,
  runTsx,
  screenshot,
  shownNode as shown,
  until,
  windowTitled,
} from "./boot-support.mjs";

const FILES = ["Owl – Baby.marrowlace", "Owl – Throw.marrowlace", "Owl – Twin.marrowlace"];
let charts;

before(() => {
  charts = makeCharts("Owl:100x100", "Sampler:60x60:crossStitch");
});

const said = (session, pattern) => shown(session, (n) => [n.name, n.text].some((w) => pattern.test(w ?? "")));

/** Runs `body` (session, form, program, window id) with the program started on `chart` and File > Make other sizes… open. */
async function withSizesDialog(chart, name, body) {
  const session = await accessibleSession();
  const form = accessibleForm(session, "marrowlace");
  let program;
  try {
    program = session.launch([chart]);
    const id = await chartWindow(program, name, [1280, 900]);
    const item = await form.menu(id, "alt+f", /^Make other sizes…/);
    assert.ok(!item.states?.includes("disabled"), "Make other sizes… is enabled with a chart open");
    await form.press(id, /menu item/, /^Make other sizes…/);
    await form.node(/push button/, /^Make \d+ files?$/, 20000);
    await body(session, form, program, id);
  } finally {
    await program?.stop();
    session.close();
  }
}

test("three sizes of a graphghan chart are made into a folder and one opens in a tab", async () => {
  const out = realpathSync(mkdtempSync(join(tmpdir(), "vq-boot-sizes-")));
  await withSizesDialog(charts.Owl, "Owl", async (session, form, program, id) => {
    const checked = () => form.nodes().filter((n) => /^✓ Rows checked$/.test(n.text ?? n.name ?? "")).length;
    assert.ok(await until(() => checked() === 3, 60000), `three cards are checked: ${form.texts()}`);
    for (const name of [/^Baby 40 × 40 in$/, /^Throw 50 × 60 in$/, /^Twin 66 × 90 in$/])
      assert.ok(await form.node(/toggle button|push button/, name, 5000), `the ${name} chip is shown`);
    const pictures = form.nodes().filter((n) => /push button/.test(n.role) && /^Show .* larger$/.test(n.name ?? ""));
    assert.equal(pictures.length, 4, "this chart and the three sizes have pictures");
    const cells = form
      .nodes()
      .map((n) => n.text ?? n.name ?? "")
      .filter((w) => /^[\d,]+ × [\d,]+ cells$/.test(w))
      .map((w) => w.match(/[\d,]+/g).map((d) => Number(d.replace(/,/g, ""))));
    assert.deepEqual(cells[0], [100, 100], `this chart's cells: ${cells}`);
    assert.ok(await said(session, /^Make 3 files$/), "Make offers the three");
    await painted(id);
    screenshot(id, "boot-other-sizes-dialog");

    // The large view, closed alone by Escape.
    await form.press(id, /push button/, /^Show Twin 66 × 90 in larger$/);
    await form.node(/push button/, /^Close the large view$/, 10000);
    await painted(id);
    screenshot(id, "boot-other-sizes-large");
    keys("Escape");
    assert.ok(
      await until(() => !form.nodes().some((n) => n.name === "Close the large view" && n.box?.[2] > 0), 10000),
      "Escape closes the large view",
    );
    assert.ok(await form.node(/push button/, /^Make 3 files$/, 5000), "the dialog stays open");

    // Make 3 files into the folder chosen in the system's folder dialog.
    await form.press(id, /push button/, /^Make 3 files$/);
    await answerFileDialog("Choose where to save the new sizes", `${out}/`, "boot-other-sizes-folder-dialog", true);
    assert.ok(
      await until(() => said(session, /^Made 3 files\. Open one\?$/), 60000),
      `the set is made: ${readdirSync(out)}; ${form.texts()}`,
    );
    assert.deepEqual(readdirSync(out).sort(), [...FILES].sort(), "the folder holds the three files");
    await painted(id);
    screenshot(id, "boot-other-sizes-made");

    const read = JSON.parse(
      runTsx("reading the sizes", ["e2e/other-sizes-read.ts", ...FILES.map((f) => join(out, f))]),
    );
    read.forEach((chart, i) => {
      assert.deepEqual([chart.cols, chart.rows], cells[i + 1], `${FILES[i]} has its card's cells`);
      assert.equal(chart.title, FILES[i].replace(/\.marrowlace$/, ""), `${FILES[i]} is titled after its file`);
      assert.ok(chart.thumbnail > 0, `${FILES[i]} has a thumbnail`);
    });
    assert.equal(new Set(read.map((chart) => chart.id)).size, 3, "each file is a chart of its own");

    const opening = program.lines.length;
    await form.press(id, /push button/, /^Open Owl – Baby\.marrowlace$/);
    const opened = await windowTitled(/^Owl – Baby — Marrowlace$/, 30000);
    assert.ok(opened, "Owl – Baby opens in a tab");
    try {
      await form.node(/page tab/, /^Owl – Baby/, 10000);
    } catch (error) {
      // What the program said, so that a run elsewhere shows why the tab is not there.
      error.message += `\nthe program's last lines:\n${program.lines.slice(opening).slice(-40).join("\n")}`;
      throw error;
    }
    await program.waitFor(/\[shell\] chart painted/, opening);
    await painted(id);
    screenshot(id, "boot-other-sizes-opened");
  });
});

test("a cross-stitch chart shows Twin as too big to edit smoothly", async () => {
  await withSizesDialog(charts.Sampler, "Sampler", async (session, form, program, id) => {
    assert.ok(
      await until(
        () => said(session, /^Too big to edit smoothly \(924 × 1,260\)\. Try a thicker yarn or a smaller size\.$/),
        60000,
      ),
      `Twin is too big: ${form.texts()}`,
    );
    assert.ok(await until(() => said(session, /^Make 2 files$/), 60000), "the two others can be made");
    assert.ok(await said(session, /^On 14-count fabric\.$/), "the note names the fabric");
    x("xdotool", ["windowfocus", "--sync", id]);
    await painted(id);
    screenshot(id, "boot-other-sizes-cross-stitch");
  });
});
