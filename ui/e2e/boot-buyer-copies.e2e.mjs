// Buyer copies in the real program: File > Copies for buyers… without pages
// says so and leads to Print / Export; from there "Buyer copies…" takes
// three pasted buyers (one of them Łucja) into three PDFs in a folder chosen
// in the system's folder dialog, each passing qpdf --check with its visible
// line and hidden mark in pdftotext and its packet in pdfinfo -meta, and
// three entries in the copies log; a batch of 120 stopped once its tenth
// copy leaves what it says it made in the folder and the log. After a drawing
// and Save as, the print dialog and a buyer copy carry the new name, and Undo
// takes back the drawing. Screenshots in build/screenshots.
import { test, before } from "node:test";
import assert from "node:assert/strict";
import { existsSync, mkdtempSync, readFileSync, realpathSync } from "node:fs";
import { tmpdir } from "node:os";
import { dirname, join } from "node:path";
import { x } from "./support/program.mjs";
import {
  accessibleSession,
  answerFileDialog,
  clickNode as click,
  keys,
  localData,
  makeCharts,
  painted,
  run,
  screenshot,
  shownNode as shown,
  until,
  windowTitled,
} from "./boot-support.mjs";
import { button, makeCopies, pdfsIn, saying } from "./boot-buyer-copies-flow.mjs";
import { BANDS, bandAt, cellsShow, drawStroke, settledChartBox } from "./boot-chart-cells.mjs";

let charts;

before(() => {
  // Big enough that one copy takes a while, so a stop lands during a copy.
  charts = makeCharts("Finch:160x160", "Lark:40x30");
});

