// Printing through the system in the real program: a chart, File > Print /
// Export…, the dialog's Print…, then GTK's own print dialog (read and
// answered over AT-SPI like any other window of the program). Cancelled
// once: WebKit gives the page no "afterprint" then, so the host's word that
// the print ended must take the page's print root down (the page logs it).
// Then Print to File with a name in the test's home folder, Print. The file
// GTK writes must have the pages the dialog previewed, each the size of the
// chart's paper.
// Screenshots in build/screenshots.
import { test, before } from "node:test";
import assert from "node:assert/strict";
import { spawnSync } from "node:child_process";
import { existsSync } from "node:fs";
import { join } from "node:path";
import { SCREENSHOTS, x } from "./support/program.mjs";
import {
  accessibleSession,
  clickNode as click,
  keys,
  logLines,
  makeCharts,
  painted,
  pause,
  screenshot,
  settled,
  shownNode as shown,
  until,
  windowTitled,
} from "./boot-support.mjs";

let charts;

before(() => {
  charts = makeCharts("Owl:60x60");
});

/** Every visible window of that exact title. */
const windowsNamed = (title) =>
  spawnSync("xdotool", ["search", "--onlyvisible", "--name", `^${title}$`], { encoding: "utf8" })
    .stdout.trim()
    .split("\n")
    .filter(Boolean);

/** pdfinfo's report once the file is whole (GTK writes it while the job runs). */
function pdfInfo(path) {
  if (!existsSync(path)) return null;
  const info = spawnSync("pdfinfo", [path], { encoding: "utf8" });
  return info.status === 0 && /Pages:/.test(info.stdout) ? info.stdout : null;
}

