// The first drafted garment in the real program: the men's varsity jacket of
// size M, drafted as worn and written as one garment file by
// garment-jacket-fixtures.ts, opens as one tab of 10 pieces with the back in
// front ("Back · 1 of 10" in the status bar). Stepping through the pieces
// with the View menu's Next piece shows each chart at its drafted size, its
// cells as much taller than wide as its gauge says; the back's stitches lie
// only inside its outline, every other cell marked no stitch. The collar and
// the folded snap band show their construction markers. The instruction
// panel writes the back's 96 rows, Row 1 with 82 stitches, and the chart
// settings read "Crochet garment". Screenshots (build/screenshots): the back,
// the collar and the snap band.
import { test, before } from "node:test";
import assert from "node:assert/strict";
import { spawnSync } from "node:child_process";
import { mkdtempSync, readFileSync, realpathSync } from "node:fs";
import { tmpdir } from "node:os";
import { join, resolve } from "node:path";
import { PATIENCE, x } from "./support/program.mjs";
import {
  accessibleNodes,
  clickNode,
  fromViewMenu,
  isButton,
  pause,
  screenshot,
  shown,
  until,
  withChartWindow,
} from "./boot-support.mjs";
import { BANDS } from "./boot-chart-cells.mjs";

let folder;
let pieces;

before(() => {
  folder = realpathSync(mkdtempSync(join(tmpdir(), "vq-garment-jacket-")));
  const made = spawnSync("npx", ["tsx", "e2e/garment-jacket-fixtures.ts", folder], {
    cwd: resolve(import.meta.dirname, ".."),
    encoding: "utf8",
  });
  if (made.status !== 0) throw new Error(`garment jacket fixtures failed: ${made.stderr}`);
  pieces = JSON.parse(readFileSync(join(folder, "Jacket.json"), "utf8"));
});

/** The status bar's piece item, once it reads `text`. */
const pieceShown = (session, text) =>
  shown(session, `"${text}" in the status bar`, (n) => n.text === text || n.name === text);

/**
 * The chart's box once it holds still: the box of the band colours between
 * the tool rail, the side panel and the colour strip (the side panel's
 * swatch and the strip's chips show the same colours), and its cell size.
 */
async function settledBox(session, id, name, cols, rows) {
  const panel = await shown(session, "the side panel", (n) => isButton(n) && n.name === "Instructions");
  // The strip's "No stitch" chip is the lowest of the controls of that name.
  const strip = await until(() => {
    const chips = accessibleNodes(session).filter((n) => isButton(n) && n.name === "No stitch" && n.box?.[2] > 0);
    return chips.length > 0 ? Math.max(...chips.map((n) => n.box[1])) : null;
  });
  assert.ok(strip, "the colour strip is shown");
  const [left, bottom] = [60, strip - 4];
  const end = Date.now() + 10000 * PATIENCE;
  let last = null;
  for (;;) {
    const file = screenshot(id, name);
    const only = BANDS.flatMap((colour) => ["-fill", "black", "-opaque", colour]);
    const crop = `${panel.box[0] - left}x${bottom}+${left}+0`;
    const found = x("convert", [
      file,
      "-crop",
      crop,
      "+repage",
      ...only,
      "-fill",
      "white",
      "+opaque",
      "black",
      "-format",
      "%@",
      "info:",
    ]);
    const [, width, height, dx, dy] = /^(\d+)x(\d+)\+(\d+)\+(\d+)$/.exec(found)?.map(Number) ?? [0, 0, 0, 0, 0];
    const box = {
      left: left + dx,
      top: dy,
      right: left + dx + width,
      bottom: dy + height,
      cell: width / cols,
      cellHeight: height / rows,
    };
    if ((box.cell > 0 && JSON.stringify(box) === JSON.stringify(last)) || Date.now() > end) return { box, file };
    last = box;
    await pause(200);
  }
}

/**
 * Every cell of the chart in the box, sampled at its middle: "#" where it
 * shows the body's colour, "." where it does not, top row first.
 */
