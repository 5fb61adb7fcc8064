// The finished-look tiles whose bytes must come out the same on the page's
// thread and in a worker: draped pieces with each edge, a staggered grid and
// a size drawn from the reduced picture.
import type { FinishedEdge } from "../source/settings";
import { FinishedLookRenderer, type FinishedLookOptions } from "../finished";
import { blockChart } from "./block-chart";
import { FINISHED_SHEET_LOOKS, finishedSheetChart } from "./finished-sheet";
import type { YarnLook } from "../yarn/model";

interface TileCase {
  readonly look: YarnLook;
  /** Cells across and down; the sheet's chart when absent. */
  readonly size?: readonly [number, number];
  readonly options: FinishedLookOptions;
  readonly cellPx: number;
}

const BORDER: FinishedEdge = { kind: "border", rounds: 2, colour: { r: 232, g: 196, b: 70 } };

export const DETERMINISM_CASES: Readonly<Record<string, TileCase>> = {
  "cross in a hoop, draped": { look: "cross", options: { edge: { kind: "hoop" }, drape: true }, cellPx: 13 },
  "tapestry with a border, draped": { look: "crochet", options: { edge: BORDER, drape: true }, cellPx: 11 },
  "knit with a long fringe": { look: "knit", options: { edge: { kind: "fringe", length: "long" } }, cellPx: 9.5 },
  "brick beads, staggered": { look: "beadUpright", options: { drape: true }, cellPx: 17 },
  "cross from the reduced picture": { look: "cross", size: [60, 40], options: {}, cellPx: 2.5 },
};

/** Every 64-pixel tile of the case's piece, row by row. */
export function determinismTiles(name: string): Uint8ClampedArray[] {
  const { look, size, options, cellPx } = DETERMINISM_CASES[name];
  const chart = size ? blockChart(size[0], size[1], FINISHED_SHEET_LOOKS[look].craft) : finishedSheetChart(look);
  const renderer = new FinishedLookRenderer(chart, options);
  const { width, height } = renderer.pieceSize(cellPx);
  const tiles: Uint8ClampedArray[] = [];
  for (let ty = 0; ty * 64 < height; ty++)
    for (let tx = 0; tx * 64 < width; tx++) tiles.push(renderer.tile(cellPx, tx, ty, 64).data);
  return tiles;
}

/** SHA-256 of each tile, in hex. */
export async function tileDigests(name: string): Promise<string[]> {
  const digests: string[] = [];
  for (const tile of determinismTiles(name)) {
    const hash = new Uint8Array(await crypto.subtle.digest("SHA-256", new Uint8Array(tile)));
    digests.push(Array.from(hash, (b) => b.toString(16).padStart(2, "0")).join(""));
  }
  return digests;
}
