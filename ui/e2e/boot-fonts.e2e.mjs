// Installed and added fonts in the real program. A font put in the test
// home's ~/.local/share/fonts shows under "On this computer", letters the
// chart, and the saved chart keeps only its name. "Add a font" with an
// OFL-licensed .ttf tells so in its toast, the next words use it and the
// saved chart carries the file; its About part removes it again. Controls
// are found in the accessibility tree; screenshots go to build/screenshots.
import { test, before } from "node:test";
import assert from "node:assert/strict";
import { spawnSync } from "node:child_process";
import { mkdirSync } from "node:fs";
import { join, resolve } from "node:path";
import { x } from "./support/program.mjs";
import { keys, typeText, isButton, isWords } from "./boot-text-flow.mjs";
import {
  accessibleNodes,
  accessibleSession,
  chartWindow,
  clickNode as click,
  makeCharts,
  screenshot,
  shown,
  until,
} from "./boot-support.mjs";
import { middle, settledChartBox } from "./boot-chart-cells.mjs";

const UI = resolve(import.meta.dirname, "..");
const OFL_TTF = join(UI, "node_modules/@expo-google-fonts/ibm-plex-mono/400Regular/IBMPlexMono_400Regular.ttf");
const COLS = 60;
const ROWS = 40;
let charts;

before(() => {
  charts = makeCharts(`Fonts:${COLS}x${ROWS}`);
});

/** A node whose name or text begins with the words. */
const says = (words) => (n) => n.name?.startsWith(words) || n.text?.startsWith(words);

const readChart = (script, file) => {
  const run = spawnSync("npx", ["tsx", `e2e/${script}`, file], { cwd: UI, encoding: "utf8" });
  if (run.status !== 0) throw new Error(`reading ${file} failed: ${run.stderr}`);
  return JSON.parse(run.stdout);
};

/** DejaVu Sans renamed "Loomwork Sans" by fontTools, so that no other installed family shares its name. */
function installFont(folder) {
  mkdirSync(folder, { recursive: true });
  const script = [
    "import sys",
    "from fontTools.ttLib import TTFont",
    "f = TTFont('/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf')",
    "for r in f['name'].names:",
    "    if r.nameID in (1, 4, 16): r.string = 'Loomwork Sans'",
    "    if r.nameID == 6: r.string = 'LoomworkSans'",
    "f.save(sys.argv[1])",
  ].join("\n");
  x("/usr/bin/python3", ["-c", script, join(folder, "LoomworkSans.ttf")]);
}

/** Picks a file in the system's open dialog by typing its path. */
async function pickInDialog(title, path) {
  const find = () =>
    spawnSync("xdotool", ["search", "--onlyvisible", "--name", title], { encoding: "utf8" })
      .stdout.trim()
      .split("\n")[0];
  const dialog = await until(find);
  assert.ok(dialog, `a window titled ${title} opened`);
  x("xdotool", ["windowfocus", "--sync", dialog]);
  keys("ctrl+l");
  typeText(path);
  screenshot(dialog, "boot-fonts-dialog");
  // The location field's first Return may only take its completion; the
  // dialog is answered once it has gone.
  for (let tries = 0; tries < 5 && find(); tries++) {
    x("xdotool", ["windowfocus", "--sync", dialog]);
    keys("Return");
    await until(() => !find(), 1500);
  }
}

/** Types words at a cell with the Text tool and places them; the saved chart's layer with those words. */
async function letter(session, id, box, words, file, row) {
  click(id, await shown(session, "the Text tool", (n) => isButton(n) && n.name?.startsWith("Text")));
  const [px, py] = middle(box, 4, row);
  x("xdotool", ["mousemove", "--window", id, String(px), String(py), "click", "1"]);
  click(id, await shown(session, "the words field", isWords));
  typeText(words);
  keys("ctrl+Return");
  keys("ctrl+s");
  const layer = await until(() => readChart("text-read.ts", file).find((l) => l.words === words), 20000);
  assert.ok(layer, `the saved chart holds "${words}"`);
  return layer;
}

