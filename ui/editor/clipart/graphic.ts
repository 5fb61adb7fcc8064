// A graphic of the user's own loaded for the clip-art dialog: checked
// before it is decoded, an SVG rebuilt by the sanitiser in the clip-art
// worker and drawn there (or, when the worker cannot draw it, rasterised
// only as an image), a raster file decoded by the web view and scaled to
// the working side.
import {
  checkGraphicFile,
  checkGraphicHeader,
  checkGraphicSides,
  GRAPHIC_WORKING_SIDE,
  GraphicImportError,
  isGraphicImportError,
  svgFileText,
} from "../../clipart";
import type { RgbaPicture } from "../../photo";
import { decodeFitted } from "../helpers";
import { rasteriseSvg } from "./rasterise";

export interface LoadedGraphic {
  readonly name: string;
  readonly picture: RgbaPicture;
}

const RASTER_TYPES = { png: "image/png", jpeg: "image/jpeg", webp: "image/webp" } as const;

/**
 * The graphic as a picture of at most 512 pixels on its longer side.
 * Throws `GraphicImportError`; anything unexpected is "unreadable".
 */
export async function loadGraphic(
  bytes: Uint8Array,
  name: string,
  prepare: (svg: string, side: number) => Promise<RgbaPicture | string>,
): Promise<LoadedGraphic> {
  try {
    const format = checkGraphicFile(name, bytes.length);
    if (format === "svg") {
      const prepared = await prepare(svgFileText(bytes), GRAPHIC_WORKING_SIDE);
      const picture = typeof prepared === "string" ? await rasteriseSvg(prepared, GRAPHIC_WORKING_SIDE) : prepared;
      return { name, picture };
    }
    checkGraphicHeader(bytes, format);
    return { name, picture: await decodeFitted(bytes, RASTER_TYPES[format], GRAPHIC_WORKING_SIDE, checkGraphicSides) };
  } catch (error) {
    throw isGraphicImportError(error) ? error : new GraphicImportError("unreadable");
  }
}
