// Clip art into the chart: the drawing rasterised, converted by the
// program-long converter for this chart's craft, cells and palette, and
// floated as a piece named after the drawing.
import {
  ClipArtConverter,
  clipArtPath,
  clipArtSvg,
  packArtToBlock,
  silhouetteSvg,
  type PackArtInput,
  type ClipArtItem,
  type ClipArtStyle,
} from "../../clipart";
import type { CellBlock } from "../../document";
import { artDefaults, type ArtPaletteEntry, type ArtResult, type ArtTarget } from "../../photo";
import type { CellPoint } from "../../render";
import type { EditorCore } from "../core/core";
import { blockedEdit } from "../gateway/editability";
import { centredPlace, floatPiece } from "../selection/clipboard";
import { clipArtBlock } from "./block";
import { rasteriseSvg } from "./rasterise";

export const CLIPART_SIZES = [
  { id: "small", cols: 16 },
  { id: "medium", cols: 24 },
  { id: "large", cols: 36 },
] as const;
export type ClipArtSize = (typeof CLIPART_SIZES)[number]["id"];

/** The converter and its cache live as long as the program runs. */
let converter: ClipArtConverter | undefined;
const clipArtConverter = (): ClipArtConverter => (converter ??= new ClipArtConverter());

/** The drawing as the style shows it, or undefined when it is not in the table. */
export function styledSvg(item: ClipArtItem, style: ClipArtStyle): string | undefined {
  const path = clipArtPath(item);
  const svg = path === undefined ? undefined : clipArtSvg(path);
  return svg === undefined ? undefined : style === "silhouette" ? silhouetteSvg(svg) : svg;
}

/** The chart as a conversion target: its craft, cell aspect and palette (with the yarn shades of yarn entries). */
export function chartTarget(core: EditorCore): ArtTarget {
  const { craft, gauge, palette } = core.pattern;
  return {
    craft,
    cellAspect: artDefaults(craft, gauge).cellAspect,
    palette: palette.map((e): ArtPaletteEntry => {
      const line = e.yarn?.lineId;
      return line && e.yarn?.colorCode
        ? { key: e.key, rgb: e.rgb, catalog: { catalogId: line, code: e.yarn.colorCode } }
        : { key: e.key, rgb: e.rgb };
    }),
  };
}

/** The drawing at `cols` cells wide for this chart, from the cache when it was converted so before. */
export async function convertClipArt(
  core: EditorCore,
  item: ClipArtItem,
  style: ClipArtStyle,
  cols: number,
  rasterSide: number,
): Promise<ArtResult> {
  const svg = styledSvg(item, style);
  if (svg === undefined) throw new Error(`no drawing for ${item.id}`);
  const target = chartTarget(core);
  const options = { width: cols, maxColors: artDefaults(target.craft, core.pattern.gauge).maxColors };
  return clipArtConverter().convert(await rasteriseSvg(svg, rasterSide), target, options, {
    item: `${item.id}@${rasterSide}`,
    style,
  });
}

/** Converts the drawing and floats it as a piece named after it; false when the chart refused it. */
export async function insertClipArt(
  core: EditorCore,
  item: ClipArtItem,
  style: ClipArtStyle,
  cols: number,
): Promise<boolean> {
  return floatArt(core, await convertClipArt(core, item, style, cols, 512), () => item.name);
}

/**
 * Converted art floated as a piece on a new layer of that name, centred on
 * `centre` (else in the view), its undo step labelled by `labelKey`; false
 * when the chart refused it.
 */
export function floatArt(
  core: EditorCore,
  result: ArtResult,
  name: () => string,
  { labelKey = "history.piece.inserted", centre }: { readonly labelKey?: string; readonly centre?: CellPoint } = {},
): boolean {
  if (blockedEdit(core)) return false;
  return floatBlock(
    core,
    clipArtBlock(result, core.pattern.palette, core.pattern.craft, core.t),
    name,
    labelKey,
    centre,
  );
}

/** A graphics pack's art, placed stitch for stitch, floated as a piece named after its graphic; false when refused. */
export function insertPackArt(core: EditorCore, name: string, art: PackArtInput, cols: number, rows: number): boolean {
  if (blockedEdit(core)) return false;
  return floatBlock(core, packArtToBlock(art, cols, rows, core.pattern.palette).block, () => name);
}

/** Floats a block as a named piece, centred on `centre` or else in view. */
function floatBlock(
  core: EditorCore,
  block: CellBlock,
  name: () => string,
  labelKey = "history.piece.inserted",
  centre?: CellPoint,
): boolean {
  core.commitFloat();
  const at = centre
    ? { col: centre.col - Math.floor(block.cols / 2), row: centre.row - Math.floor(block.rows / 2) }
    : centredPlace(core, block);
  return floatPiece(core, block, at, name, labelKey);
}
