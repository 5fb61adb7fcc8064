import type { SideId } from "../model/types";
import type { StitchKind, StitchTerms } from "../terms/stitch-terms";
import type { KeysTaking, WordingContext } from "./context";

export interface PieceHeadingWords {
  readonly tag: string;
  readonly name: string;
  readonly fromRow: number;
  readonly toRow: number;
  readonly firstTotal: number;
  readonly lastTotal: number;
}

/** A new piece's foundation chain and the first stitch of its first row. */
export interface PieceFoundationWords {
  readonly chains: number;
  readonly stitches: number;
  readonly row: number;
  readonly stitch: StitchKind;
  readonly firstStitchInChFromHook: number;
}

/** Where a new strand of yarn joins a piece. */
export interface JoinWords {
  readonly skip: number;
  readonly side: SideId;
  readonly color: string;
}

/** Names and sentences of shaped pieces: how pieces start, grow, shrink, divide, join and end. */
export function pieceMembers(ctx: WordingContext) {
  const m = ctx.message.bind(ctx);
  const n = (key: KeysTaking<"n">) => (count: number) => m(key, { n: count });
  const side = (id: SideId) => m(`side.${id}`);
  return {
    pieceMain: m("pieceMain"),
    pieceNumbered: n("pieceNumbered"),
    pieceLeft: m("pieceLeft"),
    pieceMiddle: m("pieceMiddle"),
    pieceMiddleNumbered: n("pieceMiddleNumbered"),
    pieceRight: m("pieceRight"),
    pieceJoined: m("pieceJoined"),
    pieceRepeat: (name: string, count: number) => m("pieceRepeat", { name, n: count }),
    pieceHeading: (h: PieceHeadingWords) =>
      m("pieceHeading", {
        tag: h.tag,
        name: h.name,
        from: h.fromRow,
        to: h.toRow,
        first: h.firstTotal,
        last: h.lastTotal,
        sameRow: h.fromRow === h.toRow,
        sameCount: h.firstTotal === h.lastTotal,
      }),
    shapeStartDec: (count: number, turningChain: number, terms: StitchTerms) =>
      m("shapeStartDec", { n: count, slSt: terms.abbr.slSt, ch: terms.abbr.ch, tch: turningChain }),
    shapeEndDec: n("shapeEndDec"),
    shapeStartInc: (
      count: number,
      f: { turningChain: number; stitch: StitchKind; firstStitchInChFromHook: number },
      terms: StitchTerms,
    ) =>
      m("shapeStartInc", {
        n: count,
        ch: terms.abbr.ch,
        chains: count + f.turningChain,
        st: terms.abbr[f.stitch],
        into: f.firstStitchInChFromHook,
      }),
    shapeEndInc: (count: number, stitch: StitchKind, terms: StitchTerms) =>
      m("shapeEndInc", { n: count, st: terms.abbr[stitch] }),
    divideSummary: (pieces: number, name: string) => m("divideSummary", { pieces, name }),
    divideStop: (leave: number, names: readonly string[]) =>
      m("divideStop", { leave, names: ctx.joinNames(names), count: names.length }),
    joinSummary: (name: string) => m("joinSummary", { name }),
    /** Joining a piece onto the row below; `fromStart` when no piece was worked before it on that row. */
    joinSkip: (join: JoinWords & { belowRow: number; fromStart: boolean }) =>
      m("joinSkip", {
        skip: join.skip,
        row: join.belowRow,
        fromStart: join.fromStart,
        side: side(join.side),
        color: join.color,
        hasSkip: join.skip > 0,
      }),
    mergeSummary: (names: readonly string[]) => m("mergeSummary", { names: ctx.joinNames(names), count: names.length }),
    mergeStart: (sideId: SideId, color: string, piece: string) => m("mergeStart", { side: side(sideId), color, piece }),
    /** Working across one of the pieces a row joins; `lead` for the first. */
    mergeAcross: (name: string, lead: boolean) => m("mergeAcross", { name, lead }),
    mergeBridge: (count: number, stitch: StitchKind, terms: StitchTerms) =>
      m("mergeBridge", { n: count, st: terms.abbr[stitch] }),
    pieceFoundation: (f: PieceFoundationWords, terms: StitchTerms) =>
      m("pieceFoundation", {
        chains: f.chains,
        ch: terms.abbr.ch,
        st: terms.abbr[f.stitch],
        into: f.firstStitchInChFromHook,
        stitches: f.stitches,
        row: f.row,
      }),
    endFastenOff: m("endFastenOff"),
    endHold: m("endHold"),
    gapChain: (count: number, terms: StitchTerms) => m("gapChain", { n: count, ch: terms.abbr.ch, skip: terms.skip }),
    /** Stitches made over a gap of the row below, after `after` stitches of this row (0: at its start). */
    overGapChain: (after: number, count: number, terms: StitchTerms) =>
      m("overGapChain", { after, n: count, ch: terms.abbr.ch, hasAfter: after > 0 }),
    knitStartDec: n("knitStartDec"),
    knitEndDec: n("knitEndDec"),
    knitStartInc: n("knitStartInc"),
    knitEndInc: n("knitEndInc"),
    knitGapBindOff: n("knitGapBindOff"),
    knitMergeBridge: n("knitMergeBridge"),
    knitDivideStop: (leave: number, names: readonly string[]) =>
      m("knitDivideStop", { leave, names: ctx.joinNames(names), count: names.length }),
    knitJoinSkip: (join: JoinWords) =>
      m("knitJoinSkip", { skip: join.skip, side: side(join.side), color: join.color, hasSkip: join.skip > 0 }),
    knitMergeStart: (sideId: SideId, color: string, piece: string) =>
      m("knitMergeStart", { side: side(sideId), color, piece }),
    knitOverGap: (after: number, count: number) => m("knitOverGap", { after, n: count, hasAfter: after > 0 }),
    knitPieceFoundation: (stitches: number) => m("knitPieceFoundation", { stitches }),
    knitEndBindOff: m("knitEndBindOff"),
    knitEndHold: m("knitEndHold"),
  };
}
