// What the drafted-garment tests share: the garment files written by
// garment-jacket-fixtures.ts, the status bar's piece item, a piece chart's
// box on screen once it holds still and the cells it shows, a piece's
// construction markers, and samples of a box's pixels to tell it changed.
import assert from "node:assert/strict";
import { mkdtempSync, readFileSync, realpathSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { PATIENCE, x } from "./program.mjs";
import {
  accessibleNodes,
  fromViewMenu,
  isButton,
  pause,
  pixel,
  runTsx,
  screenshot,
  shown,
  until,
  withChartWindow,
} from "../boot-support.mjs";
import { BANDS } from "../boot-chart-cells.mjs";

/** A fresh folder with the drafted garment files, and what is expected of each piece of `title`. */
export function garmentFixtures(prefix, title) {
  const folder = realpathSync(mkdtempSync(join(tmpdir(), prefix)));
  runTsx("garment fixtures", ["e2e/garment-jacket-fixtures.ts", folder]);
  return {
    file: join(folder, `${title}.marrowlace`),
    pieces: JSON.parse(readFileSync(join(folder, `${title}.json`), "utf8")),
  };
}

/** The status bar's piece item, once it reads `text`. */
export const pieceShown = (session, text) =>
  shown(session, `"${text}" in the status bar`, (n) => n.text === text || n.name === text);

/**
 * `withChartWindow` for a garment file, with the back's piece hint put away
 * beforehand as its "Got it" does: the hint sits over the chart.
 */
export const withGarmentWindow = (file, title, body) =>
  withChartWindow(file, title, body, { settings: { dismissedHints: ["patternMaker:addHint"] } });

/** Samples of a box's pixels (a grid of `steps` − 1 by `steps` − 1) in a fresh screenshot named `name`, to tell when it changes. */
export function boxSamples(id, box, name, steps = 40) {
  const file = screenshot(id, name);
  const [left, top, width, height] = box;
  const samples = [];
  for (let j = 1; j < steps; j++)
    for (let i = 1; i < steps; i++) samples.push(pixel(file, left + (i * width) / steps, top + (j * height) / steps));
  return samples.join("");
}

/**
 * Runs `body(session, id)` with the garment file of `fixture` open in the
 * program, titled `title`, on its first piece ("<name> · 1 of <count>" in the
 * status bar), once its pieces are checked to be, in order, the `expected`
 * [name, cols, rows] (null: not checked).
 */
export async function withGarmentOpen({ file, pieces }, title, expected, body) {
  if (expected)
    assert.deepEqual(
      pieces.map(({ name, cols, rows }) => [name, cols, rows]),
      expected,
    );
  await withGarmentWindow(file, title, async (session, id) => {
    await pieceShown(session, `${pieces[0].name} · 1 of ${pieces.length}`);
    await body(session, id);
  });
}

/**
 * The chart's box once it holds still: the box of the band colours between
 * the tool rail, the side panel and the colour strip (the side panel's
 * swatch and the strip's chips show the same colours), and its cell size.
 */
export async function settledBox(session, id, name, cols, rows) {
  const panel = await shown(session, "the side panel", (n) => isButton(n) && n.name === "Instructions");
  // The strip's "No stitch" chip is the lowest of the controls of that name.
  const strip = await until(() => {
    const chips = accessibleNodes(session).filter((n) => isButton(n) && n.name === "No stitch" && n.box?.[2] > 0);
    return chips.length > 0 ? Math.max(...chips.map((n) => n.box[1])) : null;
  });
  assert.ok(strip, "the colour strip is shown");
  // Below the garment's piece bar, whose current piece is marked in a band colour.
  const bar = accessibleNodes(session).find((n) => n.name === "Pieces of this garment" && n.box?.[3] > 0);
  const [left, top, bottom] = [60, bar ? bar.box[1] + bar.box[3] : 0, strip - 4];
  const end = Date.now() + 10000 * PATIENCE;
  let last = null;
  for (;;) {
    const file = screenshot(id, name);
    const only = BANDS.flatMap((colour) => ["-fill", "black", "-opaque", colour]);
    const crop = `${panel.box[0] - left}x${bottom - top}+${left}+${top}`;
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
      top: top + dy,
      right: left + dx + width,
      bottom: top + dy + height,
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
export function bodyCells(file, box, cols, rows) {
  const crop = `${Math.round(box.right - box.left)}x${Math.round(box.bottom - box.top)}+${box.left}+${box.top}`;
  const text = x("convert", [file, "-crop", crop, "+repage", "-sample", `${cols}x${rows}!`, "-depth", "8", "txt:-"]);
  const cells = Array.from({ length: rows }, () => Array(cols).fill("."));
  for (const [, col, row, hex] of text.matchAll(/^(\d+),(\d+):.*#([0-9A-F]{6})/gim)) {
    if (`#${hex.toUpperCase()}` === BANDS[0]) cells[Number(row)][Number(col)] = "#";
  }
  return cells.map((row) => row.join(""));
}

/**
 * The cells of a piece's chart on screen that do not show what the piece
 * expects (a stitch "#" or no stitch "."), as "col,row cell"; the cells under
 * the construction labels ("Start here — hem", "End") are not read. Throws
 * when no label is shown.
 */
export function cellsAmiss(session, file, box, piece) {
  const labels = accessibleNodes(session)
    .filter((n) => /^(Start here|End)/.test(n.text ?? "") && n.box?.[2] > 0)
    .map((n) => n.box);
  assert.ok(labels.length > 0, `the ${piece.name}'s start and end labels are shown`);
  const covered = (c, r) => {
    const [cx, cy] = [box.left + (c + 0.5) * box.cell, box.top + (r + 0.5) * box.cellHeight];
    return labels.some(([lx, ly, w, h]) => cx >= lx - 2 && cx <= lx + w + 2 && cy >= ly - 2 && cy <= ly + h + 2);
  };
  return bodyCells(file, box, piece.cols, piece.rows).flatMap((row, r) =>
    [...row].flatMap((cell, c) => (cell === piece.cells[r][c] || covered(c, r) ? [] : [`${c},${r} ${cell}`])),
  );
}

/** The construction markers' group named `name`, once shown with its labels. */
export async function markers(session, name) {
  return until(() => {
    const nodes = accessibleNodes(session);
    const at = nodes.findIndex((n) => n.name === name && n.box?.[2] > 0);
    if (at < 0) return null;
    const labels = nodes.slice(at + 1).filter((n) => n.depth > nodes[at].depth && n.text && n.box?.[2] > 0);
    return labels.length > 0 ? labels : null;
  }, 15000);
}

/** The instruction panel's rows once they number `count`, 1 to `count`. */
export async function instructionRows(session, count) {
  return until(() => {
    const nodes = accessibleNodes(session);
    const at = nodes.findIndex((n) => n.role === "list box" && n.name === "Rows");
    if (at < 0) return null;
    const items = nodes.slice(at + 1).filter((n) => n.depth === nodes[at].depth + 1 && n.role === "list item");
    const numbers = new Set(items.map((n) => Number(/^Row (\d+)\b/.exec(n.name ?? "")?.[1])));
    return numbers.size === count && numbers.has(1) && numbers.has(count) ? items : null;
  }, 20000);
}

/** Opens the instruction panel from the View menu: it writes rows 1 to `count`, Row 1 working `stitches` stitches; screenshot `shot`. */
export async function instructionsWritten(session, id, count, stitches, shot) {
  await fromViewMenu(session, id, "Instructions");
  const rows = await instructionRows(session, count);
  assert.ok(rows, `the instruction panel writes rows 1 to ${count}`);
  assert.match(
    rows[0].name,
    new RegExp(`^Row 1 \\(RS\\b.*\\(${stitches} (sc|sts)\\)`),
    `Row 1 works ${stitches} stitches`,
  );
  screenshot(id, shot);
}

/**
 * The cells of a piece's chart in the box that are not as drafted, as "col,row cell", leaving out the cells
 * under a construction label whose text matches `labelText` (a label stands over a few cells), with how
 * many such labels are shown.
 */
export function misplacedCells(session, file, box, piece, labelText) {
  const labels = accessibleNodes(session)
    .filter((n) => labelText.test(n.text ?? "") && n.box?.[2] > 0)
    .map((n) => n.box);
  const covered = (c, r) => {
    const [cx, cy] = [box.left + (c + 0.5) * box.cell, box.top + (r + 0.5) * box.cellHeight];
    return labels.some(([lx, ly, w, h]) => cx >= lx - 2 && cx <= lx + w + 2 && cy >= ly - 2 && cy <= ly + h + 2);
  };
  const wrong = bodyCells(file, box, piece.cols, piece.rows).flatMap((row, r) =>
    [...row].flatMap((cell, c) => (cell === piece.cells[r][c] || covered(c, r) ? [] : [`${c},${r} ${cell}`])),
  );
  return { wrong, labels: labels.length };
}
