// A garment's materials printed once for all its pieces: which palette
// entries are one material, the symbols and abbreviations materials print
// with, the one-cell materials chart whose totals the colour key reads, the
// notes merged over the pieces, and a single piece with its bust companion.
import { letterLabel } from "../../base/letters";
import {
  GARMENT_PIECE_KEY,
  noStitchOf,
  paletteKey,
  type PaletteEntry,
  type Pattern,
  type ThreadRef,
  type YarnInfo,
} from "../../document";
import { englishGarmentWording, type GarmentChartSet } from "../../garments";
import {
  colorLabels,
  enWording,
  generateInstructions,
  normalizeInstructionFormat,
  type InstructionWording,
} from "../../instructions";
import { CHART_SYMBOLS, overflowLabel } from "../../render";
import { estimateYardage } from "../../yarn";
import { COLORWAYS_KEY } from "../legend/colorways";
import type { ChartEstimate, EstimateLine, MaterialTotals } from "../legend/types";
import { draftedCharts, field, pieceQuantity, recordOf, type PieceRecord } from "./pieces";

const YARD_M = 0.9144;
const DEFAULT_WASTE = 10;
const MAX_KEY = 65535;

/** A chart printed as the materials of several: the totals the colour key prints instead of its own counts. */
export type MaterialsChart = Pattern & { readonly materialTotals: MaterialTotals };

/** Per chart: palette key to stitches or yards to add. */
export type ExtrasByChart = ReadonlyMap<Pattern, ReadonlyMap<number, number>>;

/** The symbol and abbreviation each material prints with, by material identity. */
export type MaterialSymbols = ReadonlyMap<string, { readonly symbolId: string; readonly abbrev: string }>;

const rgbList = (c: { readonly r: number; readonly g: number; readonly b: number }) => [c.r, c.g, c.b];

function sortedFields(record: YarnInfo | ThreadRef | undefined, without: readonly string[]): unknown {
  if (!record) return null;
  return Object.entries(record)
    .filter(([name, value]) => value !== undefined && !without.includes(name))
    .sort(([a], [b]) => (a < b ? -1 : a > b ? 1 : 0));
}

/**
 * What makes two palette entries of any charts one material: the colour, the
 * variegation, the yarn (but for the skeins typed for one chart) and the
 * thread, as one JSON text.
 */
export function materialIdentity(entry: PaletteEntry): string {
  return JSON.stringify([
    rgbList(entry.rgb),
    entry.variegated ? entry.variegated.map(rgbList) : null,
    sortedFields(entry.yarn, ["skeinsNeeded", "skeinsNeededOverride"]),
    sortedFields(entry.thread, []),
  ]);
}

const typedSkeins = (entry: PaletteEntry): number =>
  entry.yarn?.skeinsNeededOverride === true && (entry.yarn.skeinsNeeded ?? 0) > 0 ? entry.yarn.skeinsNeeded! : 0;

function withoutTypedSkeins(entry: PaletteEntry): PaletteEntry {
  if (!entry.yarn) return { ...entry };
  const { skeinsNeeded: _skeins, skeinsNeededOverride: _typed, ...yarn } = entry.yarn;
  return { ...entry, yarn };
}

const nameOf = (charts: readonly Pattern[], names: readonly string[] | undefined, i: number): string =>
  names?.[i] ?? charts[i].meta.title;

/**
 * The cell of the row a bust-shaped piece's companion chart replaces, as
 * [row, from, to): the row `rowsAfter` rows above the last, across the first
 * detour pass. None for a piece without bust shaping or for the companion.
 */
export function bustReplacementSpan(chart: Pattern): readonly [number, number, number] | undefined {
  const record = recordOf(chart);
  if (!record || field(record, "plainRows") === true) return undefined;
  const bust = field(record, "bustShaping") as { rowsAfter?: unknown; detour?: unknown } | undefined;
  if (!bust || typeof bust !== "object") return undefined;
  const pass = Array.isArray(bust.detour) ? (bust.detour[0] as { interval?: unknown } | undefined) : undefined;
  const interval = Array.isArray(pass?.interval) ? pass.interval : [];
  const row = chart.grid.rows - Number(bust.rowsAfter) - 1;
  const [from, to] = [Number(interval[0]), Number(interval[1])];
  const whole = [row, from, to].every(Number.isInteger);
  if (!whole || row < 0 || row >= chart.grid.rows || from < 0 || to < from || to > chart.grid.cols)
    throw new RangeError("invalid bust replacement span");
  return [row, from, to];
}