test("an installed font letters a chart by name; an added OFL font travels with it and is removed again", async () => {
  const file = charts.Fonts;
  const session = await accessibleSession();
  let program;
  try {
    installFont(join(session.home, ".local/share/fonts"));
    program = session.launch([file]);
    const id = await chartWindow(program, "Fonts");
    const box = await settledChartBox(id, "boot-fonts-opened", COLS, ROWS);

    // The font list: the installed family under "On this computer".
    click(id, await shown(session, "the Text tool", (n) => isButton(n) && n.name?.startsWith("Text")));
    click(id, await shown(session, "the font field", (n) => isButton(n) && n.name === "Sampler Block"));
    await shown(session, "the On this computer group", (n) => n.name === "On this computer");
    click(id, await shown(session, "the font filter", (n) => n.name === "Filter by name (optional)"));
    typeText("loomwork");
    const row = await shown(
      session,
      "Loomwork Sans in the list",
      (n) => /item|option/.test(n.role) && n.name?.startsWith("Loomwork Sans"),
    );
    click(id, await shown(session, "its About part", (n) => isButton(n) && n.name === "About Loomwork Sans"));
    await shown(session, "what the About part says", says("Loomwork Sans is installed on this computer."));
    screenshot(id, "boot-fonts-installed-listed");
    x("xdotool", [
      "mousemove",
      "--window",
      id,
      String(row.box[0] + 30),
      String(row.box[1] + row.box[3] / 2),
      "click",
      "1",
    ]);
    await shown(session, "the chosen font", (n) => isButton(n) && n.name === "Loomwork Sans");
    keys("Escape");

    const installed = await letter(session, id, box, "Loom", file, 2);
    assert.equal(installed.font, "system:Loomwork Sans");
    assert.match(installed.cells, /[1-9]/, "the installed font drew stitches");
    assert.deepEqual(readChart("font-files-read.ts", file), [], "the chart keeps the installed font's name only");
    screenshot(id, "boot-fonts-installed-placed");

    // Add a font: the open dialog with an OFL .ttf; the toast says it travels.
    click(id, await shown(session, "the Text tool", (n) => isButton(n) && n.name?.startsWith("Text")));
    click(id, await shown(session, "the font field", (n) => isButton(n) && n.name === "Loomwork Sans"));
    click(id, await shown(session, "Add a font", (n) => isButton(n) && n.name === "Add a font"));
    await pickInDialog("^Choose a font file…$", OFL_TTF);
    await shown(
      session,
      "the added toast",
      says("Added “IBM Plex Mono” to your fonts. It’s a free, open-license font"),
    );
    screenshot(id, "boot-fonts-added");
    keys("Escape");
    const added = await letter(session, id, box, "Plex", file, 22);
    assert.match(added.font, /^user:[0-9a-f]{32}$/);
    const carried = await until(() => readChart("font-files-read.ts", file).find((f) => f.id === added.font), 20000);
    assert.deepEqual(carried, { id: added.font, family: "IBM Plex Mono" });
    screenshot(id, "boot-fonts-added-placed");

    // Its About part removes it; the placed words keep their stitches.
    // The font list stays open after adding; the font field opens it otherwise.
    if (!accessibleNodes(session).some((n) => n.name === "Your fonts: show or hide"))
      click(id, await shown(session, "the font field", (n) => isButton(n) && n.name === "IBM Plex Mono"));
    click(id, await shown(session, "the font filter", (n) => n.name === "Filter by name (optional)"));
    typeText("plex");
    click(id, await shown(session, "About IBM Plex Mono", (n) => isButton(n) && n.name === "About IBM Plex Mono"));
    await shown(session, "its recognised licence", says("Recognised as the SIL Open Font License 1.1."));
    screenshot(id, "boot-fonts-about");
    // Remove lies below the panel's fold: the keyboard reaches it (and scrolls it into view).
    const removeFocused = () => accessibleNodes(session).some((n) => n.focused && n.name === "Remove from your fonts");
    for (let tabs = 0; tabs < 4 && !removeFocused(); tabs++) keys("Tab");
    assert.ok(removeFocused(), "the keyboard reaches Remove from your fonts");
    screenshot(id, "boot-fonts-remove-focused");
    keys("Return");
    await shown(session, "the removed toast", says("Removed “IBM Plex Mono” from your fonts."));
    screenshot(id, "boot-fonts-removed");
    assert.ok(readChart("text-read.ts", file).some((l) => l.words === "Plex"));
  } finally {
    await program?.stop();
    session.close();
  }
});
