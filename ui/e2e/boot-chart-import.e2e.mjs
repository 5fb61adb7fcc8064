// Importing another program's chart in the real program: File > Import a
// chart file asks for the file with the system's dialog, the chart opens in
// a new tab with the import report, and Undo leaves the blank chart with the
// imported title. What is on the screen is read from window screenshots
// (build/screenshots).
import { test } from "node:test";
import assert from "node:assert/strict";
import { spawnSync } from "node:child_process";
import { mkdtempSync, realpathSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { startSession, x } from "./support/program.mjs";
import { keys, mainColours, painted, pause, screenshot, until, windowTitled } from "./boot-support.mjs";

const UI = join(import.meta.dirname, "..");
const RED = "#C81E23";
const BLUE = "#285AC8";

/** A visible window whose title matches, of any program (the file dialog is the system's). */
async function dialogTitled(pattern) {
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

/** Screenshots until the picture's main colours pass `test`; answers them. */
async function coloursWhen(id, name, test) {
  let colours = [];
  await until(() => test((colours = mainColours(screenshot(id, name), 0.01))), 10000);
  return colours;
}

test("File > Import a chart file opens the chart in a new tab; Undo leaves the blank chart", async () => {
  const folder = realpathSync(mkdtempSync(join(tmpdir(), "vq-chart-import-")));
  const file = join(folder, "Poppies.pat");
  const made = spawnSync("npx", ["tsx", "e2e/chart-import-fixtures.ts", file], { cwd: UI, encoding: "utf8" });
  assert.equal(made.status, 0, made.stderr);

  const session = await startSession();
  let program;
  try {
    program = session.launch([]);
    await program.waitFor(/\[shell\] start screen drawn/);
    let { id } = await windowTitled(/^New pattern — Marrowlace$/);
    x("xdotool", ["windowfocus", "--sync", id]);
    await pause(300);

    // File > Import a chart file… ("f" is its mnemonic in the File menu).
    keys("alt+f");
    await painted(id);
    screenshot(id, "chart-import-file-menu");
    keys("f");
    const dialog = await dialogTitled("^Choose a chart file$");
    x("xdotool", ["windowfocus", "--sync", dialog]);
    keys("ctrl+l");
    x("xdotool", ["type", "--delay", "30", file]);
    await painted(dialog);
    screenshot(dialog, "chart-import-dialog");
    // The location field's first Return may only take its completion; the
    // dialog is answered once it has gone.
    const open = () =>
      spawnSync("xdotool", ["search", "--onlyvisible", "--name", "^Choose a chart file$"], {
        encoding: "utf8",
      }).stdout.trim() !== "";
    for (let tries = 0; tries < 5 && open(); tries++) {
      x("xdotool", ["windowfocus", "--sync", dialog]);
      keys("Return");
      await pause(700);
    }

    ({ id } = await windowTitled(/^Poppies — Marrowlace$/));
    // The report opens a moment after the tab; nothing outside the page tells when.
    await pause(1000);
    screenshot(id, "chart-import-report");
    // The report closes with its OK button (the focus is on it).
    x("xdotool", ["windowfocus", "--sync", id]);
    keys("Return");
    const imported = await coloursWhen(id, "chart-import-opened", (c) => c.includes(RED) && c.includes(BLUE));
    assert.ok(
      imported.includes(RED) && imported.includes(BLUE),
      `the imported red and blue halves are drawn: ${imported}`,
    );

    keys("ctrl+z");
    const undone = await coloursWhen(id, "chart-import-undone", (c) => !c.includes(RED) && !c.includes(BLUE));
    assert.ok(!undone.includes(RED) && !undone.includes(BLUE), `Undo leaves the blank chart: ${undone}`);
    ({ id } = await windowTitled(/^Poppies — Marrowlace$/));
  } finally {
    await program?.stop();
    session.close();
  }
});
