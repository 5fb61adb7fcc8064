// A saved garment drafted again in other sizes, the user's design carried
// onto each: the section colours, a band's stripes, and the artwork, moved
// by whole cells and never stretched, cropped or redrawn. A size whose
// design cannot be carried exactly, or whose written rows do not add up to
// the drafted counts, is left out with its reason; the others are kept. All
// sizes of one preparation share one budget of cells and work.
import {
  asWornDirection,
  chartCellFor,
  GARMENT_PIECE_KEY,
  isPlainRecord,
  noStitchOf,
  ownField,
  ownList,
  parseHex,
  pieceCellFor,
  plainCopy,
  type ConstructionDirection,
  type PaletteEntry,
  type PaletteKey,
  type Pattern,
} from "../../document";
import {
  draftGarment,
  englishGarmentWording,
  findGarmentEngine,
  verifyPieceInstructions,
  type DraftPiece,
  type GarmentChartSet,
  type GarmentEngine,
  type GarmentInput,
  type PieceChart,
  type PieceVerification,
} from "../../garments";
import type { OtherSizesSource, SectionColors, SizeIssue } from "../garment/other-sizes";
import { field, recordOf, withoutPieces, withQty, type PieceRecord } from "../garment/pieces";

export const GRADING_LIMITS = { cells: 1_000_000, work: 8_000_000 } as const;

/** The budget of a preparation is spent; its message is the catalogue key the preparation shows. */
export class GradingBudgetError extends Error {
  constructor() {
    super("print.prepare.tooLarge");
    this.name = "GradingBudgetError";
  }
}

const whole = (n: number) => Number.isSafeInteger(n) && n >= 0;

/** The running cell and work totals of one preparation; they never decrease. */
export class GradingBudget {
  #cells = 0;
  #work = 0;

  get cells(): number {
    return this.#cells;
  }

  get work(): number {
    return this.#work;
  }

