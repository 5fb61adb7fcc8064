import { craftTool, type Pattern } from "../../../document";
import type { LaidOutPage } from "../document";
import type { Box } from "../../core/target";
import { specGridHeight, type SpecDef } from "../specifications-grid";
import type { PrintInfo } from "../../info/info";
import type { LegendRow, PrintLegend } from "../../legend/types";
import type { NoStitchStyle } from "../../settings/print-settings";
import type { PrintFontSet } from "../../fonts/print-fonts";
import { wrapText } from "../../text/print-text";
import type { PrintWording } from "../../wording/wording";
import type { WrittenPiece } from "../written/types";
import { essentialsFootnotes, type EssentialsNotesOptions } from "./essentials";

/** Materials table and its notes, in points. */
export const MATERIALS_LAYOUT = {
  headingHeight: 34,
  headerHeight: 16,
  rowHeight: 18,
  footnoteSize: 7.5,
  footnoteLeading: 10,
  ledeSize: 8.5,
  ledeLeading: 12,
  ledeGap: 8,
  piecesGap: 14,
  piecesHeading: 22,
  pieceRow: 16,
} as const;

/** A garment piece as the pieces table lists it. */
export type MaterialsPiece = Pick<WrittenPiece, "tag" | "name" | "fromRow" | "toRow" | "firstTotal" | "lastTotal">;

/** The pieces table's height: none for fewer than two pieces. */
export const piecesTableHeight = (pieces: readonly unknown[]): number =>
  pieces.length < 2
    ? 0
    : MATERIALS_LAYOUT.piecesGap + MATERIALS_LAYOUT.piecesHeading + pieces.length * MATERIALS_LAYOUT.pieceRow;

/** A page of the colour key or materials table. */
export interface MaterialsPage extends LaidOutPage {
  readonly kind: "materials";
  readonly rows: readonly LegendRow[];
  readonly continued: boolean;
  /** The table lists materials (else it is titled as a colour key). */
  readonly asMaterials: boolean;
  readonly skeinsNoted: boolean;
  readonly tag: string;
  readonly lede: readonly string[];
  readonly defs: readonly SpecDef[];
  readonly footnotes: readonly string[];
  /** No-stitch cells counted on the row this page carries, else 0. */
  readonly noStitch: number;
  /** The garment pieces this page's pieces table lists (none, or two or more). */
  readonly pieces: readonly MaterialsPiece[];
  readonly colorwayName?: string;
  /** The colourway's own key, when it is not the document's. */
  readonly legendOverride?: PrintLegend;
}

export interface MaterialsContext extends EssentialsNotesOptions {
  readonly content: Box;
  readonly legend: PrintLegend;
  readonly wording: PrintWording;
  readonly fonts: PrintFontSet;
  readonly info: PrintInfo;
  readonly pattern: Pattern;
  /** How no-stitch cells print: the chart's record, else the settings. */
  readonly noStitchStyle: NoStitchStyle;
  readonly hasNoStitchRecord: boolean;
  /** The pieces no-stitch marks split the chart into; fewer than two print no table. */
  readonly pieces: readonly MaterialsPiece[];
  /** Making or materials essentials are printed: each material spelled out, and the pages flow. */
  readonly essentials: boolean;
}

/** The specifications under the table; blank values are dropped. */
export function materialSpecs(info: PrintInfo, wording: PrintWording): SpecDef[] {
  return [
    { label: wording.specYarn, value: info.yarnText },
    { label: wording.specTool(info.tool), value: info.hookText },
    { label: wording.specGauge, value: info.gaugeText },
    { label: wording.specFinished, value: info.finishedText },
    { label: wording.specNotions, value: info.notionsText, span: true },
  ].filter((d) => d.value.trim() !== "");
}

/** Whether the skeins column carries the asterisk note: skeins shown, none typed, and the swatch figures known. */
export function skeinsNoted(legend: PrintLegend): boolean {
  return (
    legend.hasSkeins &&
    !legend.hasSkeinOverride &&
    legend.wastePercent !== null &&
    legend.yardsPerCell !== null &&
    legend.yardsPerSkein !== null
  );
}

