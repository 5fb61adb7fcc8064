// Chart files and recovery sessions for the crash-recovery end-to-end test:
//   npx tsx e2e/boot-recovery-fixtures.ts seed <chart file> <recovery folder> <session id> <doc id>
//     writes the chart (diagonal bands) and a session of a run that stopped a
//     minute ago, whose snapshot of that chart holds unsaved work (a block of
//     the fourth colour); prints the snapshot's cells as JSON.
//   npx tsx e2e/boot-recovery-fixtures.ts cells <archive>
//     prints the archive's cells as JSON.
import { readFileSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { createPattern } from "../document/pattern/create";
import type { PaletteEntry, PaletteKey, Pattern } from "../document/pattern/types";
import { deserializeChart, serializeChart } from "../document/serializer";

const COLS = 30;
const ROWS = 20;
const COLOURS = [
  { r: 32, g: 96, b: 160 },
  { r: 230, g: 180, b: 40 },
  { r: 40, g: 140, b: 80 },
  { r: 200, g: 60, b: 60 },
];

function banded(name: string): Pattern {
  const palette: PaletteEntry[] = COLOURS.map((rgb, i) => ({ key: (i + 1) as PaletteKey, name: `Band ${i + 1}`, abbrev: "", rgb, symbolId: "", order: i + 1 }));
  const pattern = createPattern({ craft: "graphghan", cols: COLS, rows: ROWS, id: `e2e-${name}`, now: new Date(0), palette });
  for (let row = 0; row < ROWS; row++) for (let col = 0; col < COLS; col++) pattern.cells[row * COLS + col] = 1 + (Math.floor((row + col) / 8) % 4);
  pattern.meta.title = name;
  return pattern;
}

const cellsOf = (bytes: Uint8Array) => Array.from(deserializeChart(bytes).pattern.cells);

const [command, ...args] = process.argv.slice(2);
if (command === "seed") {
  const [chartFile, folder, sessionId, docId] = args;
  const name = "Rose";
  writeFileSync(chartFile, (await serializeChart({ pattern: banded(name) })).bytes);
  const edited = banded(name);
  for (let row = 4; row < 12; row++) for (let col = 6; col < 20; col++) edited.cells[row * COLS + col] = 4;
  const snapshot = (await serializeChart({ pattern: edited })).bytes;
  writeFileSync(join(folder, `${docId}.marrowlace`), snapshot);
  const endedAt = Date.now() - 60_000;
  const doc = { docId, path: chartFile, name, craft: "graphghan", cols: COLS, rows: ROWS, lastChangeAt: endedAt - 5_000, snapshot: `${docId}.marrowlace` };
  writeFileSync(join(folder, `session-${sessionId}.json`), JSON.stringify({ v: 2, instanceId: sessionId, heartbeatAt: endedAt, docs: [doc] }));
  console.log(JSON.stringify(cellsOf(snapshot)));
} else if (command === "cells") {
  console.log(JSON.stringify(cellsOf(new Uint8Array(readFileSync(args[0])))));
} else {
  throw new Error(`unknown command ${command}`);
}