const extrasOf = (record: PieceRecord | undefined): Readonly<Record<string, unknown>> => {
  const extras = record === undefined ? undefined : field(record, "materialExtras");
  return extras && typeof extras === "object" ? (extras as Record<string, unknown>) : {};
};

/** The chart's cells by key, no-stitch cells left out; with essentials the bust span skipped and the foundation row twice. */
function cellCounts(chart: Pattern, essentials: boolean): { counts: Map<number, number>; noStitch: number } {
  const { cols, rows } = chart.grid;
  const mask = noStitchOf(chart)?.mask;
  const span = essentials ? bustReplacementSpan(chart) : undefined;
  const tally = new Float64Array(MAX_KEY + 1);
  let noStitch = 0;
  const count = (i: number) => {
    if (mask && mask[i]) return false;
    tally[chart.cells[i]]++;
    return true;
  };
  for (let i = 0; i < chart.cells.length; i++) {
    const row = Math.floor(i / cols);
    const col = i - row * cols;
    if (span && row === span[0] && col >= span[1] && col < span[2]) continue;
    if (!count(i)) noStitch++;
  }
  if (essentials && extrasOf(recordOf(chart)).foundationRow === true && rows > 0) {
    const row = chart.instructions.rowNumbering === "topDown" ? 0 : rows - 1;
    for (let col = 0; col < cols; col++) count(row * cols + col);
  }
  const counts = new Map<number, number>();
  tally.forEach((n, key) => n > 0 && counts.set(key, n));
  return { counts, noStitch };
}

export interface CombineOptions {
  /** The materials chart's title. */
  readonly title: string;
  /** Per chart, the name its notes and allowances print under; its title without one. */
  readonly names?: readonly string[];
  readonly extraStitches?: ExtrasByChart;
  /** Making or materials essentials are printed. */
  readonly essentials: boolean;
  readonly extraYards?: ExtrasByChart;
  /** Palette entries merged by key, keeping their keys, instead of by material. */
  readonly byKey?: boolean;
  /**
   * Per chart, the piece it is a colourway of: the charts of one piece count a material once, as much as the
   * most of them (the same cells in other colours need no more yarn); without it every chart is a piece.
   */
  readonly pieceOf?: readonly number[];
}

/** What one chart adds to a material. */
interface Share {
  cells: number;
  yards: number;
  /** Yards of pieces whose entry has no typed skeins. */
  computedYards: number;
  designerSkeins: number;
}

const SHARE_FIELDS = ["cells", "yards", "computedYards", "designerSkeins"] as const;

interface Material extends Share {
  readonly entry: PaletteEntry;
  unknown: boolean;
}

interface Tally {
  readonly shares: ReadonlyMap<number, Share>;
  readonly empty: number;
  readonly noStitch: number;
  /** Materials left without an amount: the chart has no yards per cell. */
  readonly unknown: readonly number[];
  readonly allowance?: { readonly piece: string; readonly wastePercent: number; readonly keys: Set<number> };
}

/**
 * The materials chart of several charts: one entry per material (or key),
 * its stitches, yards and skeins summed over the charts, each chart counted
 * times its quantity, and the charts' notes merged.
 */
