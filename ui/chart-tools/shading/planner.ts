/**
 * Region shading: each flat patch of colour in a selection is treated as a
 * rounded dome lit from one side. Cells facing away from the light take a
 * darker shade, cells facing it a lighter one; the outline and colours that
 * already are shades stay. Pure: the worker runs the very same function.
 */
import type { PaletteEntry } from "../../document";
import { labelAreas, NEIGHBOURS4 } from "../../close-lines";
import {
  DEFAULT_REUSE_DELTA_E,
  isShadeOf,
  makeShade,
  shadowColour,
  WHITE_LAB,
  workColours,
  type ShadeMaker,
  type WorkColour,
} from "./shades";
import { validateShadingInput } from "./validate";
import type { ShadingChange, ShadingOptions, ShadingResult, ShadingSelection, ShadingSource } from "./types";
import { repairStrays } from "./strays";

/** Regions smaller than this stay flat. */
export const MIN_SHADED_REGION = 8;

/**
 * The outline the user did not name: the darkest colour, when it is used,
 * rarely fills solid 2 × 2 blocks and closes off cells of another colour
 * from the chart's edge.
 */
export function guessOutlineColour(source: ShadingSource, colours: readonly WorkColour[]): number | undefined {
  const dark = colours.reduce<WorkColour | undefined>((d, c) => (!d || c.lab.L < d.lab.L ? c : d), undefined);
  if (!dark) return undefined;
  const { cols, rows } = source.grid;
  const { cells } = source;
  let used = 0;
  let solid = 0;
  for (let i = 0; i < cells.length; i++) {
    if (cells[i] !== dark.key) continue;
    used++;
    const c = i % cols;
    if (
      c + 1 < cols &&
      i + cols < cells.length &&
      cells[i + 1] === dark.key &&
      cells[i + cols] === dark.key &&
      cells[i + cols + 1] === dark.key
    )
      solid++;
  }
  if (used === 0 || solid > used / 4) return undefined;
  const { labels } = labelAreas(cols, rows, (i) => cells[i] !== dark.key, NEIGHBOURS4);
  const reachable = new Set<number>();
  for (let i = 0; i < cells.length; i++) {
    const c = i % cols;
    const r = (i - c) / cols;
    if ((c === 0 || r === 0 || c === cols - 1 || r === rows - 1) && labels[i]! >= 0) reachable.add(labels[i]!);
  }
  const encloses = cells.some((k, i) => k !== 0 && k !== dark.key && !reachable.has(labels[i]!));
  return encloses ? dark.key : undefined;
}

interface Groups {
  /** Group leader of each shaded colour. */
  readonly leaderOf: Map<number, number>;
  readonly respected: Set<number>;
}

function colourGroups(
  counts: Map<number, number>,
  outline: Set<number>,
  colours: readonly WorkColour[],
  shadow: WorkColour["lab"],
  options: ShadingOptions,
  threshold: number,
): Groups {
  const lab = new Map(colours.map((c) => [c.key, c.lab]));
  const order = [...counts.keys()]
    .filter((k) => k !== 0 && !outline.has(k))
    .sort((a, b) => counts.get(b)! - counts.get(a)! || a - b);
  const leaderOf = new Map<number, number>();
  const respected = new Set<number>();
  const leaders: number[] = [];
  for (const key of order) {
    const e = lab.get(key)!;
    const lead =
      options.respectExisting === false
        ? undefined
        : leaders.find((n) => [WHITE_LAB, shadow].some((t) => isShadeOf(e, lab.get(n)!, t, threshold)));
    if (lead === undefined) {
      leaders.push(key);
      leaderOf.set(key, key);
    } else {
      leaderOf.set(key, lead);
      respected.add(key);
    }
  }
  return { leaderOf, respected };
}

