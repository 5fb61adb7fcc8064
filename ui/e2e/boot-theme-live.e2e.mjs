// With the appearance following the system, the desktop turning dark and
// light again switches the root's theme (the frame's panel colour is the
// style sheet's for the root's `data-theme`) and the chart renderer's
// backdrop while a chart is open. The desktop is a display of this test's
// own: an X server with an XSETTINGS daemon whose GTK theme name it changes
// (the web view takes a name ending in "-dark" as the system asking for
// dark colours), so no other test's windows change with it.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { spawn } from "node:child_process";
import { mkdtempSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { startSession } from "./support/program.mjs";
import { askToClose, configFolder, mainColours, makeCharts, place, shotWhen, windowTitled } from "./boot-support.mjs";

const LINEN = { panel: "#F2ECE1", chart: "#F5F5F4" };
const CHARCOAL = { panel: "#1F1B17", chart: "#2B2825" };
let charts;
let desktop;

before(async () => {
  charts = makeCharts("Autumn:60x40");
  desktop = await startDesktop("Adwaita");
  process.env.DISPLAY = desktop.display;
  // The web view draws without a GPU on this display.
  process.env.WEBKIT_DISABLE_DMABUF_RENDERER = "1";
});

after(() => desktop?.close());

/** Resolves with the first line of `stream` that matches `pattern`; fails when `child` ends first. */
function lineOf(child, stream, pattern) {
  return new Promise((done, fail) => {
    let text = "";
    stream.on("data", (chunk) => {
      text += chunk;
      const line = text.split("\n").find((l) => pattern.test(l));
      if (line) done(line);
    });
    child.once("exit", (code) =>
      fail(new Error(`${child.spawnargs[0]} ended (code ${code}) before ${pattern}:\n${text}`)),
    );
  });
}

/**
 * An X server on a free display with an XSETTINGS daemon serving the GTK
 * theme name `theme`; `setTheme` changes it as a desktop's appearance
 * settings do.
 */
async function startDesktop(theme) {
  const folder = mkdtempSync(join(tmpdir(), "vq-desktop-"));
  const config = join(folder, "xsettingsd.conf");
  const write = (name) => writeFileSync(config, `Net/ThemeName "${name}"\n`);
  const server = spawn("Xvfb", ["-displayfd", "3", "-screen", "0", "1600x1000x24", "-nolisten", "tcp"], {
    stdio: ["ignore", "ignore", "ignore", "pipe"],
  });
  const display = `:${(await lineOf(server, server.stdio[3], /^\d+$/)).trim()}`;
  write(theme);
  const settings = spawn("xsettingsd", ["-c", config], {
    env: { ...process.env, DISPLAY: display },
    stdio: ["ignore", "ignore", "pipe"],
  });
  await lineOf(settings, settings.stderr, /Took ownership of selection/);
  return {
    display,
    setTheme(name) {
      write(name);
      settings.kill("SIGHUP");
    },
    close() {
      settings.kill();
      server.kill();
      rmSync(folder, { recursive: true, force: true });
    },
  };
}

/** Waits until window `id` shows `theme`'s backdrop in the chart's corner and its panel colour, then checks that nothing of `other` is left. */
async function assertShows(id, name, theme, other) {
  const { file, colour } = await shotWhen(
    id,
    `boot-theme-live-${name}`,
    [120, 680],
    (c) => c === theme.chart,
    (f) => mainColours(f).includes(theme.panel),
    20000,
  );
  const colours = mainColours(file);
  assert.equal(colour, theme.chart, `${name}: the chart's backdrop`);
  assert.ok(colours.includes(theme.panel), `${name}: the panel colour among ${colours}`);
  assert.ok(
    !colours.includes(other.panel) && !colours.includes(other.chart),
    `${name}: the other theme's colours left among ${colours}`,
  );
}

test("the desktop turning dark and light again switches the frame and the chart's backdrop of the open chart", async () => {
  const session = await startSession();
  try {
    place(configFolder(session), "settings.json", JSON.stringify({ appearance: { follow: "system" } }));
    const program = session.launch([charts.Autumn]);
    await program.waitFor(/\[shell\] chart painted/);
    const { id } = await windowTitled(/^Autumn — Marrowlace$/);
    await assertShows(id, "light", LINEN, CHARCOAL);
    desktop.setTheme("Adwaita-dark");
    await assertShows(id, "dark", CHARCOAL, LINEN);
    desktop.setTheme("Adwaita");
    await assertShows(id, "light-again", LINEN, CHARCOAL);
    askToClose(id);
    await program.exited;
  } finally {
    session.close();
  }
});
