// The garment piece record as the instruction writers read it: every field
// checked on its own and left out when it fails, so that a piece whose
// record was damaged still gets its rows. The record comes from a chart
// file: members are read as own data members, maps are copied into objects
// without a prototype, and the lists a writer walks are capped.
import {
  copyRecord,
  garmentPieceRecordOf,
  isPlainRecord,
  ownField,
  ownList,
  parseConstructionDirection,
  type BustDetourPass,
  type CardiganBand,
  type ConstructionDirection,
  type Extensions,
  type FrontNeckAttachment,
  type GarmentPieceRecord,
  type GarmentWorked,
  type RibAttachment,
} from "../../document";
import { InstructionVerificationError } from "../errors";

/** The bust short rows of a front: the row they are worked in, its lead and total, and the detour's passes. */
export interface GarmentBust {
  /** The chart row (from 1) the short rows are worked in. */
  readonly row: number;
  readonly lead: number;
  readonly total: number;
  /** The chart holds the bust row's plain stitches only; the passes are written beside it. */
  readonly passes: boolean;
  readonly firstDirection?: BustDetourPass["direction"];
  readonly detour?: readonly BustDetourPass[];
  /** The passes' schedule is printed with another chart of the same pattern: the rows leave it out. */
  readonly schedulePrinted?: boolean;
}

/** What the writers take from a garment piece record; fields that failed their check are absent. */
export interface GarmentPieceView {
  readonly chartOrientation: "asWorn" | "legacy";
  /** Only on a piece drawn as worn, and only when its direction parses. */
  readonly constructionDirection?: ConstructionDirection;
  readonly chartZones?: Readonly<Record<string, unknown>>;
  readonly materialExtras?: Readonly<Record<string, unknown>>;
  readonly worked?: GarmentWorked;
  readonly backLoopOnly?: boolean;
  readonly ribJoinAdvances?: readonly number[];
  readonly instructionConstruction?: GarmentPieceRecord["instructionConstruction"];
  readonly foundationStitches?: number;
  readonly roundOpening?: GarmentPieceRecord["roundOpening"];
  readonly roundEyelets?: readonly [number, number];
  readonly ribAttachment?: RibAttachment;
  readonly frontNeckAttachment?: FrontNeckAttachment;
  readonly sectionByColumn?: readonly string[];
  readonly keyOfSection?: Readonly<Record<string, number>>;
  readonly zones?: Readonly<Record<string, unknown>>;
  readonly bust?: GarmentBust;
  readonly pieceName?: string;
  readonly cardiganBand?: CardiganBand;
  readonly backLoopFromRow?: number;
  readonly dividers?: readonly { readonly row: number; readonly col: number }[];
  readonly landmarks?: readonly { readonly id: string; readonly row: number }[];
  readonly slitRows?: readonly [number, number];
  readonly plainRows?: true;
}

type Draft = { -readonly [K in keyof GarmentPieceView]: GarmentPieceView[K] };

const WORKED: readonly unknown[] = [
  "bottomUp",
  "sideways",
  "folded",
  "rounds",
  "attachedRows",
  "edging",
  "inRound",
  "round",
] satisfies GarmentWorked[];
const CONSTRUCTIONS: readonly unknown[] = ["ponchoPanel", "ponchoCircle", "ponchoEdging", "ponchoBand"];
const DIRECTIONS: readonly unknown[] = ["leftToRight", "rightToLeft"];
const BAD_NECKLINE_JOIN = "Invalid jacket-front neckline attachment metadata.";
/** Names a map copied from a file never holds. */
const RESERVED = new Set(["__proto__", "constructor", "prototype"]);

const isInt = (value: unknown): value is number => Number.isInteger(value);
const intIn = (value: unknown, low: number, high: number): value is number =>
  isInt(value) && value >= low && value <= high;