/** Chamfer distance of each region cell to its region's edge (the rectangle's border counts as edge). */
function chamferDistances(labels: Int32Array, cols: number, rows: number): Float64Array {
  const d = new Float64Array(labels.length).fill(Infinity);
  const same = (i: number, c: number, r: number) =>
    c >= 0 && r >= 0 && c < cols && r < rows && labels[r * cols + c] === labels[i];
  for (let i = 0; i < labels.length; i++) {
    if (labels[i]! < 0) continue;
    const c = i % cols;
    const r = (i - c) / cols;
    if (
      c === 0 ||
      r === 0 ||
      c === cols - 1 ||
      r === rows - 1 ||
      NEIGHBOURS4.some(([dc, dr]) => !same(i, c + dc, r + dr))
    )
      d[i] = 1;
    else if (
      [
        [-1, -1],
        [1, -1],
        [-1, 1],
        [1, 1],
      ].some(([dc, dr]) => !same(i, c + dc!, r + dr!))
    )
      d[i] = Math.SQRT2;
  }
  const pass = (i: number, steps: readonly (readonly [number, number, number])[]) => {
    if (labels[i]! < 0) return;
    const c = i % cols;
    const r = (i - c) / cols;
    for (const [dc, dr, cost] of steps)
      if (same(i, c + dc, r + dr)) d[i] = Math.min(d[i]!, d[(r + dr) * cols + c + dc]! + cost);
  };
  const forward = [
    [-1, 0, 1],
    [0, -1, 1],
    [-1, -1, Math.SQRT2],
    [1, -1, Math.SQRT2],
  ] as const;
  const backward = [
    [1, 0, 1],
    [0, 1, 1],
    [1, 1, Math.SQRT2],
    [-1, 1, Math.SQRT2],
  ] as const;
  for (let i = 0; i < labels.length; i++) pass(i, forward);
  for (let i = labels.length - 1; i >= 0; i--) pass(i, backward);
  return d;
}

/** Shading level 0..4 of a brightness: 0 and 1 take the shadow, 3 and 4 the highlight. */
function level(p: number): number {
  if (p < 0.32) return 0;
  if (p < 0.52) return 1;
  if (p < 0.82) return 2;
  return p < 0.94 ? 3 : 4;
}

