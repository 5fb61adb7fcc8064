import type { Pattern, Units } from "../../document";
import { finishedSize, type FinishedSize } from "../../photo/art/layout";
import {
  blankChartFromSizeTemplate,
  SIZE_SHEETS,
  type Template,
  type TemplateSize,
  type TemplateStitch,
} from "../../templates";

/** What the size-sheet section has chosen: a sheet, one of its sizes, a stitch, and graphghan or tapestry. */
export interface SheetChoice {
  readonly sheetId: string;
  readonly sizeId: string;
  readonly stitch: TemplateStitch;
  readonly tapestry: boolean;
}

/** The sheet and size a choice names, the first ones standing in for ids the list lacks. */
export function chosenSize(
  choice: SheetChoice,
  sheets: readonly Template[] = SIZE_SHEETS,
): { readonly sheet: Template; readonly size: TemplateSize } {
  const sheet = sheets.find((s) => s.id === choice.sheetId) ?? sheets[0]!;
  return { sheet, size: sheet.sizes.find((s) => s.id === choice.sizeId) ?? sheet.sizes[0]! };
}

/** The first sheet's first size in its first stitch, as graphghan. */
export function firstSheetChoice(sheets: readonly Template[] = SIZE_SHEETS): SheetChoice {
  const sheet = sheets[0]!;
  return { sheetId: sheet.id, sizeId: sheet.sizes[0]!.id, stitch: sheet.stitches![0]!, tapestry: false };
}

/** Another sheet: its first size, the stitch kept where the sheet offers it. */
export function withSheet(
  choice: SheetChoice,
  sheetId: string,
  sheets: readonly Template[] = SIZE_SHEETS,
): SheetChoice {
  const { sheet } = chosenSize({ ...choice, sheetId }, sheets);
  const stitches = sheet.stitches ?? [];
  return {
    ...choice,
    sheetId: sheet.id,
    sizeId: sheet.sizes[0]!.id,
    stitch: stitches.includes(choice.stitch) ? choice.stitch : stitches[0]!,
  };
}

/** The blank chart the choice makes, in the user's units and stitch terms, with the sheet kept as its recipe. */
export function sheetChart(
  choice: SheetChoice,
  user: { readonly units: Units; readonly terms: "US" | "UK" },
  sheets: readonly Template[] = SIZE_SHEETS,
): { readonly pattern: Pattern; readonly finished: FinishedSize } {
  const { sheet, size } = chosenSize(choice, sheets);
  const pattern = blankChartFromSizeTemplate(sheet, {
    sizeId: size.id,
    stitch: choice.stitch,
    tapestry: choice.tapestry,
    ...user,
  });
  const finished = finishedSize(pattern.craft, pattern.grid.cols, pattern.grid.rows, {
    ...(pattern.gauge ? { gauge: pattern.gauge } : {}),
  });
  return { pattern, finished };
}

/** The catalogue key naming a stitch in the user's terms. */
export const stitchTextKey = (stitch: TemplateStitch, terms: "US" | "UK"): string =>
  `start.sheets.stitch.${stitch}.${terms}`;