test("File > Print / Export… > Print… opens GTK's print dialog, and Print to File writes the previewed pages at the paper's size", async () => {
  const session = await accessibleSession();
  let program;
  try {
    program = session.launch([charts.Owl]);
    await program.waitFor(/page loaded: app:\/\/localhost\/index\.html/);
    const { id } = await windowTitled(/^Owl — Marrowlace$/);
    await program.waitFor(/\[shell\] chart painted/);
    await settled(id);

    // File > Print / Export…: the dialog's settings swap in once the worker has written the chart's rows.
    x("xdotool", ["windowfocus", "--sync", id]);
    keys("alt+f");
    const item = await until(
      () => shown(session, (n) => n.role === "menu item" && n.name?.startsWith("Print / Export")),
      10000,
    );
    assert.ok(item, "the File menu offers Print / Export…");
    const asked = program.lines.length;
    click(id, item);
    await program.waitFor(/\[print\] written rows included \d+ ms/, asked);
    await settled(id);
    assert.ok(
      await until(() => shown(session, (n) => /^Page 1 of \d+:/.test(n.name ?? "")), 30000),
      "the dialog previews its first page",
    );

    // Letter turned to landscape, so the printed paper can only have come from the chart's settings.
    const choose = async (label, key) => {
      const select = shown(session, (n) => n.role === "combo box" && n.name === label);
      assert.ok(select, `the dialog offers ${label}`);
      click(id, select);
      await pause(700);
      keys(key, "Return");
      await pause(500);
      await settled(id);
    };
    await choose("Paper", "Home");
    await choose("Orientation", "End");
    const summary = await until(
      () => shown(session, (n) => [n.name, n.text].some((words) => /^\d+ pages · Letter$/.test(words ?? ""))),
      20000,
    );
    assert.ok(summary, "the dialog prints on Letter");
    const preview = await until(() => shown(session, (n) => /^Page 1 of \d+:/.test(n.name ?? "")), 30000);
    const pages = Number(/^Page 1 of (\d+)/.exec(preview.name)[1]);
    assert.ok(pages > 1 && pages <= 24, `a 60 × 60 chart prints a few pages (${pages})`);
    const print = shown(session, (n) => n.role === "push button" && n.name === "Print…");
    assert.ok(print, "Print… is offered");
    screenshot(id, "boot-print-system-dialog");

    // Print…, then Cancel in GTK's dialog: the page is told the print ended and takes its print root down.
    click(id, print);
    const first = (await until(() => windowsNamed("Print")[0], 60000)) ?? null;
    assert.ok(first, "GTK's print dialog opened");
    const cancel = await until(
      () => shown(session, (n) => n.role === "push button" && n.name === "Cancel", "Print"),
      20000,
    );
    assert.ok(cancel, "GTK's dialog offers Cancel");
    click(first, cancel);
    const ended = await until(
      () => logLines(session).some((line) => line.includes('print.system.ended outcome="cancelled"')),
      20000,
    );
    assert.ok(
      ended,
      `the page ended its print after the cancel (the host said: ${program.lines.filter((line) => line.includes("] print:")).join(" / ")})`,
    );
    assert.ok(await until(() => windowsNamed("Print").length === 0, 10000), "GTK's dialog closed");
    assert.ok(
      await until(() => logLines(session).some((line) => line.includes(`print.system pages=${pages}`))),
      "the dialog's print job ended",
    );
    await settled(id);
    const again = await until(() => shown(session, (n) => n.role === "push button" && n.name === "Print…"), 10000);
    assert.ok(again, "Print… is offered again");

    // Print…: the pages are drawn as pictures, then the page's print command opens GTK's dialog over the window.
    click(id, again);
    const dialog = (await until(() => windowsNamed("Print")[0], 60000)) ?? null;
    assert.ok(dialog, "GTK's print dialog opened");
    // The page waits in its print() while the dialog is open: only the dialog's own tree is read until it closes.
    screenshot(dialog, "boot-print-system-gtk-dialog");
    const printToFile = await until(
      () => shown(session, (n) => n.role === "table cell" && n.name === "Print to File", "Print"),
      20000,
    );
    assert.ok(printToFile, "the dialog lists GTK's Print to File printer");
    click(dialog, printToFile);

    // Its File: button opens GTK's file chooser; the file goes into the test's home folder.
    const target = join(session.home, "Owl printed.pdf");
    const fileButton = await until(
      () => shown(session, (n) => n.role === "push button" && /output\.pdf$/.test(n.name ?? ""), "Print"),
      10000,
    );
    assert.ok(fileButton, "Print to File offers its file");
    click(dialog, fileButton);
    const chooser = await until(() => windowsNamed("Select a filename")[0], 20000);
    assert.ok(chooser, "the file chooser opened");
    x("xdotool", ["windowfocus", "--sync", chooser]);
    keys("ctrl+a");
    x("xdotool", ["type", "--delay", "30", target]);
    await pause(300);
    keys("Return");
    assert.ok(
      await until(
        () => shown(session, (n) => n.role === "push button" && n.name?.endsWith("Owl printed.pdf"), "Print"),
        10000,
      ),
      "the dialog shows the chosen file",
    );
    await painted(dialog);
    screenshot(dialog, "boot-print-system-gtk-print-to-file");
    const send = shown(session, (n) => n.role === "push button" && n.name === "Print", "Print");
    assert.ok(send, "the dialog's Print button");
    click(dialog, send);
    // The toast comes with the log line and stays 5 s, while GTK may still be
    // writing the file: it is looked for as soon as the line is there.
    assert.ok(
      await until(() => logLines(session).some((line) => line.includes(`print.system pages=${pages} dpi=300`)), 60000),
      "the print is logged with its resolution",
    );
    assert.ok(
      await until(() =>
        shown(session, (n) =>
          [n.name, n.text].some((words) => words?.startsWith(`Sent ${pages} pages to the print window.`)),
        ),
      ),
      "the toast says how many pages went to the print window",
    );
    screenshot(id, "boot-print-system-sent");

    const info = await until(() => pdfInfo(target), 60000);
    assert.ok(info, `GTK wrote ${target}`);
    assert.match(info, new RegExp(`^Pages: +${pages}$`, "m"), info);
    // US Letter on its side: 11 × 8.5 inches.
    assert.match(info, /^Page size: +792 x 612 pts/m, info);
    spawnSync("pdftoppm", [
      "-png",
      "-r",
      "40",
      "-f",
      "1",
      "-l",
      "2",
      target,
      join(SCREENSHOTS, "boot-print-system-page"),
    ]);
  } finally {
    await program?.stop();
    session.close();
  }
});