/** The notes under the table, one paragraph each, in their fixed order. */
export function materialsFootnotes(context: MaterialsContext): string[] {
  const { legend, wording, info, pattern } = context;
  const notes: string[] = [];
  if (legend.hasInvalidStrands) notes.push(wording.invalidStrands);
  if (pattern.craft === "crossStitch" && legend.hasEstimate) notes.push(wording.crossScope);
  if (pattern.craft === "filet") notes.push(wording.filetScope);
  const amounts = legend.hasEstimate || legend.hasSkeins;
  if (skeinsNoted(legend)) {
    notes.push(
      wording.skeinNote(info.cellNoun, legend.yardsPerCell ?? "", legend.yardsPerSkein ?? "", legend.wastePercent ?? 0),
    );
    notes.push(wording.countsFromChart(info.cellNoun));
  } else if (amounts && legend.wastePercent !== null) {
    notes.push(wording.estimateNote(legend.wastePercent));
  }
  if (amounts)
    for (const w of legend.wasteAllowances ?? []) notes.push(`${w.piece}: ${wording.estimateNote(w.wastePercent)}`);
  if (info.material === "yarn") notes.push(wording.lotNote);
  if (context.hasNoStitchRecord || legend.noStitchCells > 0) notes.push(wording.noStitchNote(context.noStitchStyle));
  notes.push(wording.approximateNote);
  if (legend.emptyCells > 0 && pattern.craft !== "crossStitch") notes.push(wording.emptyCells(legend.emptyCells));
  if (legend.hasFractional) notes.push(wording.fractionalNote);
  if (legend.hasBackstitch) notes.push(wording.backstitchNote);
  if (context.essentials) notes.push(...essentialsFootnotes(legend, wording, context));
  return notes;
}

/** What one materials page holds below its heading and lede. */
interface PageParts {
  rows: LegendRow[];
  noStitch: number;
  pieces: readonly MaterialsPiece[];
  defs: readonly SpecDef[];
  footnotes: readonly string[];
}

const emptyParts = (): PageParts => ({ rows: [], noStitch: 0, pieces: [], defs: [], footnotes: [] });

/**
 * Without essentials: the lede's room is kept on every page so all pages
 * hold the same number of rows; the last page also holds the no-stitch row,
 * the pieces table, the specifications and every footnote, and rows that
 * leave them no room move to one more page.
 */
function fixedPages(
  context: MaterialsContext,
  parts: Omit<PageParts, "rows">,
  ledeHeight: number,
  footnoteHeight: number,
): PageParts[] {
  const L = MATERIALS_LAYOUT;
  const { rows } = context.legend;
  const room = context.content.h - L.headingHeight - ledeHeight - L.headerHeight;
  const perPage = Math.max(1, Math.floor(room / L.rowHeight));
  const below =
    specGridHeight(parts.defs) +
    footnoteHeight +
    (parts.noStitch > 0 ? L.rowHeight : 0) +
    piecesTableHeight(parts.pieces);
  const lastAllowed = Math.max(0, Math.floor((room - below) / L.rowHeight));
  const chunks: LegendRow[][] = [];
  for (let i = 0; i < rows.length; i += perPage) chunks.push(rows.slice(i, i + perPage));
  if (chunks.length === 0) chunks.push([]);
  const last = chunks[chunks.length - 1];
  if (last.length > lastAllowed) chunks.push(last.splice(lastAllowed));
  return chunks.map((chunk, i) =>
    i === chunks.length - 1 ? { ...parts, rows: chunk } : { ...emptyParts(), rows: chunk },
  );
}

/**
 * With essentials the pages flow: rows, the no-stitch row, the pieces
 * table, the specifications and the footnote lines each take the room the
 * current page has left and start a new page when they do not fit. A
 * pieces table never leaves a single piece for the next page, and three
 * pieces with room for two start a new page together.
 */
