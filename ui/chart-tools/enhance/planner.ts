/**
 * The enhance planner behind Tidy rows and colors: on a copy of the cells it
 * recolours tiny islands into their surroundings, retires colours that use a
 * sliver of a skein, merges near-identical colours and smooths short runs
 * along the worked lines within a budget; then it lists the changes, flags
 * those that joined or cut an area and groups them into places to review.
 * It never writes the chart. It is step-wise (pausing after each pass and
 * every 4,096 flag checks); `planEnhance` runs it to the end.
 */
import { checkCellGrid } from "../../document";
import { findIslands, mergeIslands } from "../../photo/cleanup/islands";
import { measureChart, workedLines } from "./metrics";
import { mergeColours, retireColours, type ColourPassInput } from "./colour-passes";
import { flagChange, groupPlaces, windowAreas } from "./places";
import { smoothRows } from "./smoothing";
import type {
  ColorPassSkipped,
  EnhanceChange,
  EnhanceInput,
  EnhanceMerge,
  EnhancePlan,
  EnhanceRetirement,
} from "./types";

const FLAG_BLOCK = 4096;

/** Cells that the islands pass may change when a mask locks some: those of small patches with no locked cell. */
function* unlockedIslandCells(input: EnhanceInput, locked: Uint8Array): Generator<number, Uint8Array, void> {
  const free = new Uint8Array(locked.length);
  const { islands } = yield* findIslands(input.grid, { connectivity: 4, maxIslandSize: input.settings.maxIslandSize });
  for (const island of islands) {
    if (island.cells.every((i) => !locked[i])) for (const i of island.cells) free[i] = 1;
  }
  return free;
}

function colourPassSkip(input: EnhanceInput): ColorPassSkipped {
  if (input.scoped || input.locked) return "scoped";
  if (!(typeof input.yardsPerCell === "number" && input.yardsPerCell > 0)) return "noSwatch";
  if (!input.palette.some((e) => (e.yardsPerSkein ?? 0) > 0)) return "noSkeinSizes";
  return null;
}

export function* enhanceSteps(input: EnhanceInput): Generator<number, EnhancePlan, void> {
  const { grid, settings, locked } = input;
  const { cols, rows } = grid;
  checkCellGrid(grid);
  if (locked && locked.length !== cols * rows) {
    throw new RangeError(`locked mask length ${locked.length} does not equal cols*rows (${cols * rows}).`);
  }
  const lines = workedLines(cols, rows, input.craft, input.startCorner);
  const before = measureChart(grid, lines, input.craft, input.offset);
  const frozen = new Set(input.backgroundKey ? [input.backgroundKey] : []);
  const refused = new Set<number>();
  const cells = grid.cells.slice();

  // Islands.
  const islands = yield* mergeIslands(grid, input.palette, {
    connectivity: 4,
    maxIslandSize: settings.maxIslandSize,
    frozenKeys: frozen,
    refusedTargets: refused,
  });
  const free = locked ? yield* unlockedIslandCells(input, locked) : null;
  for (const c of islands.changes) if (!free || free[c.index]) cells[c.index] = c.to;
  yield 0.25;

  // Colours.
  const pass: ColourPassInput = {
    cells,
    recolored: new Uint8Array(cells.length),
    palette: input.palette,
    frozen: new Set([...frozen, ...(input.keepColorKeys ?? [])]),
    refused,
  };
  const colorPassSkipped = colourPassSkip(input);
  const retirements: EnhanceRetirement[] =
    colorPassSkipped === null
      ? retireColours(
          pass,
          input.yardsPerCell!,
          input.wastePercent ?? 10,
          settings.skeinFraction,
          settings.colorMaxDeltaE,
        )
      : [];
  const merges: EnhanceMerge[] =
    input.scoped || locked || !(settings.mergeDeltaE > 0) ? [] : mergeColours(pass, settings.mergeDeltaE);
  yield 0.5;

  // Row smoothing.
  let stitched = 0;
  for (const k of cells) if (k !== 0) stitched++;
  const hitBudget = smoothRows({
    cols,
    rows,
    cells,
    lines,
    maxRun: settings.maxRun,
    minNeighbours: settings.minNeighbours,
    budgetCells: Math.floor(stitched * settings.budget),
    frozen,
    refused,
    locked,
  });
  yield 0.75;

  // Changes, flags and places.
  const changes: EnhanceChange[] = [];
  const tidied: EnhanceChange[] = [];
  for (let i = 0; i < cells.length; i++) {
    if (cells[i] === grid.cells[i]) continue;
    const change = { index: i, from: grid.cells[i], to: cells[i] };
    changes.push(change);
    if (!pass.recolored[i]) tidied.push(change);
  }
  const areas = windowAreas(settings.flagRadius);
  const flagged: { index: number; flag: "weld" | "split" }[] = [];
  for (let n = 0; n < tidied.length; n++) {
    if (n > 0 && n % FLAG_BLOCK === 0) yield 0.75 + (0.25 * n) / tidied.length;
    const flag = flagChange(areas, grid.cells, cols, rows, tidied[n], settings.flagRadius);
    if (flag) flagged.push({ index: tidied[n].index, flag });
  }
  const after = measureChart({ cols, rows, cells }, lines, input.craft, input.offset);
  return {
    changes,
    cells,
    cellsTidied: tidied.length,
    cellsRecolored: changes.length - tidied.length,
    places: groupPlaces(flagged, cols, settings.placeRadius),
    flagged: flagged.length,
    retirements,
    merges,
    colorPassSkipped,
    before,
    after,
    hitBudget,
  };
}

/** The planner run to its end on the calling thread. */
export function planEnhance(input: EnhanceInput): EnhancePlan {
  const steps = enhanceSteps(input);
  for (;;) {
    const next = steps.next();
    if (next.done) return next.value;
  }
}
