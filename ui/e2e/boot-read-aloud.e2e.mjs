// Reading rows aloud in the real program, heard through a private PulseAudio
// null sink that the test records: a graphghan chart's Written instructions
// → "Read aloud" reads row 1 (the recording holds speech); N reads row 2,
// which PocketSphinx, given the rows' heads as its grammar, hears as "row
// two"; R then P pauses on row 2; a Space tap on the chart reads row 3,
// while Space in the voice-and-speed sheet does not; the sheet lists the
// espeak-ng voices and choosing one stores "native:…" in settings.json;
// Escape stops; switching tabs stops. The Track progress panel reads too.
// With no sound server to play on, the bar says no sound output was found.
// Screenshots (build/screenshots): the bar, the sheet, the progress panel.
import { after, before, test } from "node:test";
import assert from "node:assert/strict";
import { existsSync, readFileSync } from "node:fs";
import { join } from "node:path";
import { startSoundServer, recognised } from "./support/sound-server.mjs";
import {
  accessibleNodes,
  accessibleSession,
  chartWindow,
  clickNode as click,
  configFolder,
  keys,
  makeCharts,
  screenshot,
  shown,
  until,
  windowTitled,
} from "./boot-support.mjs";
import { button, find, fromViewMenu, speechIn, startReading, titled } from "./boot-read-aloud-flow.mjs";
import { settledChartBox } from "./boot-chart-cells.mjs";

const COLS = 12;
const ROWS = 8;
const HEADS = ["one", "two", "three", "four", "five", "six", "seven", "eight"].map((n) => `row ${n}`);

let charts;
let sound;

before(async () => {
  charts = makeCharts(`Blanket:${COLS}x${ROWS}`, `Scarf:${COLS}x${ROWS}`);
  sound = await startSoundServer();
});
after(() => sound?.close());

const settingsVoice = (session) => {
  const file = join(configFolder(session), "settings.json");
  return existsSync(file) ? (JSON.parse(readFileSync(file, "utf8")).readAloud?.voice ?? null) : null;
};

test("rows read aloud from the instruction and progress panels, heard in the sink", async () => {
  const session = await accessibleSession();
  Object.assign(session.env, sound.env);
  let program;
  try {
    program = session.launch([charts.Blanket, charts.Scarf]);
    const id = await chartWindow(program, "Scarf");
    const box = await settledChartBox(id, "boot-read-aloud-opened", COLS, ROWS);

    const first = await startReading(session, id, sound);
    await speechIn(first, "row 1");
    screenshot(id, "boot-read-aloud-bar");

    // N from the chart: the bar and the voice move to row 2.
    assert.ok(box.left > 30, `the canvas has a margin left of the chart (${JSON.stringify(box)})`);
    const margin = { box: [box.left - 20, box.top, 10, 10] };
    click(id, margin);
    const second = await sound.record();
    keys("n");
    assert.ok(await titled(session, "Reading row 2"), "N reads row 2");
    let heard = recognised((await speechIn(second, "row 2"), second.file), HEADS);
    if (heard.split("\n")[0] !== "row two") {
      // A starved sound server can garble one recording on a loaded machine:
      // R reads the row again for a second hearing.
      const repeat = await sound.record();
      keys("r");
      heard = `${recognised((await speechIn(repeat, "row 2 again"), repeat.file), HEADS)}\n(first heard: ${heard})`;
    }
    assert.equal(heard.split("\n")[0], "row two", `PocketSphinx hears row 2's head: ${heard}`);

    keys("r", "p");
    assert.ok(await titled(session, "Paused on row 2"), "P pauses on row 2");

    // A Space tap on the chart reads on.
    click(id, margin);
    keys("space");
    assert.ok(await titled(session, "Reading row 3"), "Space on the chart reads row 3");

    // The sheet keeps Space for its controls; its voices are espeak-ng's, and a choice is stored.
    click(id, await button(session, "Voice and speed"));
    const voice = await shown(session, "the voice list", (n) => n.role === "combo box" && n.name?.startsWith("Voice"));
    const options = accessibleNodes(session).filter(
      (n) => n.depth > voice.depth && /menu item|list item|option/.test(n.role) && / · /.test(n.name ?? ""),
    );
    assert.ok(
      options.length > 1,
      `the sheet lists the espeak-ng voices: ${JSON.stringify(options.map((n) => n.name))}`,
    );
    screenshot(id, "boot-read-aloud-sheet");
    keys("Tab", "space", "shift+Tab", "Down");
    assert.ok(
      await until(() => settingsVoice(session)?.startsWith("native:"), 10000),
      `choosing a voice stores it: ${settingsVoice(session)}`,
    );
    assert.ok(await titled(session, "Reading row 3"), "Space in the sheet does not read on");

    keys("Escape", "Escape");
    assert.ok(
      await until(() => !find(session, (n) => /^(Reading|Paused on) row/.test(n.name || n.text || "")), 10000),
      "Escape closes the sheet, then stops reading",
    );

    // Reading stops when another chart's tab comes up.
    click(id, await button(session, "Read aloud"));
    const again = await until(() => find(session, (n) => /^Reading row \d+$/.test(n.name || n.text || "")), 15000);
    screenshot(id, "boot-read-aloud-again");
    assert.equal(again?.name || again?.text, "Reading row 3", "reading starts again on the selected row");
    keys("ctrl+Tab");
    await windowTitled(/^Blanket — Marrowlace$/, 10000);
    keys("ctrl+Tab");
    await windowTitled(/^Scarf — Marrowlace$/, 10000);
    assert.ok(
      await until(() => !find(session, (n) => /^Reading row/.test(n.name || n.text || "")), 10000),
      "switching tabs stopped reading",
    );

    // The progress panel reads its rows too.
    await fromViewMenu(session, id, "Track progress");
    await shown(session, "the progress panel", (n) => n.role === "heading" && n.name === "Track progress");
    click(id, await button(session, "Read aloud"));
    const reading = await until(() => find(session, (n) => /^Reading row \d+$/.test(n.name || n.text || "")), 15000);
    screenshot(id, "boot-read-aloud-progress");
    assert.ok(reading, "the progress panel reads its current row");
  } finally {
    await program?.stop();
    session.close();
  }
});

test("with no sound output to play on, Read aloud says so", async () => {
  const session = await accessibleSession();
  session.env.PULSE_SERVER = "unix:/nonexistent/marrowlace-sound";
  let program;
  try {
    program = session.launch([charts.Scarf]);
    const id = await chartWindow(program, "Scarf");
    await fromViewMenu(session, id, "Instructions");
    click(id, await button(session, "Read aloud"));
    const notice = await until(
      () => find(session, (n) => /^No sound output was found/.test(n.name || n.text || "")),
      20000,
    );
    screenshot(id, "boot-read-aloud-no-sound");
    assert.ok(notice, "the bar says no sound output was found");
    assert.ok(
      !find(session, (n) => /^The voice stopped working/.test(n.name || n.text || "")),
      "and does not blame the voice",
    );
  } finally {
    await program?.stop();
    session.close();
  }
});
