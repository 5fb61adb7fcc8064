import { c2cCornerMarkers } from "../c2c/geometry";
import { TURNING_CHAIN, type RowStitch } from "../crochet/rows";
import type { InstructionResult } from "../model/types";
import type { InstructionWording } from "../wording/build";
import type { C2CTile } from "../wording/members-notes";
import { plainSummary, rowFacts, stitchAbbr, termsOf } from "./summary";

export interface MakingNotesOptions {
  /** Add the stitch recipes, colour changing and finishing. */
  readonly includeMakingEssentials?: boolean;
  /** The notes are printed beside a chart given without written rows. */
  readonly graphOnly?: boolean;
}

const totalCells = (result: InstructionResult) =>
  result.header.chartCols * result.header.chartRows * result.header.cellStitches * result.header.cellRows;

/** How to read and make the rows: craft, size, foundation, stitch recipes, colour changing and finishing. */
export function makingNotes(
  result: InstructionResult,
  wording: InstructionWording,
  options: MakingNotesOptions = {},
): string[] {
  const { header } = result;
  const essentials = options.includeMakingEssentials === true;
  const graphOnly = options.graphOnly === true;
  const terms = termsOf(result, wording);
  const craft = wording.craftName[header.craft];
  const size = wording.chartSize(header.chartCols, header.chartRows, header.kind);
  const summary = plainSummary(result, wording);
  switch (header.kind) {
    case "knit": {
      const knit = header.knit!;
      const round = knit.construction === "inTheRound";
      const out = [
        [craft, wording.knitConstruction[knit.construction]].join(wording.summarySeparator),
        size,
        ...summary,
      ];
      if ((header.pieces?.length ?? 0) <= 1) out.push(wording.knitCastOn(knit.castOn, round));
      if (essentials) {
        out.push(wording.knitColorwork(knit.intarsia));
        if (graphOnly && knit.shapingMethodMissing) out.push(wording.graphKnitRoundShaping);
        if (knit.intarsia && round) out.push(wording.knitIntarsiaRound);
        if (result.rows.length === 0) out.push(wording.knitFinish);
      }
      return out;
    }
    case "peyote": {
      const p = header.peyote!;
      return [
        craft,
        size,
        ...summary,
        wording.peyoteStartString(p.startBeads),
        wording.peyoteCountNote(p.count, p.longRowBeads, p.shortRowBeads),
        wording.beadTotal(p.totalBeads, p.totalBeads < totalCells(result)),
      ];
    }
    case "brick": {
      const b = header.brick!;
      return [
        craft,
        size,
        ...summary,
        wording.brickFoundation(b.foundationBeads),
        wording.brickStraightEdge,
        wording.beadTotal(b.totalBeads, b.totalBeads < totalCells(result)),
      ];
    }
    case "beads": {
      const b = header.beads!;
      const warp = b.needsWarp ? wording.beadWarp(b.warpThreads, b.beadsPerRow) : wording.beadSquareStitchNote;
      return [craft, size, ...summary, warp, wording.beadTotal(b.totalBeads, b.totalBeads < totalCells(result))];
    }
    case "tunisian": {
      const t = header.tunisian!;
      return [
        [craft, wording.handedness(header.settings.leftHanded === true)].join(wording.summarySeparator),
        size,
        ...summary,
        wording.tunisianFoundation(t.foundationChains, t.stitches, terms),
        wording.tunisianPasses(t.stitches, terms),
        wording.tunisianEdges(t.plainStitches, terms),
        wording.tunisianColorChange(terms),
        wording.tunisianBindOff(terms),
      ];
    }
    case "granny": {
      const g = header.granny!;
      const out = [
        craft,
        size,
        ...summary,
        wording.grannyMakeSquares(g.squares - g.blanks, g.squaresPerRow, g.squaresPerColumn),
      ];
      if (g.blanks > 0) out.push(wording.grannyBlanks(g.blanks));
      return [...out, wording.grannyCountsAreTheList, wording.grannyJoin(terms)];
    }
    case "weaving": {
      const w = header.weaving!;
      return [craft, size, ...summary, wording.weavingWarp(w.ends, w.endsPerInch, w.picks)];
    }
    case "c2c":
    case "rows":
    case "filet":
      return crochetNotes(result, wording, { essentials, graphOnly, craft, size });
  }
}