/** The list when every element passes `test` (and it holds at most `max`), else undefined. */
function listOf<T>(value: unknown, test: (element: unknown) => element is T, max = Infinity): T[] | undefined {
  const list = ownList(value, max);
  return list?.every(test) ? (list as T[]) : undefined;
}

const positive = (value: unknown): value is number => intIn(value, 1, Infinity);
const text = (value: unknown): value is string => typeof value === "string";

function pairOf(value: unknown, test: (a: number, b: number) => boolean): [number, number] | undefined {
  const pair = listOf(value, isInt);
  return pair?.length === 2 && test(pair[0], pair[1]) ? [pair[0], pair[1]] : undefined;
}

function keysOfSections(value: unknown): Readonly<Record<string, number>> | undefined {
  if (!isPlainRecord(value)) return undefined;
  const keys: Record<string, number> = Object.create(null);
  for (const section of Object.keys(value)) {
    if (RESERVED.has(section)) continue;
    const key = ownField(value, section);
    if (!isInt(key)) return undefined;
    keys[section] = key;
  }
  return keys;
}

function cardiganBandOf(value: unknown): CardiganBand | undefined {
  const field = (key: string) => ownField(value, key);
  const pickupSections = listOf(field("pickupSections"), positive);
  const counts = listOf(field("counts"), positive);
  const holeStarts = listOf(field("holeStarts"), positive);
  const holeStitches = field("holeStitches");
  if (pickupSections?.length !== 6 || counts?.length !== 6 || !holeStarts || !positive(holeStitches)) return undefined;
  return { pickupSections, counts, holeStarts, holeStitches };
}

function ribAttachmentOf(value: unknown): RibAttachment | undefined {
  const edgeStitches = ownField(value, "edgeStitches");
  const advances = listOf(ownField(value, "advances"), (a): a is number => intIn(a, 0, 20), 500);
  return positive(edgeStitches) && advances ? { edgeStitches, advances } : undefined;
}

/** A jacket front's neckline join, or undefined when it is not one the writer can follow. */
function frontNeckOf(value: unknown): FrontNeckAttachment | undefined {
  const frontPieceId = ownField(value, "frontPieceId");
  const edgeStitches = ownField(value, "edgeStitches");
  if ((frontPieceId !== "front_left" && frontPieceId !== "front_right") || !intIn(edgeStitches, 1, 1000))
    return undefined;
  const advances = listOf(ownField(value, "advances"), (a): a is number => intIn(a, -1, edgeStitches), 1000);
  return advances && advances.length > 0 ? { frontPieceId, edgeStitches, advances } : undefined;
}

function detourPassOf(value: unknown): BustDetourPass | undefined {
  const interval = pairOf(ownField(value, "interval"), (a, b) => a >= 0 && a < b);
  const direction = ownField(value, "direction");
  return interval && DIRECTIONS.includes(direction)
    ? { interval, direction: direction as BustDetourPass["direction"] }
    : undefined;
}

function bustOf(shaping: unknown, plainRows: unknown): GarmentBust | undefined {
  if (!isPlainRecord(shaping)) return undefined;
  const [rowsAfter, lead, total] = ["rowsAfter", "leadStitches", "frontWidthStitches"].map((k) => ownField(shaping, k));
  if (!positive(rowsAfter) || !intIn(lead, 0, Infinity) || !isInt(total) || total <= lead) return undefined;
  const detourValue = ownField(shaping, "detour");
  const firstDirection = ownField(ownField(detourValue, "0"), "direction");
  const passes = ownList(detourValue, 1000)?.map(detourPassOf);
  const detour = passes && passes.length > 0 && passes.every((pass) => pass !== undefined) ? passes : undefined;
  return {
    row: rowsAfter + 1,
    lead,
    total,
    passes: plainRows === true,
    ...(Array.isArray(detourValue) && DIRECTIONS.includes(firstDirection)
      ? { firstDirection: firstDirection as BustDetourPass["direction"] }
      : {}),
    ...(detour ? { detour: detour as BustDetourPass[] } : {}),
  };
}