export function combineMaterials(charts: readonly Pattern[], options: CombineOptions): MaterialsChart {
  if (charts.length === 0) throw new RangeError("a garment has pieces");
  const quantities = charts.map(pieceQuantity);
  const { essentials, byKey = false } = options;
  const materials = new Map<number, Material>();
  const byIdentity = new Map<string, number>();
  const keyMaps = charts.map((chart) => {
    const keys = new Map<number, number>();
    for (const entry of chart.palette) {
      const id = byKey ? String(entry.key) : materialIdentity(entry);
      let key = byIdentity.get(id);
      if (key === undefined) {
        key = byKey ? entry.key : byIdentity.size + 1;
        byIdentity.set(id, key);
        const copy = withoutTypedSkeins({ ...entry, key: paletteKey(key), order: byIdentity.size - 1 });
        materials.set(key, { entry: copy, cells: 0, yards: 0, computedYards: 0, designerSkeins: 0, unknown: false });
      }
      if (!keys.has(entry.key)) keys.set(entry.key, key);
    }
    return keys;
  });

  const tallies = charts.map((chart, i) => tallyChart(chart, i, keyMaps[i], quantities[i]));
  // The colourways of one piece are one piece made in other colours: each material counts as much as the most of them.
  const byPiece = new Map<number, Tally[]>();
  tallies.forEach((tally, i) => {
    const piece = options.pieceOf?.[i] ?? i;
    byPiece.set(piece, [...(byPiece.get(piece) ?? []), tally]);
  });
  let emptyCells = 0;
  let noStitchTotal = 0;
  const allowances: { piece: string; wastePercent: number; keys: Set<number> }[] = [];
  for (const group of byPiece.values()) {
    emptyCells += Math.max(...group.map((t) => t.empty));
    noStitchTotal += Math.max(...group.map((t) => t.noStitch));
    if (group[0].allowance) allowances.push(group[0].allowance);
    const most = new Map<number, Share>();
    for (const tally of group) {
      for (const key of tally.unknown) materials.get(key)!.unknown = true;
      for (const [key, share] of tally.shares) {
        const was = most.get(key) ?? { cells: 0, yards: 0, computedYards: 0, designerSkeins: 0 };
        for (const f of SHARE_FIELDS) was[f] = Math.max(was[f], share[f]);
        most.set(key, was);
      }
    }
    for (const [key, share] of most) for (const f of SHARE_FIELDS) materials.get(key)![f] += share[f];
  }

  /** One chart's stitches, yards and skeins by material, times its quantity. */
  function tallyChart(chart: Pattern, i: number, keys: ReadonlyMap<number, number>, q: number): Tally {
    const shares = new Map<number, Share>();
    const share = (key: number) => {
      const material = key === 0 ? undefined : keys.get(key);
      if (material === undefined) return undefined;
      if (!shares.has(material)) shares.set(material, { cells: 0, yards: 0, computedYards: 0, designerSkeins: 0 });
      return shares.get(material)!;
    };
    const typed = new Set<number>();
    for (const entry of chart.palette) {
      const skeins = typedSkeins(entry);
      if (skeins === 0) continue;
      typed.add(entry.key);
      share(entry.key)!.designerSkeins += skeins * q;
    }
    const { counts, noStitch } = cellCounts(chart, essentials);
    for (const [key, n] of options.extraStitches?.get(chart) ?? []) counts.set(key, (counts.get(key) ?? 0) + n);
    let empty = 0;
    for (const [key, n] of counts) {
      const s = share(key);
      if (s) s.cells += n * q;
      else empty += n * q;
    }
    const addYards = (key: number, yards: number) => {
      const s = share(key);
      if (!s) return;
      s.yards += yards * q;
      if (!typed.has(key)) s.computedYards += yards * q;
    };
    const used = new Set([...counts].filter(([key, n]) => n > 0 && share(key)).map(([key]) => keys.get(key)!));
    const perCell = chart.gauge?.yardsPerCell ?? 0;
    let allowance: Tally["allowance"];
    if (perCell > 0) {
      const wastePercent = chart.gauge?.wastePercent ?? DEFAULT_WASTE;
      for (const line of estimateYardage(counts, { yardsPerCell: perCell, wastePercent }).perColor)
        addYards(line.key, line.yards);
      if (essentials && q > 0) allowance = { piece: nameOf(charts, options.names, i), wastePercent, keys: used };
    }
    for (const [key, yards] of options.extraYards?.get(chart) ?? [])
      if (key !== 0 && Number.isFinite(yards) && yards > 0 && q > 0) addYards(key, yards);
    const unknown = perCell > 0 || !essentials ? [] : [...used];
    return { shares, empty, noStitch: noStitch * q, unknown, allowance };
  }

  const palette: PaletteEntry[] = [];
  const perColor: EstimateLine[] = [];
  for (const [key, m] of materials) {
    if (m.unknown) m.yards = m.computedYards = 0;
    let entry = m.entry;
    const perSkein = entry.yarn?.yardsPerSkein ?? 0;
    if (m.designerSkeins > 0) {
      const computed = perSkein > 0 && m.computedYards > 0 ? Math.ceil(m.computedYards / perSkein - 1e-9) : 0;
      entry = {
        ...entry,
        yarn: { ...entry.yarn, skeinsNeeded: m.designerSkeins + computed, skeinsNeededOverride: true },
      };
    }
    palette.push(entry);
    if (m.yards > 0)
      perColor.push({
        key,
        cells: m.cells,
        yards: m.yards,
        meters: m.yards * YARD_M,
        ...(perSkein > 0 ? { skeins: Math.ceil(m.yards / perSkein - 1e-9) } : {}),
      });
  }
  perColor.sort((a, b) => a.key - b.key);
  const counts = new Map<number, number>([[0, emptyCells]]);
  for (const [key, m] of materials) counts.set(key, m.cells);
  const totalYards = perColor.reduce((sum, line) => sum + line.yards, 0);
  const yardage: ChartEstimate | undefined =
    perColor.length > 0
      ? ({ perColor, totalYards, totalMeters: totalYards * YARD_M, yardsPerCell: 0, wastePercent: 0 } as ChartEstimate)
      : undefined;
  const wasteAllowances = allowances
    .filter((a) => [...a.keys].some((key) => (materials.get(key)?.yards ?? 0) > 0))
    .map(({ piece, wastePercent }) => ({ piece, wastePercent }));
  const materialTotals: MaterialTotals = {
    counts,
    ...(yardage ? { yardage } : {}),
    ...(wasteAllowances.length > 0 ? { wasteAllowances } : {}),
    ...(essentials ? { noStitchCells: noStitchTotal } : {}),
  };
  const first = charts[0];
  const record = recordOf(first);
  const { gauge: _gauge, ...rest } = first;
  const names = charts.map((_, i) => nameOf(charts, options.names, i));
  return {
    ...rest,
    meta: { ...first.meta, title: options.title, notes: mergedNotes(charts, names, essentials) },
    grid: { ...first.grid, cols: 1, rows: 1 },
    cells: Uint16Array.of(0),
    palette,
    extensions: record ? { [GARMENT_PIECE_KEY]: structuredClone(record) } : {},
    materialTotals,
  };
}

