import type { DirectionId, EdgeId } from "../model/types";
import type { StitchTerms } from "../terms/stitch-terms";
import type { WordingContext } from "./context";

/** Sentences of knitting, beads, weaving, Tunisian crochet and granny squares. */
export function craftMembers(ctx: WordingContext) {
  const m = ctx.message.bind(ctx);
  const direction = (id: DirectionId) => m(`direction.${id}`);
  return {
    knitRunCountFirst: (st: string, n: number, label: string) => m("knitRunCountFirst", { st, n, label }),
    knitRunCompact: (st: string, n: number, label: string) => m("knitRunCompact", { st, n, label }),
    knitCastOn: (stitches: number, round: boolean) => m("knitCastOn", { n: stitches, round }),
    knitCellMeans: (cellStitches: number, cellRows: number, round: boolean) =>
      m("knitCellMeans", { cs: cellStitches, cr: cellRows, round }),
    plainKnitFlatDirections: m("plainKnitFlatDirections"),
    plainKnitFlatStitches: m("plainKnitFlatStitches"),
    plainKnitRound: m("plainKnitRound"),
    intarsiaColorChanges: (n: number) => m("intarsiaColorChanges", { n }),
    warnIntarsiaInTheRound: m("warnIntarsiaInTheRound"),
    beadWarp: (warpThreads: number, beadsPerRow: number) => m("beadWarp", { warpThreads, beadsPerRow }),
    beadTotal: (total: number, hasBlanks: boolean) => m("beadTotal", { total, hasBlanks }),
    beadSquareStitchNote: m("beadSquareStitchNote"),
    plainBeadLoomRows: m("plainBeadLoomRows"),
    plainBeadSquareRows: m("plainBeadSquareRows"),
    /** Which columns Row 1 fills. */
    plainPeyoteRows: (first: "odd" | "even") => m("plainPeyoteRows", { first }),
    peyoteStartString: (beads: number) => m("peyoteStartString", { beads }),
    peyoteStartLine: (id: DirectionId, runs: string) =>
      m("peyoteStartLine", { direction: direction(id), directionId: id, runs }),
    peyoteEveryOtherSpace: m("peyoteEveryOtherSpace"),
    peyoteCountNote: (count: "even" | "odd", longRow: number, shortRow: number) =>
      m("peyoteCountNote", { count, longRow, shortRow }),
    plainBrickRows: m("plainBrickRows"),
    brickFoundation: (beads: number) => m("brickFoundation", { beads }),
    brickStraightEdge: m("brickStraightEdge"),
    brickEdgeBeadAt: (id: EdgeId) => m("brickEdgeBeadAt", { edge: m(`edge.${id}`), edgeId: id }),
    /** Ends per inch of 0 (unknown) leaves the sett out. */
    weavingWarp: (ends: number, endsPerInch: number, picks: number) =>
      m("weavingWarp", { ends, epi: endsPerInch, picks, hasEpi: endsPerInch > 0 }),
    plainWeavingPicks: m("plainWeavingPicks"),
    weavingCellMeans: (cellEnds: number, cellPicks: number) => m("weavingCellMeans", { cellEnds, cellPicks }),
    beadCellMeans: (cellBeads: number, cellRows: number) => m("beadCellMeans", { cellBeads, cellRows }),
    tunisianFoundation: (chains: number, stitches: number, terms: StitchTerms) =>
      m("tunisianFoundation", { chains, stitches, ch: terms.abbr.ch }),
    tunisianPasses: (stitches: number, terms: StitchTerms) =>
      m("tunisianPasses", { stitches, tss: terms.abbr.tss, yo: terms.yarnOverAbbr }),
    tunisianEdges: (plainStitches: number, terms: StitchTerms) =>
      m("tunisianEdges", { plain: plainStitches, tss: terms.abbr.tss }),
    tunisianNoTurn: (forward: DirectionId, back: DirectionId) =>
      m("tunisianNoTurn", { forward: direction(forward), forwardId: forward, back: direction(back), backId: back }),
    tunisianColorChange: (terms: StitchTerms) => m("tunisianColorChange", { yo: terms.yarnOverAbbr }),
    tunisianBindOff: (terms: StitchTerms) =>
      m("tunisianBindOff", { tss: terms.abbr.tss, slSt: terms.abbr.slSt, yo: terms.yarnOverAbbr }),
    tunisianReturn: (id: DirectionId, runs: string) =>
      m("tunisianReturn", { direction: direction(id), directionId: id, runs }),
    tunisianCellMeans: (cellStitches: number, cellRows: number, terms: StitchTerms) =>
      m("tunisianCellMeans", { cs: cellStitches, cr: cellRows, tss: terms.abbr.tss }),
    plainTunisianRows: m("plainTunisianRows"),
    grannyMakeSquares: (total: number, perRow: number, perColumn: number) =>
      m("grannyMakeSquares", { total, perRow, perColumn }),
    grannyBlanks: (blanks: number) => m("grannyBlanks", { blanks }),
    grannyCountsAreTheList: m("grannyCountsAreTheList"),
    grannyJoin: (terms: StitchTerms) => m("grannyJoin", { sc: terms.abbr.sc }),
    plainGrannyRows: m("plainGrannyRows"),
  };
}
