// The leak check in the real program: a buyer copy made through the print
// dialog is chosen in File > Check a leaked copy… and found in 3 of 3 places
// with the buyer's name; a 300 dpi PNG of its chart page drawn by pdftoppm
// reads from the grid alone with the log's name; a copy with a password is
// unreadable; an unrelated picture gets the scan wording. The check runs in the web view's worker. Screenshots in
// build/screenshots.
import { test, before } from "node:test";
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { copyFileSync, mkdtempSync, realpathSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { x } from "./support/program.mjs";
import {
  accessibleSession,
  answerFileDialog,
  clickNode as click,
  keys,
  logLines,
  makeCharts,
  painted,
  run,
  screenshot,
  until,
  windowTitled,
} from "./boot-support.mjs";
import { button, makeCopies, pdfsIn, saying } from "./boot-buyer-copies-flow.mjs";

let charts;

before(() => {
  charts = makeCharts("Finch:60x80");
});

/** The first page of a PDF whose text names a chart page. */
function chartPage(pdf) {
  const pages = Number(/Pages:\s+(\d+)/.exec(run("pdfinfo", [pdf]))[1]);
  for (let page = 1; page <= pages; page++)
    if (/Chart 1 of/.test(run("pdftotext", ["-f", String(page), "-l", String(page), pdf, "-"]))) return page;
  throw new Error("the copy has no chart page");
}

/** Opens the file dialog (from the dialog's button named `via`), chooses `path` and waits for `result`. */
async function check(session, id, via, path, result, shot) {
  const opener = await until(() => button(session, via), 20000);
  assert.ok(opener, `the dialog offers "${via}"`);
  click(id, opener);
  await answerFileDialog("Choose the copy to check", path, `${shot}-file-dialog`);
  const shown = await until(() => saying(session, result), 90000);
  await painted(id);
  screenshot(id, shot);
  const told = logLines(session).filter((line) => line.includes(" leak."));
  assert.ok(shown, `the check says ${result}; the log: ${told.join(" | ")}`);
}

test("a buyer copy, a picture of its chart page and an unrelated picture in the leak check", async () => {
  const folder = realpathSync(mkdtempSync(join(tmpdir(), "vq-leak-check-")));
  const session = await accessibleSession();
  let program;
  try {
    program = session.launch([charts.Finch]);
    await program.waitFor(/page loaded: app:\/\/localhost\/index\.html/);
    const { id } = await windowTitled(/^Finch — Marrowlace$/);
    await program.waitFor(/\[shell\] chart painted/);
    x("xdotool", ["windowfocus", "--sync", id]);

    await makeCopies(session, id, program, ["Ann Reader, 1042", "Bo Finch, 7"], folder, "boot-leak-check-copies");
    // A copy's name is taken before its bytes are written: the files are
    // whole once the dialog says so.
    assert.ok(
      await until(() => pdfsIn(folder).length === 2 && saying(session, /^Made 2 copies in /), 120000),
      "the copies are written",
    );
    keys("Escape");
    assert.ok(await until(() => !button(session, "Buyer copies…"), 10000), "the dialogs closed");
    // The copy's name has dashes that can't be typed reliably into the file
    // dialog; a plainly named copy of its bytes is checked instead.
    const copy = join(folder, "ann-reader.pdf");
    copyFileSync(
      join(
        folder,
        pdfsIn(folder).find((f) => f.includes("Ann Reader")),
      ),
      copy,
    );

    keys("alt+f", "l");
    await check(
      session,
      id,
      "Choose a file…",
      copy,
      /^This copy was made for Ann Reader · Order 1042, on /,
      "boot-leak-check-found",
    );
    assert.ok(saying(session, /^Found in 3 of 3 places\.$/), "all three places carry the mark");
    assert.ok(saying(session, /^It's in your copies log\.$/), "the copy is in the log");

    const png = join(folder, "chart-page.png");
    const page = String(chartPage(copy));
    writeFileSync(
      png,
      execFileSync("pdftoppm", ["-r", "300", "-f", page, "-l", page, "-png", copy], { maxBuffer: 256 << 20 }),
    );
    await check(
      session,
      id,
      "Check another",
      png,
      /^Only the chart's lines still carry the mark/,
      "boot-leak-check-grid-only",
    );
    assert.ok(
      saying(session, /^Copy [0-9a-f]{8} is in your copies log: Ann Reader · Order 1042, made /),
      "the log names the buyer",
    );
    assert.ok(saying(session, /^Found in 1 of 3 places\.$/), "one place of three");

    // A copy with a password can't be opened to look for marks.
    const locked = join(folder, "locked.pdf");
    run("qpdf", ["--encrypt", "reader", "owner", "256", "--", copy, locked]);
    await check(
      session,
      id,
      "Check another",
      locked,
      /^This file can't be read\. If it has a password, remove it first\.$/,
      "boot-leak-check-locked",
    );

    const photo = join(folder, "photo.png");
    execFileSync("convert", ["-size", "1600x1200", "-seed", "7", "plasma:", photo]);
    await check(session, id, "Check another", photo, /^No mark found in this picture\./, "boot-leak-check-photo");
  } finally {
    await program?.stop();
    session.close();
  }
});
