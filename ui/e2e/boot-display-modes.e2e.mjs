// Display modes in the real program: "\" into the finished look and back,
// Show symbols and Display mode switch the chart between
// the renderer's six modes, See colors as shows the chart through a
// colour-vision lens until the banner's button brings the real colours back,
// and a chart closed and opened again comes back in the mode it was left in. The chart is read from window screenshots (saved in
// build/screenshots), the menus from the accessibility tree.
import { test, before } from "node:test";
import assert from "node:assert/strict";
import { x } from "./support/program.mjs";
import {
  accessibleNodes,
  accessibleSession,
  clickNode,
  keys,
  makeCharts,
  pause,
  runTsx,
  screenshot,
  until,
  windowTitled,
} from "./boot-support.mjs";
import { BANDS, cellColours, settledChartBox } from "./boot-chart-cells.mjs";

const COLS = 40;
const ROWS = 30;

let charts;
let protan;

before(() => {
  charts = makeCharts(`Tulips:${COLS}x${ROWS}:symbols`);
  // The band colours as red-weak eyes may see them, from the colour package's own simulation.
  const script = `import { simulateVision, rgbToHex, parseHex } from "./document/color/index.ts";
console.log(JSON.stringify(${JSON.stringify(BANDS)}.map((hex) => rgbToHex(simulateVision(parseHex(hex), "protan")).toUpperCase())));`;
  protan = JSON.parse(runTsx("the red-weak band colours", ["-e", script]));
});

/** The open menus and their items, with names and boxes. */
const openItems = (session) =>
  accessibleNodes(session).filter((n) => n.role === "menu item" || n.role === "check menu item" || n.role === "menu");

/** Clicks the menu item whose name starts with `label`, waiting for it to show. */
async function choose(session, id, label) {
  const item = await until(() => openItems(session).find((n) => n.name?.startsWith(label) && n.box?.[2] > 0), 10000);
  assert.ok(item, `the menu item ${label} is shown`);
  clickNode(id, item);
  return item;
}

/** How a cell of each band looks (bands 1 to 4, in the chart's bottom right, clear of the menus): one signature per display mode. */
const CELLS = [
  [36, 28],
  [16, 28],
  [20, 28],
  [28, 28],
];
const lookOf = (file, box) => CELLS.map(([col, row]) => cellColours(file, box, col, row).join(" ")).join(" | ");

/** Once the menus are closed, screenshots until the chart looks different from `before` (the canvas draws a frame after the menu closes). */
async function shotUntilChanged(session, id, name, box, before) {
  await until(() => !openItems(session).some((n) => n.role === "menu"), 10000);
  const look = await until(() => {
    const now = lookOf(screenshot(id, name), box);
    return now !== before ? now : null;
  }, 10000);
  assert.ok(look, `${name}: the chart changed`);
  return look;
}

