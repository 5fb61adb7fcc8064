// Settings, the command palette and About in the real program: Settings from
// the File menu, Dark and Done turn the frame dark; Ctrl+K, "zoom in" and
// Enter zoom the chart; About shows the version and the open-source notices
// button. Controls are found in the accessibility tree; what the window
// shows is read from screenshots (saved in build/screenshots) at 960x640.
import { test, before } from "node:test";
import assert from "node:assert/strict";
import { x } from "./support/program.mjs";
import {
  accessibleNodes,
  accessibleSession,
  askToClose,
  clickNode as click,
  configFolder,
  keys,
  mainColours,
  makeCharts,
  place,
  screenshot,
  shotWhen,
  until,
  windowTitled,
} from "./boot-support.mjs";
import { settledChartBox } from "./boot-chart-cells.mjs";

const COLS = 40;
const ROWS = 30;
const LINEN_PANEL = "#F2ECE1";
const CHARCOAL_PANEL = "#1F1B17";
let charts;

before(() => {
  charts = makeCharts(`Roses:${COLS}x${ROWS}`);
});

/** Waits for an accessible node matching `match` (role and name patterns) and answers it. */
async function nodeWhen(session, role, name) {
  const node = await until(
    () =>
      accessibleNodes(session).find((n) => role.test(n.role) && (name.test(n.name ?? "") || name.test(n.text ?? ""))),
    20000,
  );
  assert.ok(node, `a ${role} named ${name}`);
  return node;
}

/** Whether the chart's cells grow past `cell` within 20 s. */
/** The zoom bar's percentage, as the accessibility tree gives it. */
const zoomLevel = (session) =>
  accessibleNodes(session).find((n) => n.role === "slider" && n.name === "Zoom level")?.value;

test("Settings turns the frame dark, the palette zooms the chart, About shows the version and notices", async () => {
  const session = await accessibleSession();
  try {
    place(
      configFolder(session),
      "settings.json",
      JSON.stringify({ appearance: { follow: "light", lightTheme: "linen", darkTheme: "charcoal" } }),
    );
    const program = session.launch([charts.Roses]);
    await program.waitFor(/\[shell\] chart painted/);
    const { id } = await windowTitled(/^Roses — Marrowlace$/);
    x("xdotool", ["windowsize", "--sync", id, "960", "640"]);
    x("xdotool", ["windowfocus", "--sync", id]);
    await settledChartBox(id, "boot-settings-help-opened", COLS, ROWS);
    const before = await until(() => zoomLevel(session));

    // File > Settings…
    keys("alt+f", "g");
    await nodeWhen(session, /tab/, /^Appearance$/);
    const dark = await nodeWhen(session, /radio/, /^Dark$/);
    screenshot(id, "boot-settings-help-settings");
    click(id, dark);
    click(id, await nodeWhen(session, /push button|button/, /^Done$/));
    const { file } = await shotWhen(
      id,
      "boot-settings-help-dark",
      [4, 4],
      () => true,
      (f) => mainColours(f).includes(CHARCOAL_PANEL),
      20000,
    );
    assert.ok(mainColours(file).includes(CHARCOAL_PANEL), `the dark panel among ${mainColours(file)}`);
    assert.ok(!mainColours(file).includes(LINEN_PANEL), "no light panel left");

    // Ctrl+K, "zoom in", Enter.
    x("xdotool", ["windowfocus", "--sync", id]);
    keys("ctrl+k");
    await nodeWhen(session, /dialog/, /^Command palette$/);
    x("xdotool", ["type", "--delay", "60", "zoom in"]);
    await nodeWhen(session, /option|list item/, /^Zoom in/);
    screenshot(id, "boot-settings-help-palette");
    keys("Return");
    assert.ok(await until(() => zoomLevel(session) > before * 1.05), `the chart is zoomed in from ${before}%`);
    screenshot(id, "boot-settings-help-zoomed");

    // Help > About.
    keys("alt+h", "a");
    await nodeWhen(session, /push button|button/, /^Open-source notices$/);
    const version = await nodeWhen(session, /.*/, /^\d+\.\d+\.\d+/);
    assert.match(version.name || version.text, /^\d+\.\d+\.\d+/);
    screenshot(id, "boot-settings-help-about");
    askToClose(id);
    await program.exited;
  } finally {
    session.close();
  }
});
