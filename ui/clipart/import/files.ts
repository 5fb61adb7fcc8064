// The checks a graphic file passes before anything decodes it: its size
// (before it is read), its extension, a raster header naming the same
// format, and an SVG's text as strict UTF-8.
import { extensionOf, hasJpegEnd, sniffPicture, type PictureHeader } from "../../photo/intake";
import { checkGraphicSides, GraphicImportError, GRAPHIC_EXTENSIONS, MAX_GRAPHIC_FILE_BYTES } from "./errors";

export type GraphicFormat = "png" | "jpeg" | "webp" | "svg";

/** The file's format from its name and byte size, checked in that order of size then extension. */
export function checkGraphicFile(name: string, size: number): GraphicFormat {
  if (!Number.isInteger(size) || size < 1) throw new GraphicImportError("unreadable");
  if (size > MAX_GRAPHIC_FILE_BYTES) throw new GraphicImportError("tooBig");
  const extension = extensionOf(name);
  if (!(GRAPHIC_EXTENSIONS as readonly string[]).includes(extension)) throw new GraphicImportError("format");
  return extension === "jpg" ? "jpeg" : (extension as GraphicFormat);
}

/** A raster file's header: the format its extension names, a JPEG complete to its end, sides within the limits. */
export function checkGraphicHeader(bytes: Uint8Array, format: Exclude<GraphicFormat, "svg">): PictureHeader {
  const header = sniffPicture(bytes);
  if (!header || header.format !== format || (format === "jpeg" && !hasJpegEnd(bytes)))
    throw new GraphicImportError("unreadable");
  checkGraphicSides(header.width, header.height);
  return header;
}

/** An SVG file's text; bytes that are not UTF-8 are "unreadable". */
export function svgFileText(bytes: Uint8Array): string {
  try {
    return new TextDecoder("utf-8", { fatal: true }).decode(bytes);
  } catch {
    throw new GraphicImportError("unreadable");
  }
}