function crochetNotes(
  result: InstructionResult,
  wording: InstructionWording,
  o: { essentials: boolean; graphOnly: boolean; craft: string; size: string },
): string[] {
  const { header } = result;
  const terms = termsOf(result, wording);
  const settings = header.settings;
  const tile = (header.c2c?.tile ?? settings.c2cTile) as C2CTile;
  const middle =
    header.kind === "c2c"
      ? wording.c2cTileName(tile, terms)
      : header.kind === "rows"
        ? stitchAbbr(result, wording)
        : "";
  const line = [
    o.craft,
    middle,
    wording.termsLabel(settings.terms ?? "US"),
    wording.handedness(settings.leftHanded === true),
  ]
    .filter(Boolean)
    .join(wording.summarySeparator);
  const out = [line, o.size];
  const alternating = (settings.rowOrder ?? "alternating") === "alternating";
  if (header.kind === "c2c") {
    const c2c = header.c2c!;
    if (c2c.shapingMethodMissing)
      return [
        ...out,
        wording.c2cTileRecipe(tile, terms),
        wording.graphC2cShapingUnavailable(c2c.shapingMethodMissing),
        wording.crochetColorwork(false),
      ];
    out.push(wording.c2cStart(settings.startCorner));
    if (header.rowCount > 1)
      out.push(
        o.graphOnly ? wording.graphC2cAlternate(c2c.rowTwoStartEdge) : wording.c2cAlternate(c2c.rowTwoStartEdge),
      );
    out.push(wording.c2cPhaseKey);
    if (o.essentials) {
      out.push(wording.c2cTileRecipe(tile, terms));
      if (tile !== "sc")
        out.push(o.graphOnly ? wording.graphC2cTileEdges(tile, terms) : wording.c2cTileEdges(tile, terms));
      out.push(wording.crochetColorwork(false));
      if (result.rows.length === 0) {
        for (const { row, marker } of c2cCornerMarkers(header.chartRows, header.chartCols, settings.startCorner)) {
          const note = wording.cornerNote(marker.corners, marker.increaseEdges, marker.decreaseEdges);
          out.push(
            `${o.graphOnly ? wording.graphRowNote(row, true) : wording.row(row) + wording.headingSuffix} ${note}`,
          );
        }
        out.push(wording.crochetFinish);
      }
    }
    return out;
  }
  const { startEdge, first } = rowFacts(result);
  if (header.kind === "filet") {
    const mesh = header.filet!.meshWidth;
    const f = header.foundation!;
    out.push(
      wording.filetStitches(mesh, terms),
      wording.filetRowStart(mesh, terms),
      wording.rowsWorkFrom(startEdge, first, alternating),
    );
    out.push(
      wording.filetFoundation(
        {
          chains: f.chains,
          squares: header.chartCols,
          stitches: f.stitches,
          meshWidth: mesh,
          firstIsBlock: f.firstStitchInChFromHook === 4,
          firstStitchInChFromHook: f.firstStitchInChFromHook,
        },
        terms,
      ),
    );
    return out;
  }
  const abbr = stitchAbbr(result, wording);
  const single = header.cellStitches === 1 && header.cellRows === 1;
  if (!single) out.push(wording.cellMeans(header.cellStitches, header.cellRows, abbr));
  const sideways = header.sideToSide;
  if (sideways) {
    const dir = result.rows[0]?.direction ?? (sideways.from === "bottom" ? "bottomToTop" : "topToBottom");
    out.push(wording.rowsWorkSideToSide({ startEdge: sideways.startEdge, from: sideways.from, dir, alternating }));
  } else {
    out.push(wording.rowsWorkFrom(startEdge, first, alternating));
  }
  if (header.foundation) out.push(wording.foundation(header.foundation, terms));
  if (o.essentials) {
    if (single) out.push(wording.cellMeans(1, 1, abbr));
    const turningChain = TURNING_CHAIN[header.stitch as RowStitch] ?? 0;
    out.push(
      o.graphOnly
        ? wording.graphCrochetRowStart(turningChain, alternating, terms)
        : wording.crochetRowStart(turningChain, alternating, terms),
    );
    out.push(wording.crochetColorwork(header.craft === "tapestry"));
    if (result.rows.length === 0) out.push(wording.crochetFinish);
  }
  return out;
}

/**
 * How to change colours, for a garment piece worked in two colours or more
 * (its garment header says nothing of it): the colour change of crochet
 * rows, carried along the row in tapestry.
 */
export function colourworkNotes(result: InstructionResult, wording: InstructionWording): string[] {
  const { header } = result;
  const colours = header.colorKey.filter((entry) => entry.key !== 0).length;
  if (!header.garment || colours < 2 || header.kind !== "rows") return [];
  return [wording.crochetColorwork(header.craft === "tapestry")];
}
