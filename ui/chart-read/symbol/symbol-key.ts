import type { ChartKeyEntry, Plane, Quad } from "../types";
import { median } from "../geometry/select";
import { readingOrder } from "../../base/page-geometry/quad";
import { outlinedBoxes } from "../color/boxes";
import { paleSwatches } from "../color/pale";
import { inkAndBlanks, inkOf, levelPatch, PATCH, PATCH_BYTES, stretchedPatch, stretchPatch } from "./patches";
import { matchCells, symbolConfidence, templateFromCells, type MatchResult, type Template } from "./match";
import { symbolGroups } from "./groups";
import { shapeParts } from "./shape-split";
import { alignedCrop, cropsFromBoxes, cropsBySearch, cropTemplate, type CropSource, type KeyCrop } from "./key-crops";

export interface SymbolReadInput {
  readonly patches: Uint8Array;
  readonly count: number;
  /** The grey page, the grid quad in it and the cell pitch in its pixels. */
  readonly page: Plane;
  readonly gridQuad: Quad;
  readonly pitch: number;
  readonly source: CropSource;
  /** The key square and label quads of a key symbol at (x, y) of side s in page pixels. */
  readonly quads: (x: number, y: number, s: number) => { keyQuad: Quad; labelQuad: Quad };
}

export interface SymbolRead {
  readonly key: ChartKeyEntry[];
  readonly cells: Int16Array;
  readonly confidence: Float32Array;
}

/** Where a symbol read stands when it yields: after the groups, after the key, after a refinement. */
export type SymbolStage = "groups" | "key" | "refined";

const bitmapOf = (t: Template): Uint8Array => Uint8Array.from(t, (v) => Math.min(255, Math.max(0, Math.round(v))));

const innerOfCrop = (crop: Uint8Array): Uint8Array => bitmapOf(cropTemplate(crop));

/** The rounded mean of the listed cells' 24 x 24 cell areas (the bitmap of a colour entry in a mixed chart). */
export const meanCellBitmap = (patches: Uint8Array, cells: readonly number[]): Uint8Array =>
  bitmapOf(templateFromCells(patches, cells, new Uint8Array(cells.length).fill(12)));

/** The cells (and their shifts) matched to each of `templates` templates. */
function membersOf(marked: readonly number[], match: MatchResult, templates: number) {
  const members = Array.from({ length: templates }, () => ({ cells: [] as number[], shifts: [] as number[] }));
  match.labels.forEach((l, k) => {
    if (l < 0) return;
    members[l].cells.push(marked[k]);
    members[l].shifts.push(match.shift[k]);
  });
  return members;
}

/**
 * The cells of each template not from the key (from `keyed` on) parted by
 * shape, as alike filled symbols match as one picture: the labels with
 * every further part numbered after the templates, and those parts' cells
 * and shifts.
 */
function partByShape(
  patches: Uint8Array,
  marked: readonly number[],
  match: MatchResult,
  templates: number,
  keyed: number,
) {
  const of = Int32Array.from(match.labels);
  const where = new Map(marked.map((c, k) => [c, k]));
  const least = Math.max(5, Math.ceil(0.002 * marked.length));
  const parts: { cells: number[]; shifts: number[] }[] = [];
  for (const member of membersOf(marked, match, templates).slice(keyed))
    for (const part of shapeParts(patches, member.cells, least).slice(1)) {
      const ks = part.map((c) => where.get(c)!);
      ks.forEach((k) => (of[k] = templates + parts.length));
      parts.push({ cells: part, shifts: ks.map((k) => match.shift[k]) });
    }
  return { of, parts };
}

/**
 * The symbol branch of a read: blank cells, the chart's symbol groups, the
 * key's symbols (from outlined or pale boxes, else by shape near the chart),
 * templates from the key (plus groups of cells the key does not explain),
 * two refinements from the cells, and the key entries in index order.
 */
