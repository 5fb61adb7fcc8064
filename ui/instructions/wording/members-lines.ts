import { type Craft, CRAFTS } from "../../base/vocabulary";
import type { C2CPhase, DirectionId, EdgeId, InstructionKind, SideId } from "../model/types";
import { CORNER_IDS, DIRECTION_IDS, EDGE_IDS } from "../model/types";
import { messageTable, type KeysTaking, type WordingContext } from "./context";

export const INSTRUCTION_KINDS: readonly InstructionKind[] = [
  "c2c",
  "rows",
  "filet",
  "knit",
  "beads",
  "peyote",
  "brick",
  "weaving",
  "tunisian",
  "granny",
];
export const SIZE_PRESETS = [
  "lovey",
  "baby",
  "stroller",
  "crib",
  "lapghan",
  "throw",
  "twin",
  "full",
  "queen",
  "king",
] as const;
export type SizePresetId = (typeof SIZE_PRESETS)[number];

const PHASES: readonly C2CPhase[] = ["first", "increase", "decrease", "incDec", "decInc"];
const SIDES: readonly SideId[] = ["RS", "WS"];

/** Line words, counts and the word tables. */
export function lineMembers(ctx: WordingContext) {
  const n = (key: KeysTaking<"n">) => (count: number) => ctx.message(key, { n: count });
  const lineWords = messageTable(ctx, "lineWord", INSTRUCTION_KINDS);
  const roundWord = ctx.message("roundWord");
  const arrow = {} as Record<DirectionId, string>;
  for (const id of DIRECTION_IDS) arrow[id] = ctx.raw(`arrow.${id}`);
  return {
    blank: ctx.message("blank"),
    row: n("row"),
    round: n("round"),
    pick: n("pick"),
    /** The word before a line's number: "Row", "Rnd" for rounds, "Pick" in weaving. */
    lineWord: (kind: InstructionKind, round = false) => (round ? roundWord : lineWords[kind]),
    roundWord,
    rowWord: lineWords.rows,
    pickWord: lineWords.weaving,
    ordinal: n("ordinal"),
    columnOf: n("columnOf"),
    countTiles: n("countTiles"),
    countSquares: n("countSquares"),
    countBlocks: n("countBlocks"),
    countBeads: n("countBeads"),
    countEnds: n("countEnds"),
    countDrills: n("countDrills"),
    countKnitStitches: n("countKnitStitches"),
    countWorkedStitches: n("countWorkedStitches"),
    block: n("block"),
    space: n("space"),
    knitTotal: n("knitTotal"),
    /** A stitch count with the stitch's abbreviation: "24 sc". */
    countStitches: (count: number, abbr: string) =>
      ctx.message("countStitches", { n: count, abbr, name: ctx.stitchName(abbr) }),
    filetBlockLabel: ctx.message("filetBlockLabel"),
    filetSpaceLabel: ctx.message("filetSpaceLabel"),
    filetBlockAbbr: ctx.message("filetBlockAbbr"),
    filetSpaceAbbr: ctx.message("filetSpaceAbbr"),
    chartUnit: messageTable(ctx, "chartUnit", INSTRUCTION_KINDS),
    phase: messageTable(ctx, "phase", PHASES),
    side: messageTable(ctx, "side", SIDES),
    direction: messageTable(ctx, "direction", DIRECTION_IDS),
    edge: messageTable(ctx, "edge", EDGE_IDS),
    corner: messageTable(ctx, "corner", CORNER_IDS),
    arrow: arrow as Readonly<Record<DirectionId, string>>,
    fromEdge: (edge: EdgeId) => ctx.message("fromEdge", { edge: ctx.message(`edge.${edge}`), edgeId: edge }),
    craftName: messageTable<Craft>(ctx, "craftName", CRAFTS),
    knitConstruction: messageTable(ctx, "knitConstruction", ["flat", "inTheRound"] as const),
    sizePreset: messageTable(ctx, "sizePreset", SIZE_PRESETS),
    sizeStandardNote: ctx.message("sizeStandardNote"),
  };
}