export function planShading(
  source: ShadingSource,
  selection: ShadingSelection,
  options: ShadingOptions,
): ShadingResult {
  validateShadingInput(source, selection, options);
  const { cols: gridCols } = source.grid;
  const { col: x0, row: y0, cols, rows, mask } = selection;
  const colours = workColours(source.palette);
  const shadow = shadowColour(colours, source.palette);
  const threshold = options.reuseDeltaE ?? DEFAULT_REUSE_DELTA_E;
  const guessed =
    options.outlineColours ?? [guessOutlineColour(source, colours)].filter((k): k is number => k !== undefined);
  const outline = new Set(guessed);

  const local = new Uint16Array(cols * rows);
  const counts = new Map<number, number>();
  for (let i = 0; i < local.length; i++) {
    if (!mask[i]) continue;
    const key = source.cells[(y0 + Math.floor(i / cols)) * gridCols + x0 + (i % cols)]!;
    local[i] = key;
    counts.set(key, (counts.get(key) ?? 0) + 1);
  }
  const groups = colourGroups(counts, outline, colours, shadow, options, threshold);
  const { labels, areas } = labelAreas(
    cols,
    rows,
    (i) => groups.leaderOf.has(local[i]!),
    NEIGHBOURS4,
    (a, b) => groups.leaderOf.get(local[a]!) === groups.leaderOf.get(local[b]!),
  );
  const distance = chamferDistances(labels, cols, rows);

  const radius = areas.map((area) => Math.max(...area.map((i) => distance[i]!)));
  const height = new Float64Array(local.length);
  areas.forEach((area, label) => {
    const R = Math.max(1, radius[label]! * (1.6 - 0.1 * options.roundness));
    for (const i of area) {
      const d = Math.min(distance[i]!, R) / R;
      height[i] = R * Math.sqrt(1 - (1 - d) * (1 - d));
    }
  });

  const maker: ShadeMaker = { colours, shadow, threshold, palette: source.palette, made: [] };
  const entry = new Map<number, PaletteEntry>(source.palette.map((e) => [e.key, e]));
  const tones = new Map<number, { shadow: number; highlight: number }>();
  for (const leader of [...new Set(groups.leaderOf.values())].sort((a, b) => a - b)) {
    const c = entry.get(leader)!;
    const shade = options.shadowDepth > 0 ? makeShade(maker, c, "shadow", options.shadowDepth) : leader;
    const light =
      options.tonesPerColour === 2 || options.shadowDepth === 0
        ? makeShade(maker, c, "highlight", options.highlightShine)
        : leader;
    tones.set(leader, { shadow: shade, highlight: light });
  }

  const theta = (((options.lightAngle % 360) + 360) % 360) * (Math.PI / 180);
  const lx = Math.cos(theta) * Math.SQRT1_2;
  const ly = -Math.sin(theta) * Math.SQRT1_2;
  const lz = Math.SQRT1_2;
  const tone = local.slice();
  const fixed = new Uint8Array(local.length);
  const heightAt = (i: number, c: number, r: number) =>
    c >= 0 && r >= 0 && c < cols && r < rows && labels[r * cols + c] === labels[i] ? height[r * cols + c]! : 0;
  areas.forEach((area) => {
    for (const i of area) {
      if (area.length < MIN_SHADED_REGION || groups.respected.has(local[i]!)) {
        fixed[i] = 1;
        continue;
      }
      const c = i % cols;
      const r = (i - c) / cols;
      const sx = (heightAt(i, c + 1, r) - heightAt(i, c - 1, r)) / 2;
      const sy = (heightAt(i, c, r + 1) - heightAt(i, c, r - 1)) / 2;
      const f = (-sx * lx - sy * ly + lz) / Math.sqrt(sx * sx + sy * sy + 1);
      const lv = level(0.18 + 0.82 * Math.max(0, f));
      const t = tones.get(groups.leaderOf.get(local[i]!)!)!;
      if (lv <= 1) tone[i] = t.shadow;
      else if (lv >= 3) tone[i] = t.highlight;
    }
  });
  cleanSpecks(tone, local, labels, fixed, cols, rows);

  const planned: ShadingChange[] = [];
  for (let i = 0; i < local.length; i++) {
    if (mask[i] && tone[i] !== local[i])
      planned.push({ index: (y0 + Math.floor(i / cols)) * gridCols + x0 + (i % cols), from: local[i]!, to: tone[i]! });
  }
  const changes = repairStrays(source.cells, gridCols, planned);
  const usedNew = new Set(changes.map((c) => c.to));
  const newPaletteEntries = maker.made.filter((e) => usedNew.has(e.key));
  const after = source.cells.slice();
  for (const c of changes) after[c.index] = c.to;
  const distinct = (cells: Uint16Array) => new Set(cells).size - (cells.includes(0) ? 1 : 0);
  return {
    changes,
    newPaletteEntries,
    yarnCountBefore: distinct(source.cells),
    yarnCountAfter: distinct(after),
    paletteCountBefore: source.palette.length,
    paletteCountAfter: source.palette.length + newPaletteEntries.length,
    outlineColours: [...outline].sort((a, b) => a - b),
    respectedColours: [...groups.respected].sort((a, b) => a - b),
    source: { grid: { ...source.grid }, cells: source.cells.slice(), palette: structuredClone([...source.palette]) },
  };
}

/** A lone tone inside its region takes the tone most of its neighbours show (or its own colour back). */
function cleanSpecks(
  tone: Uint16Array,
  local: Uint16Array,
  labels: Int32Array,
  fixed: Uint8Array,
  cols: number,
  rows: number,
): void {
  for (let i = 0; i < tone.length; i++) {
    if (labels[i]! < 0 || fixed[i]) continue;
    const c = i % cols;
    const r = (i - c) / cols;
    const mates = NEIGHBOURS4.map(([dc, dr]) => [c + dc, r + dr] as const)
      .filter(([nc, nr]) => nc >= 0 && nr >= 0 && nc < cols && nr < rows && labels[nr * cols + nc] === labels[i])
      .map(([nc, nr]) => nr * cols + nc);
    if (mates.some((j) => tone[j] === tone[i])) continue;
    const votes = new Map<number, number>();
    for (const j of mates) if (!fixed[j]) votes.set(tone[j]!, (votes.get(tone[j]!) ?? 0) + 1);
    let best: [number, number] | undefined;
    for (const [key, n] of votes) if (!best || n > best[1] || (n === best[1] && key < best[0])) best = [key, n];
    tone[i] = best ? best[0] : local[i]!;
  }
}