/**
 * The writers' view of the garment piece record in `extensions`, or
 * undefined when the key holds no record. Never throws for what a record
 * holds, but for a jacket front's neckline join that is present and
 * malformed: rows written without it would be wrong, so the writer stops
 * there as it does when a row fails its proof.
 */
export function readGarmentPieceRecord(extensions: Extensions | undefined): GarmentPieceView | undefined {
  const record = garmentPieceRecordOf(extensions);
  if (!record) return undefined;
  const field = (key: string): unknown => ownField(record, key);
  const asWorn = field("chartOrientation") === "asWorn";
  const view: Draft = { chartOrientation: asWorn ? "asWorn" : "legacy" };
  const put = <K extends keyof Draft>(key: K, value: Draft[K] | undefined): void => {
    if (value !== undefined) view[key] = value;
  };
  put("constructionDirection", asWorn ? parseConstructionDirection(field("constructionDirection")) : undefined);
  put("chartZones", copyRecord(field("chartZones")));
  put("materialExtras", copyRecord(field("materialExtras")));
  const worked = field("worked");
  put("worked", WORKED.includes(worked) ? (worked as GarmentWorked) : undefined);
  const backLoopOnly = field("backLoopOnly");
  put("backLoopOnly", typeof backLoopOnly === "boolean" ? backLoopOnly : undefined);
  put(
    "ribJoinAdvances",
    listOf(field("ribJoinAdvances"), (a): a is number => intIn(a, 1, 3)),
  );
  const construction = field("instructionConstruction");
  put(
    "instructionConstruction",
    CONSTRUCTIONS.includes(construction) ? (construction as GarmentPieceRecord["instructionConstruction"]) : undefined,
  );
  const foundation = field("foundationStitches");
  put("foundationStitches", intIn(foundation, 1, 1002) ? foundation : undefined);
  const opening = field("roundOpening");
  put("roundOpening", opening === "neckline" || opening === "armhole" ? opening : undefined);
  put(
    "roundEyelets",
    pairOf(field("roundEyelets"), (a, b) => a >= 2 && b === a + 1),
  );
  put("ribAttachment", ribAttachmentOf(field("ribAttachment")));
  const frontNeck = field("frontNeckAttachment");
  if (frontNeck !== undefined) {
    const join = frontNeckOf(frontNeck);
    if (!join)
      throw new InstructionVerificationError("shapingMismatch", 1, BAD_NECKLINE_JOIN, { expected: 1, actual: 0 });
    view.frontNeckAttachment = join;
  }
  put("sectionByColumn", listOf(field("sectionByColumn"), text));
  put("keyOfSection", keysOfSections(field("keyOfSection")));
  put("zones", copyRecord(field("zones")));
  put("bust", bustOf(field("bustShaping"), field("plainRows")));
  const name = field("pieceName");
  put("pieceName", typeof name === "string" && name.trim() !== "" ? name.trim() : undefined);
  put("cardiganBand", cardiganBandOf(field("cardiganBand")));
  const fromRow = field("backLoopFromRow");
  put("backLoopFromRow", positive(fromRow) ? fromRow : undefined);
  put(
    "dividers",
    ownList(field("dividers"))?.flatMap((mark) => {
      const [row, col] = [ownField(mark, "row"), ownField(mark, "col")];
      return isInt(row) && isInt(col) ? [{ row, col }] : [];
    }),
  );
  put(
    "landmarks",
    ownList(field("landmarks"))?.flatMap((mark) => {
      const [id, row] = [ownField(mark, "id"), ownField(mark, "row")];
      return text(id) && isInt(row) ? [{ id, row }] : [];
    }),
  );
  put(
    "slitRows",
    pairOf(field("slitRows"), () => true),
  );
  if (field("plainRows") === true) view.plainRows = true;
  return view;
}