  /** Adds `n` cells, and `n` + `extra` work; throws once either total passes its limit. */
  charge(n: number, extra = 0): void {
    if (!whole(n) || !whole(extra)) throw new GradingBudgetError();
    this.#cells += n;
    this.#work += n + extra;
    if (this.#cells > GRADING_LIMITS.cells || this.#work > GRADING_LIMITS.work) throw new GradingBudgetError();
  }
}

/** Charges the charts of one drafted size; the budget it charges is shared by every size of the preparation. */
export interface GradingCharge {
  (made: GarmentChartSet): void;
  readonly budget: GradingBudget;
}

/** Where the artwork of one piece lands: its box in the saved chart and in the new size's chart. */
export interface ArtworkPlacement {
  readonly pieceId: string;
  readonly sourceX: number;
  readonly sourceY: number;
  readonly targetX: number;
  readonly targetY: number;
  readonly width: number;
  readonly height: number;
  /** The reference row the artwork keeps its distance to. */
  readonly anchor: "top" | "underarm" | "hem";
}

/** One printable size: the drafted garment with the saved design carried over. */
export interface GradedSize extends GarmentChartSet {
  readonly size: string;
  /** The saved size. */
  readonly current: boolean;
  readonly placements: readonly ArtworkPlacement[];
  /** One verification per piece, its bust companion's within it. */
  readonly instructions: readonly PieceVerification[];
  readonly bodyMeasurements: Readonly<Record<string, number>>;
}

export interface GradingResult {
  readonly sizes: readonly GradedSize[];
  readonly excluded: readonly SizeIssue[];
}

/** A piece as transfer reads it: the drafted piece and its chart. */
export interface GradingPiece {
  readonly piece: DraftPiece;
  readonly pattern: Pattern;
}

export interface TransferResult {
  readonly placement?: ArtworkPlacement;
  readonly issue?: SizeIssue;
}

const MESSAGES = {
  invalidArtwork: "A section colour is missing from the saved palette.",
  artworkTooLarge: "The artwork does not fit this size without changing its stitches. This size is excluded.",
  otherPieces: "This size uses different pieces, so its artwork cannot be placed without changing the design.",
  damagedPiece: "A required piece is unavailable for this size.",
  verificationFailed: "Written rows could not be verified for this size. This size is excluded.",
  draftFailed: "This size could not be drafted and verified. This size is excluded.",
} as const;

const chartCells = (charts: Iterable<Pattern>) => {
  let cells = 0;
  for (const chart of new Set(charts)) cells += chart.grid.cols * chart.grid.rows;
  return cells;
};

/** Every chart of a drafted garment: each piece, then its bust companion. */
function chartsOf(made: GarmentChartSet): Pattern[] {
  return made.patterns.pieces.flatMap(({ pattern, bust }) => (bust ? [pattern, bust.pattern] : [pattern]));
}

/**
 * A budget for grading the source: the saved charts and the redrafted source charts are charged at once, and
 * the returned function charges the charts of each size drafted after.
 */
export function gradingBudgetFor(source: OtherSizesSource): GradingCharge {
  const budget = new GradingBudget();
  if (source.available) budget.charge(chartCells([...source.saved.values(), ...chartsOf(source.source)]));
  return Object.assign((made: GarmentChartSet) => budget.charge(chartCells(chartsOf(made))), { budget });
}

const recordIn = (chart: Pattern): PieceRecord => recordOf(chart) ?? {};

/** How a chart's cells are worked: its direction, and the piece's stitches and rows (turned for a sideways band). */
interface Worked {
  readonly direction: ConstructionDirection | undefined;
  readonly stitches: number;
  readonly rows: number;
}

function workedOf(chart: Pattern): Worked {
  const direction = asWornDirection(chart);
  const { cols, rows } = chart.grid;
  return direction?.kind === "sidewaysBand"
    ? { direction, stitches: rows, rows: cols }
    : { direction, stitches: cols, rows };
}

/** Each chart cell's section, by the cell's worked stitch; "" where the record names none. */
function cellSections(chart: Pattern, record: PieceRecord): string[] {
  const sections = ownList(field(record, "sectionByColumn")) ?? [];
  const { direction } = workedOf(chart);
  const { cols, rows } = chart.grid;
  const out = new Array<string>(cols * rows);
  for (let r = 0; r < rows; r++)
    for (let c = 0; c < cols; c++) {
      const section = sections[pieceCellFor(direction, cols, rows, r, c).col];
      out[r * cols + c] = typeof section === "string" ? section : "";
    }
  return out;
}

/** A section's key in the saved record; 0 for a section it does not name. */
function keyOf(keyOfSection: unknown, section: string): number {
  const key = ownField(keyOfSection, section);
  return Number.isInteger(key) && (key as number) >= 1 && (key as number) <= 65535 ? (key as number) : 0;
}

const marksOf = (chart: Pattern): Uint8Array | undefined => noStitchOf(chart)?.mask;

interface Box {
  readonly left: number;
  readonly top: number;
  readonly width: number;
  readonly height: number;
}

/** The smallest box holding every stitched cell whose key is not its section's key; none without artwork. */
function artworkBox(chart: Pattern, sectionKeys: Int32Array): Box | undefined {
  const marks = marksOf(chart);
  const { cols, rows } = chart.grid;
  let [left, top, right, bottom] = [cols, rows, -1, -1];
  for (let i = 0; i < chart.cells.length; i++) {
    if ((marks && marks[i] !== 0) || chart.cells[i] === 0 || chart.cells[i] === sectionKeys[i]) continue;
    const [r, c] = [Math.floor(i / cols), i % cols];
    [left, top, right, bottom] = [Math.min(left, c), Math.min(top, r), Math.max(right, c), Math.max(bottom, r)];
  }
  return right < 0 ? undefined : { left, top, width: right - left + 1, height: bottom - top + 1 };
}

/** Each cell's section key (saved keys), 0 where the section has none. */
function sectionKeysOf(sections: readonly string[], keyOfSection: unknown): Int32Array {
  const keys = new Map<string, number>();
  return Int32Array.from(sections, (section) => {
    let key = keys.get(section);
    if (key === undefined) keys.set(section, (key = keyOf(keyOfSection, section)));
    return key;
  });
}

/** The chart cell of stitch `stitch` of worked row `row`. */
function cellIndex(chart: Pattern, { direction, stitches, rows }: Worked, row: number, stitch: number): number {
  const cell = chartCellFor(direction, stitches, rows, row, stitch);
  return cell.row * chart.grid.cols + cell.col;
}

/** The keys every worked row holds, stitch by stitch, when all rows hold the same stitched palette keys. */
function stripeSequence(chart: Pattern): number[] | undefined {
  const worked = workedOf(chart);
  const { stitches, rows } = worked;
  if (stitches === 0 || rows === 0) return undefined;
  const marks = marksOf(chart);
  const palette = new Set(chart.palette.map((entry) => entry.key as number));
  const sequence: number[] = [];
  for (let s = 0; s < stitches; s++) sequence.push(chart.cells[cellIndex(chart, worked, 0, s)]);
  for (let r = 0; r < rows; r++)
    for (let s = 0; s < stitches; s++) {
      const i = cellIndex(chart, worked, r, s);
      const key = chart.cells[i];
      if ((marks && marks[i] !== 0) || key === 0 || !palette.has(key) || key !== sequence[s]) return undefined;
    }
  return sequence;
}

/** The saved stripes for the target's stitches: as saved for the same count, else by section; none when that fails. */
function stripesFor(saved: readonly number[], savedSections: unknown, targetSections: unknown): number[] | undefined {
  const target = Array.isArray(targetSections) ? targetSections : [];
  if (saved.length === target.length) return [...saved];
  const bySection = new Map<unknown, number>();
  for (let s = 0; s < saved.length; s++) {
    const section = ownField(savedSections, String(s));
    const known = bySection.get(section);
    if (known !== undefined && known !== saved[s]) return undefined;
    bySection.set(section, saved[s]);
  }
  const out: number[] = [];
  for (const section of target) {
    const key = bySection.get(section);
    if (key === undefined) return undefined;
    out.push(key);
  }
  return out;
}

/** The saved palette for another chart: yarn records lose the skeins worked out for the saved size. */
function paletteCopy(palette: readonly PaletteEntry[]): PaletteEntry[] {
  return palette.map((entry) => {
    const copy = structuredClone(entry);
    if (!copy.yarn) return copy;
    const { skeinsNeeded: _skeins, skeinsNeededOverride: _override, ...yarn } = copy.yarn;
    return { ...copy, yarn };
  });
}

/** The maker's fields of the saved chart, taken by another chart. */
function takeMakerFields(target: Pattern, saved: Pattern): void {
  const { designer, copyright, hook, notions } = saved.meta;
  Object.assign(target, { meta: { ...target.meta, designer, copyright, hook, notions } });
}

function setRecord(chart: Pattern, changes: Readonly<Record<string, unknown>>): void {
  chart.extensions[GARMENT_PIECE_KEY] = { ...recordIn(chart), ...changes };
}

/** Where the box's reference row lies in each piece: the candidate nearest the box's centre, earlier on a tie. */
function anchorOf(
  box: Box,
  source: GradingPiece,
  target: GradingPiece,
): { readonly anchor: ArtworkPlacement["anchor"]; readonly from: number; readonly to: number } {
  const underarm = (piece: GradingPiece) => {
    const landmark = piece.piece.landmarks.find(({ id }) => id === "underarm");
    if (!landmark) return undefined;
    const { direction, stitches, rows } = workedOf(piece.pattern);
    return chartCellFor(direction, stitches, rows, landmark.row, 0).row;
  };
  const [fromUnderarm, toUnderarm] = [underarm(source), underarm(target)];
  const candidates = [
    { anchor: "top" as const, from: 0, to: 0 },
    ...(fromUnderarm !== undefined && toUnderarm !== undefined
      ? [{ anchor: "underarm" as const, from: fromUnderarm, to: toUnderarm }]
      : []),
    { anchor: "hem" as const, from: source.pattern.grid.rows, to: target.pattern.grid.rows },
  ];
  const centre = (2 * box.top + box.height) / 2;
  return candidates.reduce((best, candidate) =>
    Math.abs(candidate.from - centre) < Math.abs(best.from - centre) ? candidate : best,
  );
}

/** Whether the box at (x, y) crosses a divider of the piece or holds its bust shaping row. */
function crossesShaping(piece: DraftPiece, x: number, y: number, box: Box): boolean {
  const inRows = (row: number) => row >= y && row < y + box.height;
  if (piece.dividers.some(({ row, col }) => inRows(piece.rows - row) && col > x && col < x + box.width)) return true;
  const bust = piece.bustShaping;
  return bust !== undefined && bust.detour.length > 0 && inRows(piece.rows - bust.rowsAfter - 1);
}

const isMarked = (marks: Uint8Array | undefined, i: number) => marks !== undefined && marks[i] !== 0;

/**
 * Carries one saved piece chart onto a drafted piece of another size: the maker's fields, palette and settings,
 * the section colours, a band's stripes, and the artwork moved by whole cells. The target chart is changed in
 * place; a design that cannot be carried exactly gives an issue.
 */
export function transferArtwork(saved: Pattern, source: GradingPiece, target: GradingPiece): TransferResult {
  const chart = target.pattern;
  const savedRecord = recordIn(saved);
  const keyOfSection = plainCopy(field(savedRecord, "keyOfSection")) ?? {};
  const backLoopOnly = field(savedRecord, "backLoopOnly");
  takeMakerFields(chart, saved);
  Object.assign(chart, {
    palette: paletteCopy(saved.palette),
    instructions: structuredClone(saved.instructions),
    units: saved.units,
    gauge: saved.gauge && { ...saved.gauge },
  });
  setRecord(chart, { keyOfSection, ...(typeof backLoopOnly === "boolean" && { backLoopOnly }) });

  const pieceId = source.piece.id;
  const savedKeys = sectionKeysOf(cellSections(saved, savedRecord), keyOfSection);
  const targetRecord = recordIn(chart);
  const targetKeys = sectionKeysOf(cellSections(chart, targetRecord), keyOfSection);
  const palette = new Set(saved.palette.map((entry) => entry.key as number));
  const targetMarks = marksOf(chart);
  for (let i = 0; i < chart.cells.length; i++) {
    if (isMarked(targetMarks, i)) continue;
    if (!palette.has(targetKeys[i]))
      return { issue: { code: "invalidArtwork", message: MESSAGES.invalidArtwork, pieceId } };
    chart.cells[i] = targetKeys[i];
  }

  const savedStripes = stripeSequence(saved);
  if (savedStripes && stripeSequence(source.pattern) && stripeSequence(chart)) {
    const stripes = stripesFor(
      savedStripes,
      field(savedRecord, "sectionByColumn"),
      field(targetRecord, "sectionByColumn"),
    );
    if (stripes) {
      const worked = workedOf(chart);
      for (let r = 0; r < worked.rows; r++)
        stripes.forEach((key, s) => (chart.cells[cellIndex(chart, worked, r, s)] = key));
      return {};
    }
  }

  const box = artworkBox(saved, savedKeys);
  if (!box) return {};
  const { anchor, from, to } = anchorOf(box, source, target);
  const offset = box.left - (saved.grid.cols - box.width) / 2;
  const x = (chart.grid.cols - box.width) / 2 + offset;
  const placement: ArtworkPlacement = {
    pieceId,
    sourceX: box.left,
    sourceY: box.top,
    targetX: source.piece.mirrorOf !== undefined ? Math.ceil(x) : Math.floor(x),
    targetY: to + (box.top - from),
    width: box.width,
    height: box.height,
    anchor,
  };
  const tooLarge = {
    placement,
    issue: { code: "artworkTooLarge" as const, message: MESSAGES.artworkTooLarge, pieceId },
  };
  const { targetX, targetY, width, height } = placement;
  const { cols, rows } = chart.grid;
  if (targetX < 0 || targetY < 0 || targetX + width > cols || targetY + height > rows) return tooLarge;
  const savedMarks = marksOf(saved);
  for (let r = 0; r < height; r++)
    for (let c = 0; c < width; c++) {
      const from = (box.top + r) * saved.grid.cols + box.left + c;
      if (isMarked(savedMarks, from) || isMarked(targetMarks, (targetY + r) * cols + targetX + c)) return tooLarge;
    }
  for (let r = 0; r < height; r++)
    for (let c = 0; c < width; c++) {
      const from = (box.top + r) * saved.grid.cols + box.left + c;
      const at = (targetY + r) * cols + targetX + c;
      const key = saved.cells[from];
      chart.cells[at] = key === savedKeys[from] ? targetKeys[at] : key;
    }
  if (crossesShaping(source.piece, box.left, box.top, box) || crossesShaping(target.piece, targetX, targetY, box))
    return tooLarge;
  return { placement };
}

const noteLines = (chart: Pattern | undefined): string[] => (chart?.meta.notes ? chart.meta.notes.split("\n") : []);

/**
 * The notes of a piece in another size: the new size's drafted lines without those the user deleted, then the
 * user's own lines; the quantity line for the new quantity, the mirror notes left out, the back-loop note only
 * for back-loop pieces, every line once.
 */
function otherSizeNotes(drafted: Pattern, saved: Pattern, made: Pattern, draftedQty: number, qty: number): string {
  const text = englishGarmentWording.text;
  const [d, s, n] = [noteLines(drafted), noteLines(saved), noteLines(made)];
  const [inDrafted, inSaved] = [new Set(d), new Set(s)];
  const user = s.filter((line) => !inDrafted.has(line));
  const kept = n.filter((_, i) => i >= d.length || inSaved.has(d[i]));
  const draftedMake = text("note.makeQty", { qty: draftedQty });
  const make = text("note.makeQty", { qty });
  const dropped = new Set([text("note.mirror"), text("note.womensMirror")]);
  if (field(recordIn(made), "backLoopOnly") === false) dropped.add(text("note.backLoop"));
  const lines = [...kept, ...user]
    .flatMap((line) => (line === draftedMake ? (qty === 1 ? [] : [make]) : [line]))
    .filter((line) => !dropped.has(line));
  if (qty > 1 && !lines.includes(make)) lines.push(make);
  return [...new Set(lines)].join("\n");
}

class Excluded extends Error {
  constructor(readonly issue: SizeIssue) {
    super(issue.message);
  }
}

const exclude = (code: SizeIssue["code"], message: string, pieceId?: string): never => {
  throw new Excluded({ code, message, ...(pieceId !== undefined && { pieceId }) });
};

export type AvailableSource = Extract<OtherSizesSource, { available: true }>;

/** The input of a size: the saved one, or for another size the engine's standard measurements over the saved. */
export function sizeInput(engine: GarmentEngine, source: AvailableSource, size: string): Record<string, unknown> {
  const input = plainCopy(source.input) as Record<string, unknown>;
  if (size === source.currentSize) return input;
  const prefill = engine.prefill(size);
  const saved = input.measurements;
  input.size = size;
  input.measurements = { ...(isPlainRecord(saved) ? saved : {}), ...prefill };
  for (const [name, value] of Object.entries(prefill)) if (Object.hasOwn(input, name)) input[name] = value;
  return input;
}

/** The drafted garment without the pieces the saved garment no longer has. */
function withoutRemoved(made: GarmentChartSet, removed: ReadonlySet<string>): GarmentChartSet {
  if (removed.size === 0) return made;
  const pieces = made.patterns.pieces
    .filter(({ piece }) => !removed.has(piece.id))
    .map(
      (chart): PieceChart =>
        chart.bust && removed.has(chart.bust.piece.id) ? { piece: chart.piece, pattern: chart.pattern } : chart,
    );
  const draftPieces = made.draft.pieces.filter((piece) => !removed.has(piece.id));
  return {
    ...made,
    draft: { ...made.draft, pieces: draftPieces },
    patterns: { ...made.patterns, assembly: withoutPieces(made.patterns.assembly, removed), pieces },
  };
}

/** Whether a saved chart carries artwork: a stitched cell whose key is not its section's. */
function hasArtwork(chart: Pattern): boolean {
  const record = recordIn(chart);
  return artworkBox(chart, sectionKeysOf(cellSections(chart, record), field(record, "keyOfSection"))) !== undefined;
}

/** The copy of a saved chart with a palette entry for every section of the new piece that its palette lacks. */
function withSectionColors(saved: Pattern, piece: DraftPiece, colors: SectionColors): Pattern {
  const copy = structuredClone(saved);
  const keyOfSection = field(recordIn(saved), "keyOfSection");
  const palette = [...copy.palette];
  let order = Math.max(0, ...palette.map((entry) => entry.order));
  for (const section of new Set(piece.sectionByColumn)) {
    const key = keyOf(keyOfSection, section);
    const color = Object.hasOwn(colors, section) ? colors[section] : undefined;
    if (key === 0 || !color || palette.some((entry) => entry.key === key)) continue;
    palette.push({
      key: key as PaletteKey,
      name: color.name,
      abbrev: section,
      symbolId: "",
      order: ++order,
      rgb: parseHex(color.hex),
      ...(color.yarn && { yarn: structuredClone(color.yarn) }),
    });
  }
  return { ...copy, palette };
}

const savedQty = (chart: Pattern): number => field(recordIn(chart), "qty") as number;

/** The chart of one drafted piece of the size, with the saved design; its placement when it has artwork. */
function gradePiece(
  source: AvailableSource,
  current: boolean,
  drafted: GradingPiece,
  sourcePieces: ReadonlyMap<string, GradingPiece>,
  firstSaved: Pattern,
): { readonly chart: GradingPiece; readonly placement?: ArtworkPlacement } {
  const id = drafted.piece.id;
  const saved = source.saved.get(id);
  const twin = sourcePieces.get(id);
  if (!saved || !twin) {
    if (current) exclude("damagedPiece", MESSAGES.damagedPiece);
    takeMakerFields(drafted.pattern, firstSaved);
    return { chart: drafted };
  }
  const qty = savedQty(saved);
  const piece = withQty(drafted.piece, qty);
  if (current) {
    const scratch = { piece: twin.piece, pattern: structuredClone(twin.pattern) };
    const { placement } = transferArtwork(saved, twin, scratch);
    return { chart: { piece, pattern: structuredClone(saved) }, ...(placement && { placement }) };
  }
  const pattern = drafted.pattern;
  const { placement, issue } = transferArtwork(withSectionColors(saved, drafted.piece, source.colors), twin, drafted);
  if (issue) throw new Excluded(issue);
  setRecord(pattern, { qty, pieceName: field(recordIn(saved), "pieceName") });
  const notes = otherSizeNotes(twin.pattern, saved, pattern, twin.piece.qty, qty);
  Object.assign(pattern, { meta: { ...pattern.meta, notes } });
  return { chart: { piece, pattern }, ...(placement && { placement }) };
}

/** A copy of the chart whose record says whether the piece is worked in the back loop, as drafted when unsaid. */
function forVerifying(chart: GradingPiece): GradingPiece {
  const pattern = structuredClone(chart.pattern);
  if (typeof field(recordIn(pattern), "backLoopOnly") !== "boolean")
    setRecord(pattern, { backLoopOnly: chart.piece.backLoopOnly });
  return { piece: chart.piece, pattern };
}

/** Every piece and bust companion verified row by row against the drafted counts; a failure excludes the size. */
export function verifyGradedPieces(pieces: readonly PieceChart[]): PieceVerification[] {
  return pieces.map((chart) => {
    const verification = verifyPieceInstructions({
      ...forVerifying(chart),
      ...(chart.bust && { bust: forVerifying(chart.bust) }),
    });
    const results = [verification, ...(verification.bust ? [verification.bust] : [])];
    if (
      results.some(
        ({ result, mismatches }) => mismatches.length > 0 || result.rows.some((row) => row.verified !== true),
      )
    )
      exclude("verificationFailed", MESSAGES.verificationFailed);
    return verification;
  });
}

function gradeSize(source: AvailableSource, engine: GarmentEngine, size: string, charge: GradingCharge): GradedSize {
  const current = size === source.currentSize;
  const input = sizeInput(engine, source, size) as unknown as GarmentInput;
  const drafted = draftGarment(engine, input, source.colors, { exportMetadata: true });
  const made = withoutRemoved(drafted, new Set(source.removedPieceIds));

  const draftedIds = new Set(chartsOf(made).map((chart) => field(recordIn(chart), "pieceId")));
  for (const [id, chart] of source.saved)
    if (!draftedIds.has(id) && hasArtwork(chart)) exclude("artworkTooLarge", MESSAGES.otherPieces, id);

  const sourcePieces = new Map<string, GradingPiece>();
  for (const { piece, pattern, bust } of source.source.patterns.pieces) {
    sourcePieces.set(piece.id, { piece, pattern });
    if (bust) sourcePieces.set(bust.piece.id, bust);
  }
  const firstSaved = source.saved.values().next().value!;
  const placements: ArtworkPlacement[] = [];
  const grade = (chart: GradingPiece) => {
    const graded = gradePiece(source, current, chart, sourcePieces, firstSaved);
    if (graded.placement) placements.push(graded.placement);
    return graded.chart;
  };
  const pieces = made.patterns.pieces.map(({ piece, pattern, bust }): PieceChart => {
    const main = grade({ piece, pattern });
    return bust ? { ...main, bust: grade(bust) } : main;
  });

  const byId = new Map(pieces.map((chart) => [chart.piece.id, chart]));
  const draftPieces = made.draft.pieces.map((piece) => withQty(piece, byId.get(piece.id)?.piece.qty ?? piece.qty));
  const assemblyPieces = made.patterns.assembly.pieces.map((row) => {
    const chart = row.pieceId === undefined ? undefined : byId.get(row.pieceId);
    if (!chart) return row;
    const name = field(recordIn(chart.pattern), "pieceName");
    return { ...row, qty: chart.piece.qty, ...(typeof name === "string" && { name }) };
  });
  const graded: GarmentChartSet = {
    ...made,
    draft: { ...made.draft, pieces: draftPieces, pieceCount: draftPieces.reduce((sum, piece) => sum + piece.qty, 0) },
    patterns: { ...made.patterns, assembly: { ...made.patterns.assembly, pieces: assemblyPieces }, pieces },
  };
  charge(graded);
  return {
    ...graded,
    size,
    current,
    placements,
    instructions: verifyGradedPieces(pieces),
    bodyMeasurements: { ...graded.draft.measurements },
  };
}

/**
 * The requested sizes of the source, in the engine's order, each graded or excluded with its reason. A spent
 * budget ends grading; any other failure of a size excludes that size.
 */
export function gradeGarmentSizes(
  source: OtherSizesSource,
  sizes: readonly string[],
  charge: GradingCharge,
): GradingResult {
  if (!source.available) return { sizes: [], excluded: [source.reason] };
  const engine = findGarmentEngine(source.garmentId);
  if (source.saved.size === 0 || !engine) return { sizes: [], excluded: [] };
  const kept: GradedSize[] = [];
  const excluded: SizeIssue[] = [];
  for (const size of source.sizes) {
    if (!sizes.includes(size)) continue;
    try {
      kept.push(gradeSize(source, engine, size, charge));
    } catch (error) {
      if (error instanceof GradingBudgetError) throw error;
      const issue =
        error instanceof Excluded ? error.issue : { code: "draftFailed" as const, message: MESSAGES.draftFailed };
      excluded.push({ ...issue, size });
    }
  }
  return { sizes: kept, excluded };
}