export function* readSymbols(input: SymbolReadInput): Generator<SymbolStage, SymbolRead, void> {
  const { patches, count } = input;
  for (let c = 0; c < count; c++) levelPatch(patches, c * PATCH_BYTES);
  const { ink, blank } = inkAndBlanks(patches, count);
  const marked: number[] = [];
  for (let c = 0; c < count; c++) if (!blank[c]) marked.push(c);
  // Blank cells keep their paper's noise as it is; marked ones are matched at full contrast.
  for (const c of marked) stretchPatch(patches, c * PATCH_BYTES);
  const groups = symbolGroups(patches, marked, ink);
  yield "groups";

  // A pale box outline beside a dark key symbol can stay above the mean of
  // a window of four cell pitches that the symbol darkens: when that finds
  // no boxes, a window twice as wide is tried.
  const found = outlinedBoxes(input.page, input.gridQuad, input.pitch);
  const outlined = (found.length >= 2 ? found : outlinedBoxes(input.page, input.gridQuad, input.pitch, 8)).map((b) => ({
    ...b,
    filled: false,
  }));
  const boxes = readingOrder([...outlined, ...paleSwatches(outlined, input.page)]);
  const groupTemplates = groups.map((g) => g.t);
  const fromBoxes = boxes.length >= 2;
  let crops: KeyCrop[] = fromBoxes
    ? cropsFromBoxes(input.source, boxes)
    : cropsBySearch(input.source, input.page, input.gridQuad, input.pitch, groupTemplates);
  const emptyBelow = Math.max(5, 0.3 * median(marked.map((c) => ink[c])));
  const empty = crops.map((k) => inkOf(k.crop, 0) < emptyBelow);
  if (fromBoxes) crops = crops.map((k, i) => (empty[i] ? k : alignedCrop(input.source, k, groupTemplates)));

  const templates: Template[] = [];
  const indexOf: number[] = [];
  // A crop stands for the group it was found by or moved onto, unless another
  // crop did too (a group that took in two alike symbols): then its own shape.
  const claims = new Map<number, number>();
  crops.forEach((k, i) => !empty[i] && claims.set(k.group, (claims.get(k.group) ?? 0) + 1));
  crops.forEach((k, i) => {
    if (empty[i]) return;
    templates.push(
      k.group >= 0 && claims.get(k.group) === 1 ? groups[k.group].t : cropTemplate(stretchedPatch(k.crop)),
    );
    indexOf.push(i);
  });
  const further: Template[] = [];
  const addFurther = (list: readonly Template[]) =>
    list.forEach((t) => {
      templates.push(t);
      indexOf.push(crops.length + further.length);
      further.push(t);
    });
  // The key's own templates' match, kept for the first refinement unless further templates join them.
  let keyed: MatchResult | null = null;
  if (templates.length === 0) addFurther(groups.map((g) => g.t));
  else {
    const first = matchCells(patches, marked, templates);
    keyed = first;
    const poor = marked.filter((_, k) => first.best[k] < 0.35);
    if (poor.length >= Math.max(5, 0.004 * count)) {
      const least = Math.max(3, 0.002 * count);
      const extra = symbolGroups(patches, poor, ink).filter((g) => g.count >= least);
      if (extra.length) keyed = null;
      addFurther(extra.map((g) => g.t));
    }
  }
  yield "key";

  let match = keyed ?? matchCells(patches, marked, templates);
  for (let round = 0; round < 2 && templates.length > 0; round++) {
    const members = membersOf(marked, match, templates.length);
    let replaced = false;
    members.forEach((m, t) => {
      if (m.cells.length < 3) return;
      templates[t] = templateFromCells(patches, m.cells, m.shifts);
      replaced = true;
    });
    yield "refined";
    if (!replaced) break;
    match = matchCells(patches, marked, templates);
  }

  const labels = partByShape(patches, marked, match, templates.length, templates.length - further.length);
  // The parts are entries after the templates' own, in the order of their labels.
  labels.parts.forEach((part) => {
    indexOf.push(crops.length + further.length);
    further.push(templateFromCells(patches, part.cells, part.shifts));
  });
  const cells = new Int16Array(count);
  const confidence = new Float32Array(count);
  marked.forEach((c, k) => {
    const t = labels.of[k];
    if (t < 0) return;
    cells[c] = indexOf[t];
    confidence[c] = symbolConfidence(match.best[k], match.second[k]);
  });
  const firstEmpty = empty.indexOf(true);
  const blankIndex = marked.length === count ? -1 : firstEmpty >= 0 ? firstEmpty : crops.length + further.length;
  if (blankIndex >= 0)
    for (let c = 0; c < count; c++)
      if (blank[c]) {
        cells[c] = blankIndex;
        confidence[c] = 1;
      }
  const entries: Omit<ChartKeyEntry, "count">[] = [
    ...crops.map((k, i) => ({
      symbolBitmap: innerOfCrop(k.crop),
      color: null,
      fromKey: true,
      ...(empty[i] ? { empty: true } : {}),
      ...input.quads(k.x, k.y, k.side),
    })),
    ...further.map((t) => ({ symbolBitmap: bitmapOf(t), color: null, fromKey: false })),
  ];
  if (blankIndex === entries.length)
    entries.push({
      symbolBitmap: new Uint8Array(PATCH.cell * PATCH.cell).fill(255),
      color: null,
      fromKey: false,
      empty: true,
    });
  const counts = new Int32Array(entries.length);
  for (const v of cells) if (v < entries.length) counts[v]++;
  return { key: entries.map((e, i) => ({ ...e, count: counts[i] })), cells, confidence };
}
