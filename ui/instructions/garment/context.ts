// What every garment sentence of one result is written with, made once per
// result: the rows in worked coordinates, the piece's garment block, the
// table of the chart's terms, the stitch words and the printed labels.
import type { InstructionFormat } from "../format/format";
import type { RenderContext } from "../lines/context";
import { rowBody } from "../lines/row-body";
import { colorLabel } from "../lines/run-text";
import type { InstructionResult, InstructionRow } from "../model/types";
import type { StitchTerms } from "../terms/stitch-terms";
import type { InstructionWording } from "../wording/build";
import { isEnglishWording, type GarmentInfo } from "./info";
import { unfoldWorkedRows } from "./orientation";
import {
  GARMENT_ROW_WORDING_UK,
  GARMENT_ROW_WORDING_US,
  stitchPlaceholders,
  text,
  type GarmentParams,
  type GarmentRowKey,
  type GarmentRowWording,
  type StitchPlaceholders,
} from "./row-wording";

export interface GarmentContext {
  /** The result as the piece was worked (a band drawn as worn unfolded). */
  readonly result: InstructionResult;
  readonly garment: GarmentInfo;
  readonly table: GarmentRowWording;
  readonly wording: InstructionWording;
  readonly terms: StitchTerms;
  readonly stitches: StitchPlaceholders;
  readonly format: InstructionFormat;
  /** Palette key → printed label (escaped for Markdown). */
  readonly labels: ReadonlyMap<number, string>;
  /** Text from the chart as printed: escaped for Markdown when rendering Markdown. */
  readonly escape: (value: string) => string;
  /** A piece name as printed: escaped, or masked when the rendering masks names. */
  readonly name: (value: string) => string;
  /** A sentence of the table, its stitch placeholders filled in. */
  readonly say: (key: GarmentRowKey, params?: GarmentParams) => string;
  /** A row's standard body, for rows the garment sentences cannot word. */
  readonly standardBody: (row: InstructionRow) => string;
  /** With the making essentials: a row's colour runs as text, for the bust passes. */
  readonly colorRuns?: (row: InstructionRow) => string;
}

/**
 * The garment context of a rendering, or undefined when its rows are not
 * written as a garment: the header has no garment block, or the wording is
 * not English.
 */
export function garmentContext(render: RenderContext): GarmentContext | undefined {
  const garment = render.result.header.garment;
  if (!garment || !isEnglishWording(render.wording)) return undefined;
  const result = unfoldWorkedRows(render.result);
  const table = result.header.settings.terms === "UK" ? GARMENT_ROW_WORDING_UK : GARMENT_ROW_WORDING_US;
  const stitches = stitchPlaceholders(render.terms, result.header.stitch);
  return {
    result,
    garment,
    table,
    wording: render.wording,
    terms: render.terms,
    stitches,
    format: render.format,
    labels: render.labels,
    escape: render.text,
    name: render.name,
    say: (key, params) => text(table, key, params, stitches),
    standardBody: (row) => rowBody(render, row),
    ...(render.essentials
      ? {
          colorRuns: (row: InstructionRow) =>
            row.runs.map((run) => `${run.count} ${colorLabel(render, run.key)}`).join(", "),
        }
      : {}),
  };
}
