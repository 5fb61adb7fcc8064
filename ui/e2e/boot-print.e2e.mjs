// Printing in the real program: a chart, File > Print / Export (Ctrl+P), the
// dialog's preview, the Written and Both packages, Save PDF through the
// system's file dialog; the written file passes qpdf --check, pdffonts and
// pdftotext, has the pages the preview counted and reads back the chart's
// written rows. Screenshots in build/screenshots.
import { test, before } from "node:test";
import assert from "node:assert/strict";
import { existsSync, mkdtempSync, realpathSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { x } from "./support/program.mjs";
import {
  accessibleSession,
  answerFileDialog,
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

let charts;

before(() => {
  charts = makeCharts("Owl:60x60");
});

/** The system's save dialog of that title, answered with `path`. */
const answerSaveDialog = (path, title = "Save PDF") =>
  answerFileDialog(title, path, `boot-print-save-dialog-${title.split(" ")[1].toLowerCase()}`);

/**
 * The chart's window once it is painted, with the print dialog asked for
 * (Ctrl+P) and its settings swapped in once the preparation worker has
 * written the chart's rows: that is waited for in the program's log, never
 * by reading the page while it changes.
 */
async function openPrintDialog(program) {
  await program.waitFor(/page loaded: app:\/\/localhost\/index\.html/);
  const { id } = await windowTitled(/^Owl — Marrowlace$/);
  await program.waitFor(/\[shell\] chart painted/);
  x("xdotool", ["windowfocus", "--sync", id]);
  const asked = program.lines.length;
  keys("ctrl+p");
  await program.waitFor(/\[print\] written rows included \d+ ms/, asked);
  await pause(500);
  return id;
}

test("File > Print / Export previews the pages and Save PDF writes a file the PDF tools accept", async () => {
  const folder = realpathSync(mkdtempSync(join(tmpdir(), "vq-boot-print-")));
  const target = join(folder, "Owl pattern.pdf");
  const session = await accessibleSession();
  let program;
  try {
    program = session.launch([charts.Owl]);
    const id = await openPrintDialog(program);

    const pageCount = () => {
      const node = shown(session, (n) => /^Page \d+ of \d+:/.test(n.name ?? ""));
      return node ? Number(/^Page \d+ of (\d+)/.exec(node.name)[1]) : null;
    };
    const preview = await until(() => shown(session, (n) => /^Page 1 of \d+/.test(n.name ?? "")), 30000);
    assert.ok(preview, "the dialog previews its first page");
    await painted(id);
    screenshot(id, "boot-print-dialog");

    // Written drops the chart pages; Both brings them back beside the written rows.
    const tile = (name) => shown(session, (n) => n.role === "radio button" && (n.name ?? "").startsWith(name));
    const both = pageCount();
    click(id, tile("Written"));
    const written = await until(() => {
      const count = pageCount();
      return count !== null && count < both ? count : null;
    }, 20000);
    assert.ok(written, `Written prints fewer pages than Both (${both})`);
    for (
      let step = 0;
      step < written && !shown(session, (n) => /^Page \d+ of \d+: Written rows$/.test(n.name ?? ""));
      step++
    ) {
      click(
        id,
        shown(session, (n) => n.role === "push button" && n.name === "Next page"),
      );
      await pause(400);
    }
    assert.ok(
      await until(() => shown(session, (n) => /^Page \d+ of \d+: Written rows$/.test(n.name ?? "")), 10000),
      "the preview reaches the first page of written rows",
    );
    await painted(id);
    screenshot(id, "boot-print-written-rows");
    click(id, tile("Both"));
    assert.ok(await until(() => pageCount() === both, 20000), "Both prints the chart pages again");
    const total = both;

    const save = shown(session, (n) => n.role === "push button" && n.name === "Save PDF…");
    assert.ok(save, "Save PDF is offered");
    click(id, save);
    await answerSaveDialog(target);
    assert.ok(
      await until(
        () =>
          existsSync(target) &&
          shown(session, (n) => [n.name, n.text].some((words) => /^Saved Owl pattern\.pdf/.test(words ?? ""))),
        30000,
      ),
      "the file is written and the toast says so",
    );
    screenshot(id, "boot-print-saved");

    run("qpdf", ["--check", target]);
    assert.match(run("pdfinfo", [target]), new RegExp(`Pages: +${total}\\n`));
    const fonts = run("pdffonts", [target]).split("\n").slice(2).filter(Boolean);
    assert.ok(fonts.length >= 2 && fonts.every((line) => / yes yes /.test(line)), fonts.join("\n"));
    const text = run("pdftotext", [target, "-"]);
    assert.ok(text.includes("Owl"), "the title reads back as text");
    for (const row of ["Row 1 (RS, right to left):", "Row 2 (WS, left to right):", "Row 60 (WS, left to right):"])
      assert.ok(text.includes(row), `${row} reads back`);
    assert.match(
      text,
      /checked against the chart\. Rows \d+–\d+: page \d+\./,
      "each page of written rows says its rows were checked and where the others are",
    );
  } finally {
    await program?.stop();
    session.close();
  }
});

test("Save picture writes the whole chart as one PNG at the chosen size", async () => {
  const folder = realpathSync(mkdtempSync(join(tmpdir(), "vq-boot-picture-")));
  const target = join(folder, "Owl poster.png");
  const session = await accessibleSession();
  let program;
  try {
    program = session.launch([charts.Owl]);
    const id = await openPrintDialog(program);
    assert.ok(
      await until(() => shown(session, (n) => /^Page 1 of \d+/.test(n.name ?? "")), 30000),
      "the dialog previews its first page",
    );
    const save = await until(
      () => shown(session, (n) => n.role === "push button" && n.name === "Save picture…"),
      10000,
    );
    assert.ok(save, "Save picture is offered");
    click(id, save);
    await answerSaveDialog(target, "Save picture");
    assert.ok(
      await until(
        () =>
          existsSync(target) &&
          shown(session, (n) => [n.name, n.text].some((words) => /^Saved Owl poster\.png/.test(words ?? ""))),
        30000,
      ),
      "the picture is written and the toast says so",
    );
    screenshot(id, "boot-print-picture-saved");
    run("pngcheck", [target]);
    // 60 squares of 24 pixels (a graphghan square is 1.125 times as wide as high) with the number gutters on both sides.
    const [width, height] = run("identify", ["-format", "%w %h", target]).split(" ").map(Number);
    assert.ok(width > 60 * 24 * 1.125 && width < 60 * 24 * 1.125 + 120, `width ${width}`);
    assert.equal(height, Math.round((60 * 10 + 38) * 2.4));
  } finally {
    await program?.stop();
    session.close();
  }
});
