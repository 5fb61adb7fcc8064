// Recovery sessions for the crash-recovery end-to-end test:
//   npx tsx e2e/boot-recovery-fixtures.ts seed <chart file> <recovery folder> <session id> <doc id>
//     writes a session of a run that stopped a minute ago, whose snapshot of
//     that chart holds unsaved work (a block of the chart's last colour);
//     prints the snapshot's cells as JSON.
//   npx tsx e2e/boot-recovery-fixtures.ts cells <archive>
//     prints the archive's cells as JSON.
import { readFileSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { deserializeChart, serializeChart } from "../document/serializer";

const read = (file: string) => deserializeChart(new Uint8Array(readFileSync(file)));

const [command, ...args] = process.argv.slice(2);
if (command === "seed") {
  const [chartFile, folder, sessionId, docId] = args;
  const { pattern } = read(chartFile);
  const { cols, rows } = pattern.grid;
  const last = pattern.palette[pattern.palette.length - 1].key;
  for (let row = Math.floor(rows / 5); row < Math.floor((rows * 3) / 5); row++) {
    for (let col = Math.floor(cols / 5); col < Math.floor((cols * 2) / 3); col++) pattern.cells[row * cols + col] = last;
  }
  const snapshot = (await serializeChart({ pattern })).bytes;
  writeFileSync(join(folder, `${docId}.marrowlace`), snapshot);
  const endedAt = Date.now() - 60_000;
  const doc = { docId, path: chartFile, name: pattern.meta.title, craft: pattern.craft, cols, rows, lastChangeAt: endedAt - 5_000, snapshot: `${docId}.marrowlace` };
  writeFileSync(join(folder, `session-${sessionId}.json`), JSON.stringify({ v: 2, instanceId: sessionId, heartbeatAt: endedAt, docs: [doc] }));
  console.log(JSON.stringify(Array.from(pattern.cells)));
} else if (command === "cells") {
  console.log(JSON.stringify(Array.from(read(args[0]).pattern.cells)));
} else {
  throw new Error(`unknown command ${command}`);
}