function bodyCells(file, box, cols, rows) {
  const crop = `${Math.round(box.right - box.left)}x${Math.round(box.bottom - box.top)}+${box.left}+${box.top}`;
  const text = x("convert", [file, "-crop", crop, "+repage", "-sample", `${cols}x${rows}!`, "-depth", "8", "txt:-"]);
  const cells = Array.from({ length: rows }, () => Array(cols).fill("."));
  for (const [, col, row, hex] of text.matchAll(/^(\d+),(\d+):.*#([0-9A-F]{6})/gim)) {
    if (`#${hex.toUpperCase()}` === BANDS[0]) cells[Number(row)][Number(col)] = "#";
  }
  return cells.map((row) => row.join(""));
}

test("the drafted jacket opens as one garment of 10 pieces, each chart at its drafted size", async () => {
  await withChartWindow(join(folder, "Jacket.marrowlace"), "Jacket", async (session, id) => {
    const [back] = pieces;
    assert.deepEqual([back.name, back.cols, back.rows], ["Back", 84, 96]);
    await pieceShown(session, "Back · 1 of 10");
    const { box, file } = await settledBox(session, id, "boot-garment-jacket-back", back.cols, back.rows);
    // The construction labels ("Start here — hem", "End") stand over a few cells; those are not read.
    const labels = accessibleNodes(session)
      .filter((n) => /^(Start here|End)/.test(n.text ?? "") && n.box?.[2] > 0)
      .map((n) => n.box);
    const covered = (c, r) => {
      const [cx, cy] = [box.left + (c + 0.5) * box.cell, box.top + (r + 0.5) * box.cellHeight];
      return labels.some(([lx, ly, w, h]) => cx >= lx - 2 && cx <= lx + w + 2 && cy >= ly - 2 && cy <= ly + h + 2);
    };
    assert.ok(labels.length > 0, "the back's start and end labels are shown");
    const wrong = bodyCells(file, box, back.cols, back.rows).flatMap((row, r) =>
      [...row].flatMap((cell, c) => (cell === back.cells[r][c] || covered(c, r) ? [] : [`${c},${r} ${cell}`])),
    );
    assert.deepEqual(wrong, [], `the back's stitches lie inside its outline only: ${JSON.stringify(box)}`);

    for (const [index, piece] of pieces.entries()) {
      if (index > 0) {
        await fromViewMenu(session, id, "Next piece");
        await pieceShown(session, `${piece.name} · ${index + 1} of 10`);
      }
      const shot = `boot-garment-jacket-${piece.name.toLowerCase().replace(/ /g, "-")}`;
      const { box: chart } = await settledBox(session, id, shot, piece.cols, piece.rows);
      const tall = chart.cellHeight / chart.cell;
      assert.ok(
        Math.abs(tall - piece.tall) < 0.1,
        `${piece.name}: ${piece.cols} × ${piece.rows} cells ${piece.tall} as tall as wide: ${JSON.stringify(chart)}`,
      );
      if (piece.name === "Collar") {
        assert.ok(await markers(session, "Start here. End. Attach edge. Free edge"), "the collar's markers");
        screenshot(id, shot);
      }
      if (piece.name === "Snap band") {
        assert.ok(
          await markers(session, "Start here. Visible face. Attach edge. Free edge. Fold here — visible face"),
          "the snap band's markers",
        );
        screenshot(id, shot);
      }
    }
  });
});

test("the back's instructions write its 96 rows, and its chart settings read Crochet garment", async () => {
  await withChartWindow(join(folder, "Jacket.marrowlace"), "Jacket", async (session, id) => {
    await pieceShown(session, "Back · 1 of 10");
    await fromViewMenu(session, id, "Instructions");
    // The shoulders' last rows are written twice, once for each shoulder: every row 1 to 96 is there.
    const rows = await until(() => {
      const nodes = accessibleNodes(session);
      const at = nodes.findIndex((n) => n.role === "list box" && n.name === "Rows");
      if (at < 0) return null;
      const items = nodes.slice(at + 1).filter((n) => n.depth === nodes[at].depth + 1 && n.role === "list item");
      const numbers = new Set(items.map((n) => Number(/^Row (\d+)\b/.exec(n.name ?? "")?.[1])));
      return numbers.size === 96 && numbers.has(1) && numbers.has(96) ? items : null;
    }, 20000);
    assert.ok(rows, "the instruction panel writes the back's rows 1 to 96");
    assert.match(rows[0].name, /^Row 1 \(RS, right to left\): 82 Band 1 \(82 sc\)/, "Row 1 works 82 stitches");
    assert.match(rows.at(-1).name, /^Row 96\b/);
    screenshot(id, "boot-garment-jacket-instructions");

    // The Instructions toggle closes the panel again, back to the layers and the chart row.
    clickNode(
      id,
      await shown(session, "the Instructions toggle", (n) => n.role === "toggle button" && n.name === "Instructions"),
    );
    clickNode(id, await shown(session, "the chart row", (n) => isButton(n) && n.name?.startsWith("Chart settings: ")));
    const craft = await shown(session, "the craft field", (n) => n.role === "entry" && n.name?.startsWith("Craft"));
    assert.equal(craft.text, "Crochet garment");
  });
});

/** The construction markers' group named `name`, once shown with its labels. */
async function markers(session, name) {
  return until(() => {
    const nodes = accessibleNodes(session);
    const at = nodes.findIndex((n) => n.name === name && n.box?.[2] > 0);
    if (at < 0) return null;
    const labels = nodes.slice(at + 1).filter((n) => n.depth > nodes[at].depth && n.text && n.box?.[2] > 0);
    return labels.length > 0 ? labels : null;
  }, 15000);
}
