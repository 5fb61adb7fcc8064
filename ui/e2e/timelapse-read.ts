// Prints what a saved chart's time-lapse journal shows, for the end-to-end
// test of recording in the real program:
//   npx tsx e2e/timelapse-read.ts <chart file> [<journal.json taken out with unzip -p>]
// {kinds: the journal's step kinds (null without a journal), replays: whether
// its replay shows the chart's colours in every cell, cells: a digest of the
// chart's cells}.
import { readFileSync } from "node:fs";
import { readChartArchive, readTimelapseJournal, replayJournal, upgradeTimelapseJournal } from "../document";
import type { PaletteEntry } from "../document";

const [chartPath, journalPath] = process.argv.slice(2);
const { pattern } = readChartArchive(new Uint8Array(readFileSync(chartPath)));
const rgbOf = (palette: readonly PaletteEntry[]) => {
  const byKey = new Map(palette.map((e) => [e.key as number, `${e.rgb.r},${e.rgb.g},${e.rgb.b}`]));
  return (key: number) => (key === 0 ? "" : (byKey.get(key) ?? "missing"));
};
let kinds: string[] | null = null;
let replays = false;
if (journalPath) {
  const journal = upgradeTimelapseJournal(pattern, readTimelapseJournal(new Uint8Array(readFileSync(journalPath))));
  kinds = journal.steps.map((s) => s.kind);
  const replay = replayJournal(pattern, journal);
  const shown = rgbOf(replay.palette);
  const chart = rgbOf(pattern.palette);
  replays =
    replay.cols === pattern.grid.cols &&
    replay.rows === pattern.grid.rows &&
    pattern.cells.every((key, i) => chart(key) === shown(replay.cells[i]));
}
let digest = 0;
pattern.cells.forEach((key, i) => (digest = (digest * 31 + key * (i + 1)) >>> 0));
console.log(JSON.stringify({ kinds, replays, cells: digest }));