const endsParagraph = (paragraph: string): boolean =>
  !paragraph.split("\n").some((line) => line.trimEnd().endsWith(":")) && /[.!?]$/.test(paragraph.trimEnd());

/** A chart's notes cut at blank lines; from the first paragraph that leads into more, the rest stay with it. */
function noteParagraphs(notes: string): string[] {
  const paragraphs = notes
    .replace(/\r\n/g, "\n")
    .split(/\n[ \t]*\n/)
    .map((p) => p.trim())
    .filter((p) => p !== "");
  const lead = paragraphs.findIndex((p) => !endsParagraph(p));
  return lead < 0 || lead === paragraphs.length - 1
    ? paragraphs
    : [...paragraphs.slice(0, lead), paragraphs.slice(lead).join("\n\n")];
}

/**
 * The notes of several charts as one text. By paragraph (with essentials):
 * what every chart has prints once, the rest under the names of the charts
 * that have it. Otherwise a text shared by all prints once, and each other
 * text under the name of the first chart that has it.
 */
export function mergedNotes(charts: readonly Pattern[], names: readonly string[], byParagraph: boolean): string {
  if (!byParagraph) {
    const texts = charts.map((chart) => chart.meta.notes.trim());
    if (texts.every((text) => text === texts[0])) return texts[0];
    const seen = new Set<string>();
    const parts: string[] = [];
    texts.forEach((text, i) => {
      if (text === "" || seen.has(text)) return;
      seen.add(text);
      parts.push(`${names[i]}\n${text}`);
    });
    return parts.join("\n\n");
  }
  const owners = new Map<string, number[]>();
  charts.forEach((chart, i) => {
    for (const paragraph of new Set(noteParagraphs(chart.meta.notes)))
      owners.set(paragraph, [...(owners.get(paragraph) ?? []), i]);
  });
  const shared: string[] = [];
  const groups = new Map<string, string[]>();
  for (const [paragraph, who] of owners) {
    if (who.length === charts.length) shared.push(paragraph);
    else {
      const heading = who.map((i) => names[i]).join(" / ");
      groups.set(heading, [...(groups.get(heading) ?? []), paragraph]);
    }
  }
  return [...shared, ...[...groups].map(([heading, paragraphs]) => `${heading}\n${paragraphs.join("\n\n")}`)].join(
    "\n\n",
  );
}

