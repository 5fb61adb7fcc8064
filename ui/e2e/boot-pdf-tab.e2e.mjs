// A pattern PDF in the real program: File > Open a pattern PDF… answered in
// the system's dialog opens a two-page PDF (written by qpdf from a text
// description) in a tab showing page 1; Next page shows page 2; the tab is
// closed and the PDF opened again resumes at page 2. A password-protected
// copy (qpdf --encrypt) and a damaged one say why they did not open.
// Screenshots in build/screenshots/pdf-tab-*.png.
import { test } from "node:test";
import assert from "node:assert/strict";
import { spawnSync } from "node:child_process";
import { mkdtempSync, realpathSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { x } from "./support/program.mjs";
import {
  accessibleSession,
  logLines,
  painted,
  pause,
  screenshot,
  settled,
  until,
  windowTitled,
} from "./boot-support.mjs";
import { dialogTitled, keys, nodeNamed, press, startOnHome } from "./boot-photo-flow.mjs";

/** Two A5 pages saying "Page 1" and "Page 2", as qpdf writes them from its text form. */
function fixtures(folder) {
  const page = (n) => `BT /F1 40 Tf 72 480 Td (Page ${n}) Tj ET`;
  const text = [
    "%PDF-1.4",
    "1 0 obj << /Type /Catalog /Pages 2 0 R >> endobj",
    "2 0 obj << /Type /Pages /Kids [4 0 R 6 0 R] /Count 2 >> endobj",
    "3 0 obj << /Type /Font /Subtype /Type1 /BaseFont /Helvetica >> endobj",
    "4 0 obj << /Type /Page /Parent 2 0 R /MediaBox [0 0 420 595] /Resources << /Font << /F1 3 0 R >> >> /Contents 5 0 R >> endobj",
    `5 0 obj << /Length ${page(1).length} >> stream\n${page(1)}\nendstream endobj`,
    "6 0 obj << /Type /Page /Parent 2 0 R /MediaBox [0 0 420 595] /Resources << /Font << /F1 3 0 R >> >> /Contents 7 0 R >> endobj",
    `7 0 obj << /Length ${page(2).length} >> stream\n${page(2)}\nendstream endobj`,
    "trailer << /Size 8 /Root 1 0 R >>",
    "%%EOF",
  ].join("\n");
  const raw = join(folder, "raw.pdf");
  writeFileSync(raw, text);
  const good = join(folder, "Fox.pdf");
  // qpdf rebuilds the cross-reference table of the hand-written file (exit 3: warnings only).
  const fixed = spawnSync("qpdf", [raw, good]);
  assert.ok(fixed.status === 0 || fixed.status === 3, `qpdf wrote the fixture: ${fixed.stderr}`);
  x("qpdf", ["--check", good]);
  const locked = join(folder, "Locked.pdf");
  x("qpdf", ["--encrypt", "secret", "secret", "256", "--", good, locked]);
  const damaged = join(folder, "Damaged.pdf");
  writeFileSync(damaged, "%PDF-1.4\nthis is not a pattern\n");
  return { good, locked, damaged };
}

/** File > Open a pattern PDF… ("d" is its mnemonic), answered with a typed path. */
async function openPdf(id, path) {
  x("xdotool", ["windowfocus", "--sync", id]);
  keys("alt+f");
  await pause(300);
  keys("d");
  const dialog = await dialogTitled("^Open a pattern PDF$");
  x("xdotool", ["windowfocus", "--sync", dialog]);
  keys("ctrl+l");
  x("xdotool", ["type", "--delay", "30", path]);
  await pause(500);
  const open = () =>
    spawnSync("xdotool", ["search", "--onlyvisible", "--name", "^Open a pattern PDF$"], {
      encoding: "utf8",
    }).stdout.trim() !== "";
  for (let tries = 0; tries < 5 && open(); tries++) {
    x("xdotool", ["windowfocus", "--sync", dialog]);
    keys("Return");
    await pause(700);
  }
}

test("a pattern PDF opens in a tab, moves to page 2 and reopens there; locked and damaged files say why", async () => {
  const folder = realpathSync(mkdtempSync(join(tmpdir(), "vq-pdf-tab-")));
  const { good, locked, damaged } = fixtures(folder);
  const session = await accessibleSession();
  let program;
  try {
    let id;
    ({ program, id } = await startOnHome(session, [1100, 800]));

    await openPdf(id, good);
    ({ id } = await windowTitled(/^Marrowlace$/));
    await settled(id);
    await nodeNamed(session, "image", (n) => n === "Page 1 of 2 of Fox", 30000);
    await painted(id);
    screenshot(id, "pdf-tab-page-1");

    await press(session, id, "push button", (n) => n === "Next page");
    await nodeNamed(session, "image", (n) => n === "Page 2 of 2 of Fox");
    await painted(id);
    screenshot(id, "pdf-tab-page-2");

    x("xdotool", ["windowfocus", "--sync", id]);
    keys("ctrl+w");
    ({ id } = await windowTitled(/^New pattern — Marrowlace$/));
    await openPdf(id, good);
    ({ id } = await windowTitled(/^Marrowlace$/));
    await settled(id);
    await nodeNamed(session, "image", (n) => n === "Page 2 of 2 of Fox", 30000);
    await painted(id);
    screenshot(id, "pdf-tab-resumed");

    // The refusals are told in the tab (and logged with their reason, which the test waits for).
    const refused = async (path, reason, shot) => {
      await openPdf(id, path);
      assert.ok(
        await until(() => logLines(session).some((l) => l.includes("pdf.open.failed") && l.includes(reason)), 30000),
        `logged pdf.open.failed ${reason}`,
      );
      await nodeNamed(session, "push button", (n) => n === "Try again");
      await painted(id);
      screenshot(id, shot);
    };
    await refused(locked, "password", "pdf-tab-password");
    await refused(damaged, "damaged", "pdf-tab-damaged");
  } finally {
    await program?.stop();
    session.close();
  }
});