test("display modes from the View menu, the finished look's key, a colour-vision lens and the mode kept for the reopened chart", async () => {
  const session = await accessibleSession();
  let program;
  try {
    program = session.launch([charts.Tulips]);
    await program.waitFor(/page loaded: app:\/\/localhost\/index\.html/);
    let { id } = await windowTitled(/^Tulips — Marrowlace$/);
    await program.waitFor(/\[shell\] chart painted/);
    const box = await settledChartBox(id, "boot-display-blocks", COLS, ROWS);
    const blocks = lookOf(screenshot(id, "boot-display-blocks"), box);
    assert.equal(blocks, BANDS.join(" | "), "a graphghan opens in plain colour blocks");
    x("xdotool", ["windowfocus", "--sync", id]);

    // "\\" shows the finished look and brings the colour blocks back.
    keys("backslash");
    await shotUntilChanged(session, id, "boot-display-backslash", box, blocks);
    keys("backslash");
    const unfinished = await until(() => {
      const now = lookOf(screenshot(id, "boot-display-backslash-back"), box);
      return now === blocks ? now : null;
    }, 10000);
    assert.equal(unfinished, blocks, "\\ again leaves the finished look for colour blocks");

    // Show symbols: colour blocks with symbols; again: back to blocks.
    keys("alt+v");
    await choose(session, id, "Show symbols");
    const withSymbols = await shotUntilChanged(session, id, "boot-display-blocks-symbols", box, blocks);
    for (const [i, cell] of withSymbols.split(" | ").entries()) {
      assert.ok(
        cell.includes(BANDS[i]) && cell.split(" ").length > 1,
        `band ${i + 1} shows its colour and a symbol: ${cell}`,
      );
    }

    // Advanced mode (Ctrl+Shift+M) brings Display mode, which steps through the other modes in the renderer's order.
    keys("ctrl+shift+m");
    await pause(300);
    const looks = new Map([
      ["blocks", blocks],
      ["blocksSymbols", withSymbols],
    ]);
    let last = withSymbols;
    for (const mode of ["virtual", "virtualSymbols", "coloredSymbols", "symbols", "blocks"]) {
      keys("alt+v");
      await choose(session, id, "Display mode");
      if (mode === "blocks") {
        last = await until(() => {
          const now = lookOf(screenshot(id, `boot-display-${mode}`), box);
          return now === blocks ? now : null;
        }, 10000);
        assert.equal(last, blocks, "the sixth step comes back to colour blocks");
        break;
      }
      last = await shotUntilChanged(session, id, `boot-display-${mode}`, box, last);
      looks.set(mode, last);
    }
    assert.equal(new Set(looks.values()).size, 6, `six modes, six looks: ${JSON.stringify([...looks])}`);

    // See colors as › Red-weak: the canvas shows the bands as red-weak eyes may see them; the banner brings them back.
    keys("alt+v");
    await choose(session, id, "See colors as");
    await choose(session, id, "Red-weak");
    const lensed = await shotUntilChanged(session, id, "boot-display-lens-protan", box, blocks);
    assert.equal(lensed, protan.join(" | "), "the lens simulates every band colour");
    const back = await until(
      () => accessibleNodes(session).find((n) => n.role === "push button" && n.name === "Show real colors"),
      10000,
    );
    assert.ok(back, "a banner over the canvas offers the real colours back");
    x("xdotool", [
      "mousemove",
      "--window",
      id,
      String(back.box[0] + back.box[2] / 2),
      String(back.box[1] + back.box[3] / 2),
      "click",
      "1",
    ]);
    assert.equal(
      await shotUntilChanged(session, id, "boot-display-lens-normal", box, lensed),
      blocks,
      "the banner's button shows the real colours",
    );

    // Colored symbols, then close the tab and reopen it: the chart comes back in colored symbols.
    for (let i = 0; i < 4; i++) {
      const before = lookOf(screenshot(id, "boot-display-before-close"), box);
      keys("alt+v");
      await choose(session, id, "Display mode");
      await shotUntilChanged(session, id, "boot-display-before-close", box, before);
    }
    assert.equal(lookOf(screenshot(id, "boot-display-before-close"), box), looks.get("coloredSymbols"));
    keys("ctrl+w");
    ({ id } = await windowTitled(/^(?!Tulips)/));
    const reopenedFrom = program.lines.length;
    x("xdotool", ["windowfocus", "--sync", id]);
    keys("ctrl+shift+t");
    ({ id } = await windowTitled(/^Tulips — Marrowlace$/));
    await program.waitFor(/\[shell\] chart painted/, reopenedFrom);
    const again = await until(() => {
      const now = lookOf(screenshot(id, "boot-display-reopened"), box);
      return now === looks.get("coloredSymbols") ? now : null;
    }, 10000);
    assert.equal(again, looks.get("coloredSymbols"), "the reopened chart shows colored symbols");
  } finally {
    await program?.stop();
    session.close();
  }
});
