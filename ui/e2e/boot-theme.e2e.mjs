// The chosen theme reaches the interface and the chart renderer in the real
// program; in chromium (the built interface on the browser preview's
// services) the system turning dark switches both at once, and a failure
// while drawing shows the crash card, whose "Back" brings the content back.
import { test, before } from "node:test";
import assert from "node:assert/strict";
import { join } from "node:path";
import { startSession, SCREENSHOTS } from "./support/program.mjs";
import {
  askToClose,
  chromiumForTests,
  configFolder,
  makeCharts,
  place,
  shotWhen,
  windowTitled,
} from "./boot-support.mjs";

const LINEN = { panel: "#F2ECE1", chart: "#F5F5F4" };
const CHARCOAL = { panel: "#1F1B17", chart: "#2B2825" };
let charts;

before(() => {
  charts = makeCharts("Autumn:60x40");
});

/**
 * Starts the program with `settings` stored, looks at the start screen and a
 * chart; answers the two corner colours. Each picture is taken once it shows
 * the colour `expected` names, or when the wait ends (the answer then tells
 * what was there instead): the window can still show the page's earlier
 * frame, its empty background, when the start screen's first frame is
 * reported.
 */
async function cornerColours(name, expected, settings) {
  const session = await startSession();
  try {
    if (settings) place(configFolder(session), "settings.json", JSON.stringify(settings));
    const start = session.launch();
    await start.waitFor(/\[shell\] start screen drawn/);
    const { id } = await windowTitled(/Marrowlace/);
    const screen = await shotWhen(id, `boot-theme-${name}-start`, [8, 400], (c) => c === expected.panel);
    askToClose(id);
    await start.exited;

    const chart = session.launch([charts.Autumn]);
    await chart.waitFor(/\[shell\] chart painted/);
    const { id: chartWindow } = await windowTitled(/^Autumn — Marrowlace$/);
    // The chart's backdrop above the chart, clear of the tool rail and the row numbers, and of the
    // controls at the canvas's foot, which a notice bar below them can lift.
    const painted = await shotWhen(chartWindow, `boot-theme-${name}-chart`, [120, 95], (c) => c === expected.chart);
    askToClose(chartWindow);
    await chart.exited;
    return { panel: screen.colour, chart: painted.colour };
  } finally {
    session.close();
  }
}

test("the real program draws the start screen and the chart's backdrop in the chosen theme", async () => {
  assert.deepEqual(await cornerColours("linen", LINEN), LINEN);
  assert.deepEqual(await cornerColours("charcoal", CHARCOAL, { appearance: { follow: "dark" } }), CHARCOAL);
});

inChromium();

function inChromium() {
  const chrome = chromiumForTests();
  let page;

  async function openChart() {
    page = await chrome.browser.newPage({ viewport: { width: 1000, height: 700 }, colorScheme: "light" });
    await page.goto(chrome.url + "/");
    const chooser = page.waitForEvent("filechooser");
    await page.getByRole("button", { name: "Open a file" }).click();
    await (await chooser).setFiles(charts.Autumn);
    await page.locator("canvas.vqe-canvas").waitFor();
  }

  /** The root's theme and the colour of the chart canvas's corner. */
  const looks = () =>
    page.evaluate(() => {
      const canvas = document.querySelector("canvas.vqe-canvas");
      const [r, g, b] = canvas.getContext("2d").getImageData(2, 2, 1, 1).data;
      const hex =
        "#" +
        [r, g, b]
          .map((v) => v.toString(16).padStart(2, "0"))
          .join("")
          .toUpperCase();
      return { theme: document.documentElement.dataset.theme, corner: hex };
    });

  test("in chromium, the system turning dark switches the root and the renderer at once", async () => {
    await openChart();
    await page.waitForFunction(() => document.documentElement.dataset.theme === "linen");
    assert.deepEqual(await looks(), { theme: "linen", corner: LINEN.chart });
    await page.emulateMedia({ colorScheme: "dark" });
    await page.waitForFunction(() => document.documentElement.dataset.theme === "charcoal");
    await page.waitForFunction((c) => {
      const [r, g, b] = document.querySelector("canvas.vqe-canvas").getContext("2d").getImageData(2, 2, 1, 1).data;
      return (
        "#" +
          [r, g, b]
            .map((v) => v.toString(16).padStart(2, "0"))
            .join("")
            .toUpperCase() ===
        c
      );
    }, CHARCOAL.chart);
    assert.deepEqual(await looks(), { theme: "charcoal", corner: CHARCOAL.chart });
    await page.screenshot({ path: join(SCREENSHOTS, "boot-theme-chromium-dark.png") });
  });

  test("in chromium, a failure while drawing shows the crash card and Back shows the content again", async () => {
    // Make the views area fail while it draws, until told to stop: mapping
    // the list of tabs throws.
    await page.evaluate(() => {
      const map = Array.prototype.map;
      window.failViews = true;
      Array.prototype.map = function (...args) {
        if (window.failViews && this.length > 0 && this[0]?.kind === "chart") throw new TypeError("the views failed");
        return map.apply(this, args);
      };
    });
    await page.setViewportSize({ width: 900, height: 700 });
    await page.getByRole("alert").getByText("Something went wrong.").waitFor();
    assert.ok(
      await page
        .getByText("Your last recovery copy was made at")
        .or(page.getByText("A recovery copy may not include your latest changes."))
        .isVisible(),
    );
    await page.screenshot({ path: join(SCREENSHOTS, "boot-crash-card.png") });
    await page.evaluate(() => (window.failViews = false));
    await page.getByRole("button", { name: "Back to Marrowlace" }).click();
    await page.locator("canvas.vqe-canvas").waitFor();
    assert.equal(await page.getByRole("alert").count(), 0);
  });
}