function flowingPages(context: MaterialsContext, parts: Omit<PageParts, "rows">, ledeHeight: number): PageParts[] {
  const L = MATERIALS_LAYOUT;
  const pages: PageParts[] = [];
  let used = 0;
  const open = () => {
    used = L.headingHeight + L.headerHeight + (pages.length === 0 ? ledeHeight : 0);
    pages.push(emptyParts());
  };
  const page = () => pages[pages.length - 1];
  const left = () => context.content.h - used;
  open();
  for (const row of context.legend.rows) {
    if (left() < L.rowHeight) open();
    page().rows.push(row);
    used += L.rowHeight;
  }
  if (parts.noStitch > 0) {
    if (left() < L.rowHeight) open();
    page().noStitch = parts.noStitch;
    used += L.rowHeight;
  }
  let pieces = parts.pieces;
  const fitting = () => Math.floor((left() - L.piecesGap - L.piecesHeading) / L.pieceRow);
  while (pieces.length > 0) {
    let n = fitting();
    if (n < 2 || (n === 2 && pieces.length === 3)) {
      open();
      n = fitting();
    }
    // A table lists two pieces at least, even on a page too short for them.
    let take = Math.min(Math.max(n, 2), pieces.length);
    if (pieces.length - take === 1) take = take > 2 ? take - 1 : pieces.length;
    page().pieces = pieces.slice(0, take);
    used += piecesTableHeight(page().pieces);
    pieces = pieces.slice(take);
  }
  if (parts.defs.length > 0) {
    if (left() < specGridHeight(parts.defs)) open();
    page().defs = parts.defs;
    used += specGridHeight(parts.defs);
  }
  let lines = parts.footnotes;
  while (lines.length > 0) {
    let run = Math.floor((left() - L.footnoteLeading) / L.footnoteLeading);
    if (run < 1) {
      open();
      run = Math.max(1, Math.floor((left() - L.footnoteLeading) / L.footnoteLeading));
    }
    page().footnotes = lines.slice(0, run);
    used += L.footnoteLeading + page().footnotes.length * L.footnoteLeading;
    lines = lines.slice(run);
  }
  return pages;
}

/**
 * The colour key over as many pages as it needs, with the no-stitch row,
 * the garment pieces table, the specifications and the footnotes after
 * the rows: fixed pages without essentials, flowing pages with them.
 */
export function layoutMaterialsPages(context: MaterialsContext): MaterialsPage[] {
  const { legend, wording, info, fonts, content } = context;
  const L = MATERIALS_LAYOUT;
  const defs = materialSpecs(info, wording);
  const asMaterials = legend.hasMaterial || legend.hasCode || legend.hasEstimate || legend.hasSkeins || defs.length > 0;
  const ledeText = wording.materialsLede(info.material, info.yarnText, legend.rows.length);
  const lede = ledeText === "" ? [] : wrapText(fonts, "sans", L.ledeSize, ledeText, content.w);
  const ledeHeight = lede.length === 0 ? 0 : lede.length * L.ledeLeading + L.ledeGap;
  const footnotes = materialsFootnotes(context).flatMap((note) =>
    wrapText(fonts, "sans", L.footnoteSize, note, content.w),
  );
  const parts = {
    noStitch: legend.noStitchCells,
    pieces: context.pieces.length < 2 ? [] : context.pieces,
    defs,
    footnotes,
  };
  const pages = context.essentials
    ? flowingPages(context, parts, ledeHeight)
    : fixedPages(context, parts, ledeHeight, L.footnoteLeading + footnotes.length * L.footnoteLeading);
  const tool = info.hookText.trim() === "" ? null : craftTool(context.pattern.craft);
  const tag = asMaterials ? wording.materialsTag(info.material, tool, info.gaugeText.trim() !== "") : "";
  return pages.map((p, i) => ({
    kind: "materials",
    ...p,
    continued: i > 0,
    asMaterials,
    skeinsNoted: skeinsNoted(legend),
    tag: i === 0 ? tag : "",
    lede: i === 0 ? lede : [],
  }));
}