const MAKE_QTY = /^Make (\d+)\.$/;
const HAT_YARN_END = " Buy the high end or the published minimum for this size, whichever is larger.";

/**
 * The chart with its quantity note settled: the "Make {qty}." line for its
 * own quantity above 1 (added when missing), none for 1; the back-loop note
 * only for pieces worked in the back loop; the hat yarn note without its
 * buying advice. Charts without a record stay as they are.
 */
export function notesWithQuantity(chart: Pattern): Pattern {
  const record = recordOf(chart);
  if (!record) return chart;
  const q = pieceQuantity(chart);
  const make = englishGarmentWording.text("note.makeQty", { qty: q });
  const backLoop = englishGarmentWording.text("note.backLoop");
  const hatYarn = englishGarmentWording.text("note.hatYarn");
  let hasMake = false;
  const lines = chart.meta.notes.split("\n").flatMap((line) => {
    if (MAKE_QTY.test(line.trim())) {
      hasMake ||= q > 1;
      return q > 1 ? [make] : [];
    }
    if (line.trim() === backLoop && field(record, "backLoopOnly") === false) return [];
    return [line.includes(hatYarn) ? line.replace(hatYarn, hatYarn.replace(HAT_YARN_END, "")) : line];
  });
  if (q > 1 && !hasMake) lines.push(make);
  const notes = lines.join("\n").replace(/^\n+/, "");
  return notes === chart.meta.notes ? chart : { ...chart, meta: { ...chart.meta, notes } };
}

export interface SymbolOptions {
  /** Abbreviations made unique with free letters. */
  readonly uniqueKeyLetters?: boolean;
  /** Abbreviations made unique with the wording's numbered form (making essentials). */
  readonly dedupeLabel?: (label: string, n: number) => string;
}

/**
 * The symbol and abbreviation of every material of the charts, in order of
 * first appearance: the i-th built-in symbol with its own abbreviation, past
 * the symbols none with an overflow label; the options make the
 * abbreviations unique, ignoring case.
 */
export function assignMaterialSymbols(charts: readonly Pattern[], options: SymbolOptions = {}): MaterialSymbols {
  const firsts = new Map<string, PaletteEntry>();
  for (const chart of charts)
    for (const entry of chart.palette)
      if (!firsts.has(materialIdentity(entry))) firsts.set(materialIdentity(entry), entry);
  const own = new Set<string>();
  for (const chart of charts)
    for (const entry of chart.palette) if (entry.abbrev.trim() !== "") own.add(entry.abbrev.trim().toLowerCase());
  const given = new Set<string>();
  const taken = (label: string) => given.has(label.toLowerCase());
  const freeLetter = () => {
    for (let n = 0; ; n++) {
      const letter = letterLabel(n);
      if (!taken(letter) && !own.has(letter.toLowerCase())) return letter;
    }
  };
  const symbols = new Map<string, { symbolId: string; abbrev: string }>();
  [...firsts].forEach(([id, entry], i) => {
    const beyond = i >= CHART_SYMBOLS.length;
    let abbrev = beyond ? overflowLabel(i - CHART_SYMBOLS.length) : entry.abbrev;
    if (options.uniqueKeyLetters) {
      if (abbrev.trim() === "") {
        abbrev = letterLabel(i);
        if (taken(abbrev) || own.has(abbrev.toLowerCase())) abbrev = freeLetter();
      } else if (taken(abbrev)) abbrev = freeLetter();
    } else if (options.dedupeLabel) {
      const base = abbrev.trim() === "" ? letterLabel(i) : abbrev;
      abbrev = base;
      for (let n = 2; taken(abbrev); n++) abbrev = options.dedupeLabel(base, n);
    }
    given.add(abbrev.toLowerCase());
    symbols.set(id, { symbolId: beyond ? "" : CHART_SYMBOLS[i].id, abbrev });
  });
  return symbols;
}

