import { builtinAlphabet, DEFAULT_ALPHABET_ID } from "../alphabets/builtin";
import { offsetGeometry } from "../raster/geometry";
import { StampTooBig } from "../cells/limits";
import { cutText, textToCells } from "../raster/text";
import { EMPTY_STAMP, type LetteringFont, type ObjectDraft, type RasterContext, type TextSpec } from "../raster/types";
import { borderAround, buildBorder, builtinBorder } from "../library/borders";
import { matchSwatches, motifStamp } from "../library/items";
import type { BorderSpec, MotifSpec, ObjectContext, ObjectSpec } from "../library/specs";

/** A text's settings with every default: Sampler Block, 7 rows, left aligned, no turn, colour 0. */
export function defaultTextSpec(fields: Partial<TextSpec> = {}): TextSpec {
  return {
    kind: "text",
    alphabetId: DEFAULT_ALPHABET_ID,
    text: "",
    align: "left",
    letterSpacing: 0,
    lineSpacing: 0,
    scale: 1,
    sizeRows: 7,
    bold: false,
    italic: false,
    edges: "auto",
    quarterTurns: 0,
    angle: 0,
    key: 0,
    accentKey: null,
    outlineKey: null,
    boxKey: null,
    boxPadding: 1,
    layerId: null,
    ...fields,
  };
}

/** The font a text is drawn with: the context's outline font, else its alphabet, else the built-in alphabet of the id. */
export function textFont(spec: TextSpec, ctx: RasterContext): LetteringFont | undefined {
  if (ctx.outline) return { outline: ctx.outline };
  const alphabet = ctx.alphabet ?? builtinAlphabet(spec.alphabetId);
  return alphabet ? { alphabet } : undefined;
}

/** The size to draw at: `sizeRows` when above 0, else the alphabet's height × max(1, scale), else 7. */
export function textSize(spec: Pick<TextSpec, "sizeRows" | "scale">, font: LetteringFont): number {
  if (spec.sizeRows > 0) return spec.sizeRows;
  return "alphabet" in font ? font.alphabet.height * Math.max(1, Math.round(spec.scale) || 1) : 7;
}

function rasterizeText(spec: TextSpec, ctx: RasterContext): ObjectDraft {
  const { anchor } = ctx;
  const empty = { spec, col: anchor.col, row: anchor.row, anchor, stamp: EMPTY_STAMP, missing: [] };
  const font = textFont(spec, ctx);
  if (!font) return { ...empty, warning: { key: "objects.text.noAlphabet" } };
  if (spec.text.trim() === "") return empty;
  if (!spec.key) return { ...empty, warning: { key: "objects.needColor" } };
  const settings = { ...spec, text: cutText(spec.text), sizeRows: textSize(spec, font) };
  const g = offsetGeometry(ctx.cellAspect, ctx.offset, anchor);
  let raster;
  try {
    raster = textToCells(font, settings, g, ctx.effects, ctx.keep);
  } catch (error) {
    if (!(error instanceof StampTooBig)) throw error;
    return { ...empty, warning: { key: "objects.text.tooBig", vars: { cols: error.cols, rows: error.rows } } };
  }
  const { stamp } = raster;
  const col = anchor.col + raster.dx;
  const row = anchor.row + raster.dy;
  const draft = {
    spec,
    col,
    row,
    anchor,
    stamp,
    missing: raster.missing,
    exact: raster.exact,
    threshold: raster.threshold,
    lettersAt: { col: anchor.col + raster.lettersDx, row: anchor.row + raster.lettersDy },
  };
  if (stamp.cols > ctx.cols || stamp.rows > ctx.rows)
    return { ...draft, warning: { key: "objects.text.tooBig", vars: { cols: stamp.cols, rows: stamp.rows } } };
  if (stamp.cols > 0 && (col < 0 || row < 0 || col + stamp.cols > ctx.cols || row + stamp.rows > ctx.rows))
    return { ...draft, warning: { key: "objects.text.partOff" } };
  return draft;
}

function rasterizeBorder(spec: BorderSpec, ctx: ObjectContext): ObjectDraft<BorderSpec> {
  const empty = { spec, col: 0, row: 0, stamp: EMPTY_STAMP, missing: [] };
  const pattern = ctx.border?.id === spec.borderId ? ctx.border : builtinBorder(spec.borderId);
  if (!pattern) return { ...empty, warning: { key: "objects.border.none" } };
  if (!spec.key) return { ...empty, warning: { key: "objects.needColor" } };
  const options = { key: spec.key, accentKey: spec.accentKey, margin: spec.margin, fit: spec.fit };
  let placed;
  if (spec.target === "selection" && ctx.selection) {
    placed = borderAround(pattern, ctx.selection, options);
  } else {
    const m = Math.max(0, Math.round(spec.margin) || 0);
    const w = pattern.width;
    if (ctx.cols - 2 * m < 2 * w || ctx.rows - 2 * m < 2 * w)
      return { ...empty, warning: { key: "objects.border.tooSmall", vars: { needed: 2 * w + 2 * m } } };
    placed = { build: buildBorder(pattern, ctx.cols - 2 * m, ctx.rows - 2 * m, options), col: m, row: m };
  }
  const draft = { spec, col: placed.col, row: placed.row, stamp: placed.build.stamp, missing: [] };
  return placed.build.cornersOnly ? { ...draft, warning: { key: "objects.border.cornersOnly" } } : draft;
}

function rasterizeMotif(spec: MotifSpec, ctx: ObjectContext): ObjectDraft<MotifSpec> {
  const { anchor } = ctx;
  const empty = { spec, col: anchor.col, row: anchor.row, anchor, stamp: EMPTY_STAMP, missing: [] };
  const motif = ctx.motif;
  if (!motif || motif.id !== spec.itemId) return { ...empty, warning: { key: "objects.motif.missing" } };
  const palette = (ctx.palette ?? []).flatMap((e) => (e.rgb ? [{ key: e.key, rgb: e.rgb }] : []));
  const { keys, missing } = matchSwatches(motif, palette);
  if (missing.length > 0)
    return { ...empty, warning: { key: "objects.motif.needColors", vars: { count: missing.length } } };
  const col = Math.min(Math.max(0, anchor.col), Math.max(0, ctx.cols - motif.cols));
  const row = Math.min(Math.max(0, anchor.row), Math.max(0, ctx.rows - motif.rows));
  return { ...empty, col, row, stamp: motifStamp(motif, keys) };
}

/** Turns an object's description into a draft stamp at the context's anchor. Pure: it reads only its arguments; warnings are returned, never thrown. */
export function rasterizeObject<S extends ObjectSpec>(spec: S, ctx: ObjectContext): ObjectDraft<S>;
export function rasterizeObject(spec: ObjectSpec, ctx: ObjectContext): ObjectDraft<ObjectSpec> {
  switch (spec.kind) {
    case "text":
      return rasterizeText(spec, ctx);
    case "border":
      return rasterizeBorder(spec, ctx);
    case "motif":
      return rasterizeMotif(spec, ctx);
  }
}