test("buyer copies from the File menu and the print dialog, made, checked and stopped", async () => {
  const folder = realpathSync(mkdtempSync(join(tmpdir(), "vq-buyer-copies-")));
  const stopFolder = realpathSync(mkdtempSync(join(tmpdir(), "vq-buyer-stop-")));
  const session = await accessibleSession();
  let program;
  try {
    program = session.launch([charts.Finch]);
    await program.waitFor(/page loaded: app:\/\/localhost\/index\.html/);
    const { id } = await windowTitled(/^Finch — Marrowlace$/);
    await program.waitFor(/\[shell\] chart painted/);
    x("xdotool", ["windowfocus", "--sync", id]);

    // From the File menu there are no pages yet: the dialog says so and leads to Print / Export.
    keys("alt+f", "b");
    const back = await until(() => button(session, "Change pages in Print / Export"), 20000);
    assert.ok(back, "the dialog offers the way back to Print / Export");
    assert.ok(saying(session, /^Choose what to include in Print \/ Export first\.$/), "it says to choose pages");
    await painted(id);
    screenshot(id, "boot-buyer-copies-no-pages");
    click(id, back);
    assert.ok(
      await until(() => shown(session, (n) => /^Page 1 of \d+/.test(n.name ?? "")), 60000),
      "the print dialog opened",
    );
    keys("Escape");
    assert.ok(await until(() => !button(session, "Buyer copies…"), 10000), "the print dialog closed");

    await makeCopies(
      session,
      id,
      program,
      ["Łucja Nowak, 1001", "North Mill; 1002", "Ann Reader"],
      folder,
      "boot-buyer-copies-pasted",
    );
    assert.ok(
      await until(() => pdfsIn(folder).length === 3 && saying(session, /^Made 3 copies in /), 120000),
      "three copies are written and the toast says so",
    );
    await painted(id);
    screenshot(id, "boot-buyer-copies-made");
    const files = pdfsIn(folder).sort();
    assert.deepEqual(
      files,
      ["Finch – Ann Reader.pdf", "Finch – Łucja Nowak – 1001.pdf", "Finch – North Mill – 1002.pdf"].sort(),
    );
    for (const [file, line] of [
      ["Finch – Łucja Nowak – 1001.pdf", "Licensed to Łucja Nowak · Order 1001"],
      ["Finch – Ann Reader.pdf", "Licensed to Ann Reader"],
    ]) {
      const path = join(folder, file);
      run("qpdf", ["--check", path]);
      const text = run("pdftotext", [path, "-"]);
      assert.ok(text.includes(line), `${file} shows "${line}"`);
      assert.match(text, /Marrowlace buyer mark: [A-Za-z0-9_-]{16,}/, `${file} carries the hidden mark`);
      const meta = run("pdfinfo", ["-meta", path]);
      assert.match(meta, /<vqb:mark>[A-Za-z0-9_-]+<\/vqb:mark>/, `${file} carries the XMP packet`);
    }
    const logFile = join(localData(session), "buyer-copies.json");
    const logged = () => (existsSync(logFile) ? JSON.parse(readFileSync(logFile, "utf8")).copies : []);
    assert.deepEqual(
      logged().map((e) => [e.name, e.order, e.file]),
      [
        ["Łucja Nowak", "1001", "Finch – Łucja Nowak – 1001.pdf"],
        ["North Mill", "1002", "Finch – North Mill – 1002.pdf"],
        ["Ann Reader", "", "Finch – Ann Reader.pdf"],
      ],
    );

    // A hundred and twenty buyers, stopped once the tenth copy is under way (a copy takes a fraction of a
    // second, so a short batch could end before Stop lands): the copy being made when Stop
    // lands is dropped, so what the dialog counts is what the folder and the log hold. Stop stays
    // where it was as the count gains a digit, so a press aimed a copy earlier still lands on it.
    const many = Array.from({ length: 120 }, (_, i) => `Buyer ${i + 1}`);
    await makeCopies(session, id, program, many, stopFolder, "boot-buyer-copies-many");
    assert.ok(await until(() => saying(session, /^Making copy [1-9] of 120…/), 120000), "the first copies are made");
    const early = button(session, "Stop");
    assert.ok(
      await until(() => saying(session, /^Making copy [1-9]\d of 120…/), 120000),
      "the tenth copy is being made",
    );
    const later = button(session, "Stop");
    assert.deepEqual(later.box, early.box, "Stop has not moved");
    click(id, later);
    const stopped = await until(() => saying(session, /^Stopped after \d+ copies\. The rest weren't made\.$/), 120000);
    assert.ok(stopped, "the dialog says where it stopped");
    const made = Number(/(\d+) copies/.exec(stopped.name || stopped.text)[1]);
    await painted(id);
    screenshot(id, "boot-buyer-copies-stopped");
    assert.ok(made >= 9 && made < 120, `stopped after ${made} of 120`);
    assert.equal(pdfsIn(stopFolder).length, made);
    assert.equal(logged().length, 3 + made);
  } finally {
    await program?.stop();
    session.close();
  }
});

test("after Save as the print dialog and the buyer copies carry the new name, and Undo takes back the drawing", async () => {
  const folder = realpathSync(mkdtempSync(join(tmpdir(), "vq-buyer-renamed-")));
  const session = await accessibleSession();
  let program;
  try {
    program = session.launch([charts.Lark]);
    await program.waitFor(/page loaded: app:\/\/localhost\/index\.html/);
    let { id } = await windowTitled(/^Lark — Marrowlace$/);
    await program.waitFor(/\[shell\] chart painted/);
    const box = await settledChartBox(id, "boot-buyer-renamed-opened", 40, 30);
    x("xdotool", ["windowfocus", "--sync", id]);

    // Band 4 along row 26 (clear of the toasts), then File > Save as "Wren".
    keys("4");
    const stroke = Array.from({ length: 10 }, (_, i) => [2 + i, 26]);
    drawStroke(id, box, stroke);
    const drawn = stroke.map(([col, row]) => [col, row, BANDS[3]]);
    assert.deepEqual(await cellsShow(id, "boot-buyer-renamed-drawn", box, drawn), []);
    keys("ctrl+shift+s");
    const wren = join(dirname(charts.Lark), "Wren.marrowlace");
    await answerFileDialog("Save a copy as", wren, "boot-buyer-renamed-save-dialog");
    ({ id } = await windowTitled(/^Wren — Marrowlace$/));
    assert.ok(await until(() => existsSync(wren), 20000), "the copy is written");
    x("xdotool", ["windowfocus", "--sync", id]);

    keys("ctrl+p");
    const titled = await until(() => shown(session, (n) => n.name === "Print / Export · Wren"), 60000);
    assert.ok(titled, "the print dialog is titled with the new name");
    await painted(id);
    screenshot(id, "boot-buyer-renamed-print");
    keys("Escape");
    assert.ok(await until(() => !button(session, "Buyer copies…"), 10000), "the print dialog closed");
    await makeCopies(session, id, program, ["Ann Reader", "Bo Lind"], folder, "boot-buyer-renamed-pasted");
    assert.ok(await until(() => saying(session, /^Made 2 copies in /), 120000), "the copies are made");
    assert.deepEqual(pdfsIn(folder).sort(), ["Wren – Ann Reader.pdf", "Wren – Bo Lind.pdf"]);
    const text = run("pdftotext", [join(folder, "Wren – Ann Reader.pdf"), "-"]);
    assert.ok(text.includes("Wren") && !text.includes("Lark"), "the copies are titled with the new name");

    // Undo takes back the drawing, not the name.
    keys("Escape");
    assert.ok(await until(() => !button(session, "Buyer copies…"), 10000), "the dialogs closed");
    x("xdotool", ["windowfocus", "--sync", id]);
    keys("ctrl+z");
    const undone = stroke.map(([col, row]) => [col, row, bandAt(col, row)]);
    assert.deepEqual(await cellsShow(id, "boot-buyer-renamed-undone", box, undone), []);
    assert.ok(await windowTitled(/^Wren — Marrowlace$/), "the tab keeps the new name");
  } finally {
    await program?.stop();
    session.close();
  }
});