/** The chart with every palette entry's symbol and abbreviation those of its material. */
export function applyMaterialSymbols(chart: Pattern, symbols: MaterialSymbols): Pattern {
  const palette = chart.palette.map((entry) => {
    const given = symbols.get(materialIdentity(entry));
    if (!given) throw new RangeError("missing print material identity");
    return { ...entry, symbolId: given.symbolId, abbrev: given.abbrev };
  });
  return { ...chart, palette };
}

/** A chart whose written instructions name its colours, and the scope its labels print under. */
export interface WrittenLabelSource {
  readonly pattern: Pattern;
  /** The wording the rows are written in; English without one. */
  readonly wording?: InstructionWording;
  readonly scope: string;
}

/**
 * The labels each material goes by in the charts' written instructions, in
 * each chart's colour-label style: "scope · label", or with `scoped` false a
 * letter alone. Charts whose rows cannot be written give none.
 */
export function collectWrittenColorLabels(
  sources: readonly WrittenLabelSource[],
  scoped = true,
): Map<string, string[]> {
  const labels = new Map<string, string[]>();
  for (const { pattern, wording, scope } of sources) {
    let written: Map<number, string>;
    const style = normalizeInstructionFormat(pattern.instructions.format).format.colorLabel;
    try {
      const result = generateInstructions(pattern, wording ? { wording } : {});
      written = colorLabels(result, style, wording ?? enWording());
    } catch {
      continue;
    }
    for (const entry of pattern.palette) {
      const label = written.get(entry.key);
      if (label === undefined) continue;
      const id = materialIdentity(entry);
      const text = !scoped && style === "letter" ? label : `${scope} · ${label}`;
      const list = labels.get(id) ?? [];
      if (!list.includes(text)) list.push(text);
      labels.set(id, list);
    }
  }
  return labels;
}

/** The written labels of a materials chart's colours, by its palette keys. */
export function writtenColorLabelsFor(
  materials: Pattern,
  sources: readonly WrittenLabelSource[],
  scoped = true,
  collected: ReadonlyMap<string, readonly string[]> = collectWrittenColorLabels(sources, scoped),
): Map<number, readonly string[]> {
  const byKey = new Map<number, readonly string[]>();
  for (const entry of materials.palette) {
    const labels = collected.get(materialIdentity(entry));
    if (labels && labels.length > 0) byKey.set(entry.key, labels);
  }
  return byKey;
}

export interface PieceMaterialsOptions {
  /** The garment drafted again: its pieces' cut yarn. */
  readonly draft?: GarmentChartSet;
  readonly bustCompanion?: Pattern;
  readonly additionalYards?: ReadonlyMap<number, number>;
  readonly additionalStitches?: ReadonlyMap<number, number>;
}

/** Yards cut from the yarn of a section (a fringe), added to the section's key. */
export function cutYarnYards(chart: Pattern, draft: GarmentChartSet | undefined): Map<number, number> {
  const record = recordOf(chart);
  const yards = new Map<number, number>();
  if (!record) return yards;
  const drafted = draft ? draftedCharts(draft).get(String(field(record, "pieceId"))) : undefined;
  const cut = extrasOf((drafted && recordOf(drafted)) ?? record).cutYarn;
  const keyOfSection = (field(record, "keyOfSection") ?? {}) as Record<string, unknown>;
  for (const item of Array.isArray(cut) ? cut : []) {
    const key = Object.hasOwn(keyOfSection, item?.section) ? Number(keyOfSection[item.section]) : NaN;
    if (item?.yards > 0 && chart.palette.some((entry) => entry.key === key))
      yards.set(key, (yards.get(key) ?? 0) + item.yards);
  }
  return yards;
}

