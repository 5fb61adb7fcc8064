import type { GridOffset } from "../../base/vocabulary";
import { readLayers, type FillIn, type LetteringPlaceholder, type Pattern, type TextContent } from "../../document";
import { fillPlaceholder, type FillChart, type FitResult, type LetteringFont } from "../../lettering";

/** A field's font: ready with the smallest rows it stays readable at, being fetched, or not on this computer. */
export type FieldFont =
  | { readonly state: "ready"; readonly font: LetteringFont; readonly minRows: number }
  | { readonly state: "loading" }
  | { readonly state: "missing" };

/** A fill-in text of the chart with what fitting words into it needs. */
export interface PlaceholderField {
  readonly id: string;
  readonly spec: LetteringPlaceholder;
  readonly words: string;
  /** The designer's size in rows: the frame's, else the text's. */
  readonly size: number;
  readonly text: TextContent;
  readonly font: FieldFont;
  readonly chart: FillChart & { readonly cellAspect: number; readonly offset?: GridOffset };
}

/** The chart's visible fill-in texts, each with its font looked up by the text's font and italic flag. */
export function placeholderFields(
  pattern: Pattern,
  fontFor: (fontId: string, italic: boolean) => FieldFont,
): PlaceholderField[] {
  const layers = readLayers(pattern)?.layers ?? [];
  const { cols, rows, cellAspect, offset } = pattern.grid;
  const chart = { cols, rows, cellAspect, ...(offset ? { offset } : {}) };
  return layers.flatMap((layer) => {
    if (layer.kind !== "text" || !layer.visible || !layer.text.placeholder) return [];
    const { text } = layer;
    const spec = text.placeholder!;
    const words = typeof text.settings.text === "string" ? text.settings.text : "";
    const own = typeof text.settings.sizeRows === "number" ? text.settings.sizeRows : 7;
    return [
      {
        id: layer.id,
        spec,
        words,
        size: spec.frame?.sizeRows ?? own,
        text,
        font: fontFor(text.font.id, text.settings.italic === true),
        chart,
      },
    ];
  });
}

/** One field with words fitted: the fill to put on the chart when the words came out. */
export interface PlaceholderFit {
  readonly words: string;
  /** Null while the field's font is not ready. */
  readonly fit: FitResult | null;
  readonly missing: readonly string[];
  readonly size: number;
  readonly designerSize: number;
  readonly fill?: FillIn;
}

/** Fits words into a field with its font; unfitted while the font is not ready. */
export function fitPlaceholder(field: PlaceholderField, words: string): PlaceholderFit {
  if (field.font.state !== "ready")
    return { words, fit: null, missing: [], size: field.size, designerSize: field.size };
  const result = fillPlaceholder(field.text, words, field.font, field.chart);
  return {
    words,
    fit: result.fit,
    missing: result.missing,
    size: result.size,
    designerSize: result.designerSize,
    ...(result.text ? { fill: { id: field.id, text: result.text } } : {}),
  };
}
