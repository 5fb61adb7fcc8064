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
} as const;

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
  readonly colorwayName?: string;
  /** The colourway's own key, when it is not the document's. */
  readonly legendOverride?: PrintLegend;
}

export interface MaterialsContext {
  readonly content: Box;
  readonly legend: PrintLegend;
  readonly wording: PrintWording;
  readonly fonts: PrintFontSet;
  readonly info: PrintInfo;
  readonly pattern: Pattern;
  /** How no-stitch cells print: the chart's record, else the settings. */
  readonly noStitchStyle: NoStitchStyle;
  readonly hasNoStitchRecord: boolean;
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
  return notes;
}

/**
 * The colour key over as many pages as its rows need. The lede's room is
 * kept on every page so all pages hold the same number of rows; the last
 * page also holds the specifications, the footnotes and the no-stitch row,
 * and rows that leave them no room move to one more page.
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
  const footnoteHeight = L.footnoteLeading + footnotes.length * L.footnoteLeading;
  const noStitch = legend.noStitchCells;
  const room = content.h - L.headingHeight - ledeHeight - L.headerHeight;
  const perPage = Math.max(1, Math.floor(room / L.rowHeight));
  const lastAllowed = Math.max(
    0,
    Math.floor((room - specGridHeight(defs) - footnoteHeight - (noStitch > 0 ? L.rowHeight : 0)) / L.rowHeight),
  );
  const chunks: LegendRow[][] = [];
  for (let i = 0; i < legend.rows.length; i += perPage) chunks.push(legend.rows.slice(i, i + perPage));
  if (chunks.length === 0) chunks.push([]);
  const last = chunks[chunks.length - 1];
  if (last.length > lastAllowed) chunks.push(last.splice(lastAllowed));
  const tool = info.hookText.trim() === "" ? null : craftTool(context.pattern.craft);
  const tag = asMaterials ? wording.materialsTag(info.material, tool, info.gaugeText.trim() !== "") : "";
  return chunks.map((rows, i) => {
    const final = i === chunks.length - 1;
    return {
      kind: "materials",
      rows,
      continued: i > 0,
      asMaterials,
      skeinsNoted: skeinsNoted(legend),
      tag: i === 0 ? tag : "",
      lede: i === 0 ? lede : [],
      defs: final ? defs : [],
      footnotes: final ? footnotes : [],
      noStitch: final ? noStitch : 0,
    };
  });
}
