import type { CornerId, DirectionId, EdgeId, InstructionKind } from "../model/types";
import type { StitchKind, StitchTerms, TermsLabel } from "../terms/stitch-terms";
import type { WordingContext } from "./context";

export type C2CTile = "dc" | "hdc" | "sc";

/** The numbers of a C2C tile recipe: chains to start the first tile, chains of every tile, and the chain the first stitch goes into. */
const TILE_RECIPES = {
  dc: { startChains: 6, turnChains: 3, intoCh: 4 },
  hdc: { startChains: 5, turnChains: 2, intoCh: 3 },
} as const;

/** The foundation of a crochet chart worked in rows. */
export interface FoundationWords {
  readonly chains: number;
  readonly stitches: number;
  readonly turningChain: number;
  readonly firstStitchInChFromHook: number;
  readonly stitch: StitchKind;
}

export interface FiletFoundationWords {
  readonly chains: number;
  readonly squares: number;
  /** Stitches per row, the turning chain counted as one. */
  readonly stitches: number;
  readonly meshWidth: number;
  readonly firstIsBlock: boolean;
  readonly firstStitchInChFromHook: number;
}

/** Header sentences and the plain summary. */
export function noteMembers(ctx: WordingContext) {
  const m = ctx.message.bind(ctx);
  const edge = (id: EdgeId) => m(`edge.${id}`);
  const corner = (id: CornerId) => m(`corner.${id}`);
  const direction = (id: DirectionId) => m(`direction.${id}`);
  const tileWords = (tile: keyof typeof TILE_RECIPES, terms: StitchTerms) => {
    const { startChains, turnChains } = TILE_RECIPES[tile];
    return { ch: terms.abbr.ch, stitch: terms.abbr[tile], slSt: terms.abbr.slSt, startChains, turnChains };
  };
  const rowStart =
    (key: "crochetRowStart" | "graphCrochetRowStart") =>
    (turningChain: number, alternating: boolean, terms: StitchTerms) =>
      m(key, { n: turningChain, ch: terms.abbr.ch, alternating });
  const filetWords = (meshWidth: number, terms: StitchTerms) => ({
    w: meshWidth,
    w1: meshWidth + 1,
    w3: meshWidth + 3,
    dc: terms.abbr.dc,
    ch: terms.abbr.ch,
    skip: terms.skip,
  });
  return {
    c2cTileName: (tile: C2CTile, terms: StitchTerms) =>
      m("c2cTileName", { tile, dc: terms.abbr.dc, hdc: terms.abbr.hdc, sc: terms.abbr.sc }),
    termsLabel: (terms: TermsLabel) => m("termsLabel", { terms }),
    handedness: (left: boolean) => m("handedness", { left }),
    c2cStart: (id: CornerId) => m("c2cStart", { corner: corner(id), cornerId: id }),
    c2cAlternate: (id: EdgeId) => m("c2cAlternate", { edge: edge(id), edgeId: id }),
    graphC2cAlternate: (id: EdgeId) => m("graphC2cAlternate", { edge: edge(id), edgeId: id }),
    graphC2cShapingUnavailable: (kind: "hole" | "shape") => m("graphC2cShapingUnavailable", { kind }),
    c2cTileEdges: (tile: keyof typeof TILE_RECIPES, terms: StitchTerms) => m("c2cTileEdges", tileWords(tile, terms)),
    graphC2cTileEdges: (tile: keyof typeof TILE_RECIPES, terms: StitchTerms) =>
      m("graphC2cTileEdges", tileWords(tile, terms)),
    /** How to make a tile; an `sc` tile has no standard recipe and says so. */
    c2cTileRecipe: (tile: C2CTile, terms: StitchTerms) =>
      tile === "sc"
        ? m("c2cTileRecipeUnavailable", { stitch: terms.name.sc })
        : m("c2cTileRecipe", { ...tileWords(tile, terms), intoCh: m("ordinal", { n: TILE_RECIPES[tile].intoCh }) }),
    crochetRowStart: rowStart("crochetRowStart"),
    graphCrochetRowStart: rowStart("graphCrochetRowStart"),
    graphRowNote: (row: number, after: boolean) => m("graphRowNote", { n: row, after }),
    graphGap: (after: number, operation: string) => m("graphGap", { after, operation }),
    graphKnitRoundShaping: m("graphKnitRoundShaping"),
    c2cPhaseKey: m("c2cPhaseKey"),
    crochetColorwork: (tapestry: boolean) => m("crochetColorwork", { tapestry }),
    knitColorwork: (intarsia: boolean) => m("knitColorwork", { intarsia }),
    knitIntarsiaRound: m("knitIntarsiaRound"),
    crochetFinish: m("crochetFinish"),
    knitFinish: m("knitFinish"),
    chartSize: (cols: number, rows: number, kind: InstructionKind) =>
      m("chartSize", { cols, rows, unit: m(`chartUnit.${kind}`) }),
    rowsWorkFrom: (from: EdgeId, dir: DirectionId, alternating: boolean) =>
      m("rowsWorkFrom", { from: edge(from), fromId: from, dir: direction(dir), dirId: dir, alternating }),
    rowsWorkSideToSide: (args: { startEdge: EdgeId; from: EdgeId; dir: DirectionId; alternating: boolean }) =>
      m("rowsWorkSideToSide", {
        startEdge: edge(args.startEdge),
        startEdgeId: args.startEdge,
        from: edge(args.from),
        fromId: args.from,
        dir: direction(args.dir),
        dirId: args.dir,
        alternating: args.alternating,
      }),
    plainSideToSide: m("plainSideToSide"),
    cellMeans: (cellStitches: number, cellRows: number, abbr: string) =>
      m("cellMeans", { cellStitches, cellRows, abbr, name: ctx.stitchName(abbr) }),
    foundation: (f: FoundationWords, terms: StitchTerms) =>
      m("foundation", {
        chains: f.chains,
        stitches: f.stitches,
        turning: f.turningChain,
        intoCh: f.firstStitchInChFromHook,
        abbr: terms.abbr[f.stitch],
        ch: terms.abbr.ch,
      }),
    filetFoundation: (f: FiletFoundationWords, terms: StitchTerms) =>
      m("filetFoundation", {
        chains: f.chains,
        squares: f.squares,
        sts: f.stitches,
        w: f.meshWidth,
        firstIsBlock: f.firstIsBlock,
        intoCh: f.firstStitchInChFromHook,
        abbr: terms.abbr.dc,
        ch: terms.abbr.ch,
      }),
    filetStitches: (meshWidth: number, terms: StitchTerms) => m("filetStitches", filetWords(meshWidth, terms)),
    filetRowStart: (meshWidth: number, terms: StitchTerms) => m("filetRowStart", filetWords(meshWidth, terms)),
    plainChartStartsRows: (v: EdgeId, h: EdgeId) =>
      m("plainChartStartsRows", { v: edge(v), vId: v, h: edge(h), hId: h }),
    /** Row 1's direction, and Row 2's when it differs. */
    plainRowsGo: (first: DirectionId, second?: DirectionId | null) =>
      m("plainRowsGo", {
        first: direction(first),
        firstId: first,
        second: second ? direction(second) : "",
        secondId: second ?? "none",
        hasSecond: !!second,
      }),
    plainWorkingTowards: (from: EdgeId, to: EdgeId) =>
      m("plainWorkingTowards", { from: edge(from), fromId: from, to: edge(to), toId: to }),
    plainChartStartsC2C: (id: CornerId) => m("plainChartStartsC2C", { corner: corner(id), cornerId: id }),
    plainC2CRows: (two: EdgeId, three?: EdgeId | null) =>
      m("plainC2CRows", {
        two: edge(two),
        twoId: two,
        three: three ? edge(three) : "",
        threeId: three ?? "none",
        hasThree: !!three,
      }),
    plainC2CWorking: (from: CornerId, to: CornerId) =>
      m("plainC2CWorking", { from: corner(from), fromId: from, to: corner(to), toId: to }),
    plainC2CShaping: (square: boolean) => m("plainC2CShaping", { square }),
  };
}