/** The companion's palette joined to the piece's by material, its cells renumbered and its quantity the piece's. */
function joinCompanion(piece: Pattern, companion: Pattern, q: number): { palette: PaletteEntry[]; companion: Pattern } {
  const palette = [...piece.palette];
  const byId = new Map(palette.map((entry) => [materialIdentity(entry), entry.key as number]));
  const used = new Set(palette.map((entry) => entry.key as number));
  const keys = new Map<number, number>();
  let next = 1;
  for (const entry of companion.palette) {
    const id = materialIdentity(entry);
    let key = byId.get(id);
    if (key === undefined) {
      if (used.has(entry.key)) {
        while (used.has(next)) next++;
        key = next;
      } else key = entry.key;
      if (key > MAX_KEY) throw new RangeError("too many bust materials");
      used.add(key);
      byId.set(id, key);
      palette.push({ ...entry, key: paletteKey(key), order: palette.length });
    }
    keys.set(entry.key, key);
  }
  const cells = companion.cells.map((key) => keys.get(key) ?? 0);
  const record = { ...recordOf(companion), qty: q };
  return {
    palette,
    companion: { ...companion, palette, cells, extensions: { ...companion.extensions, [GARMENT_PIECE_KEY]: record } },
  };
}

/**
 * One piece's chart made ready for printing alone with making essentials:
 * its quantity note, its cut yarn, its bust companion's colours joined to
 * its key and the companion's rows in place of the row they replace, the
 * totals over both, and typed colourway skeins times the quantity.
 */
export function pieceMaterials(chart: Pattern, options: PieceMaterialsOptions = {}): MaterialsChart {
  const q = pieceQuantity(chart);
  let piece = notesWithQuantity(chart);
  const yards = cutYarnYards(piece, options.draft);
  for (const [key, n] of options.additionalYards ?? []) yards.set(key, (yards.get(key) ?? 0) + n);
  const charts: Pattern[] = [piece];
  if (bustReplacementSpan(piece)) {
    const record = recordOf(piece)!;
    const companion = options.bustCompanion;
    const theirs = companion ? recordOf(companion) : undefined;
    const matches =
      theirs !== undefined &&
      field(theirs, "plainRows") === true &&
      field(theirs, "pieceId") === `${String(field(record, "pieceId"))}_bust` &&
      field(theirs, "garmentId") === field(record, "garmentId") &&
      field(theirs, "size") === field(record, "size");
    if (!matches) throw new RangeError("missing matching bust companion");
    const joined = joinCompanion(piece, companion!, q);
    piece = { ...piece, palette: joined.palette };
    charts.splice(0, 1, piece, joined.companion);
  }
  const combined = combineMaterials(charts, {
    title: piece.meta.title,
    essentials: true,
    byKey: true,
    extraYards: new Map([[piece, yards]]),
    ...(options.additionalStitches ? { extraStitches: new Map([[piece, options.additionalStitches]]) } : {}),
  });
  const { wasteAllowances, noStitchCells: _noStitch, ...totals } = combined.materialTotals;
  const perCell = piece.gauge?.yardsPerCell ?? 0;
  const materialTotals: MaterialTotals = {
    ...totals,
    ...(charts.length > 1 && wasteAllowances ? { wasteAllowances } : {}),
    ...(charts.length === 1 && perCell > 0 ? { wastePercent: piece.gauge?.wastePercent ?? DEFAULT_WASTE } : {}),
  };
  return { ...piece, palette: combined.palette, extensions: colorwaySkeinsTimes(piece.extensions, q), materialTotals };
}

/** Typed skeins of every colourway colour, times the quantity. */
function colorwaySkeinsTimes(extensions: Pattern["extensions"], q: number): Pattern["extensions"] {
  const record = extensions[COLORWAYS_KEY] as { colorways?: unknown } | undefined;
  if (q === 1 || !record || !Array.isArray(record.colorways)) return extensions;
  const colorways = record.colorways.map((colorway: { colors?: Record<string, Partial<PaletteEntry>> }) => {
    if (!colorway || typeof colorway.colors !== "object" || colorway.colors === null) return colorway;
    const colors = Object.fromEntries(
      Object.entries(colorway.colors).map(([key, colour]) => {
        const yarn = colour?.yarn;
        const typed = yarn?.skeinsNeededOverride === true && (yarn.skeinsNeeded ?? 0) > 0;
        return [key, typed ? { ...colour, yarn: { ...yarn, skeinsNeeded: yarn.skeinsNeeded! * q } } : colour];
      }),
    );
    return { ...colorway, colors };
  });
  return { ...extensions, [COLORWAYS_KEY]: { ...record, colorways } };
}
