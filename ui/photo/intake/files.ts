/** Which files are pictures and designs, by name and type, and the names pasted pictures get. */
import { embroideryFileExtensions, isEmbroideryFileName } from "../../document";

export { embroideryFileExtensions, isEmbroideryFileName };

export const pictureFileExtensions = [
  "png",
  "jpg",
  "jpeg",
  "gif",
  "bmp",
  "webp",
  "tif",
  "tiff",
  "heic",
  "heif",
] as const;
export const importableFileExtensions = [...pictureFileExtensions, ...embroideryFileExtensions] as const;

/** What a dropped or pasted file offers: the web's `File` fits. */
export interface NamedFile {
  readonly name: string;
  readonly type: string;
}

/** The text after the last dot, lower-cased; empty without a dot. */
export function extensionOf(name: string): string {
  const dot = name.lastIndexOf(".");
  return dot < 0 ? "" : name.slice(dot + 1).toLowerCase();
}

const MIME_BY_EXTENSION: Readonly<Record<string, string>> = {
  png: "image/png",
  jpg: "image/jpeg",
  jpeg: "image/jpeg",
  gif: "image/gif",
  bmp: "image/bmp",
  webp: "image/webp",
  tif: "image/tiff",
  tiff: "image/tiff",
  heic: "image/heic",
  heif: "image/heif",
};

/** The picture type a file name stands for; empty for other names. */
export function mimeTypeForName(name: string): string {
  return MIME_BY_EXTENSION[extensionOf(name)] ?? "";
}

const hasExtension = (name: string, list: readonly string[]): boolean => list.includes(extensionOf(name));

export const isPictureFile = (file: NamedFile): boolean =>
  file.type.startsWith("image/") || hasExtension(file.name, pictureFileExtensions);
export const isImportableFile = (file: NamedFile): boolean => isPictureFile(file) || isEmbroideryFileName(file.name);

/** The first file of a drop or paste that can be taken in. */
export function firstImportableFile<F extends NamedFile>(files: Iterable<F>): F | undefined {
  for (const file of files) if (isImportableFile(file)) return file;
  return undefined;
}

const EXTENSION_BY_SUBTYPE: Readonly<Record<string, string>> = {
  jpeg: "jpg",
  pjpeg: "jpg",
  "x-ms-bmp": "bmp",
  "x-bmp": "bmp",
  bmp: "bmp",
  "x-png": "png",
};

/** The file extension for a picture type ("image/jpeg" gives "jpg"); "png" when nothing is left. */
export function extensionForPictureType(type: string): string {
  const subtype = type
    .toLowerCase()
    .replace(/^image\//, "")
    .split(/[+;]/)[0];
  return EXTENSION_BY_SUBTYPE[subtype] ?? (subtype || "png");
}

/** Names that say nothing: what screenshots and copied pictures arrive as. */
export const isGenericPictureName = (name: string): boolean =>
  name === "" || /^image\.(png|jpe?g|bmp|gif|webp|tiff?)$/i.test(name);

/** The name a pasted picture keeps: its own, or the base name with the extension of its type. */
export function pastedPictureName(name: string, type: string, baseName: string): string {
  return isGenericPictureName(name) ? `${baseName}.${extensionForPictureType(type || "image/png")}` : name;
}
