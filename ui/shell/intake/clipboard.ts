// Reading a picture from the clipboard for the paste command. An SVG
// drawing (as a picture item or as text) is rebuilt by the clip-art
// sanitiser first and only the rebuilt drawing is drawn, into a PNG.
import { GraphicImportError, isGraphicImportError, sanitiseSvg, type GraphicImportErrorKind } from "../../clipart";
import { extensionForPictureType } from "../../photo/intake";

export type ClipboardPicture =
  | { readonly kind: "empty" }
  | { readonly kind: "blocked" }
  | { readonly kind: "picture"; readonly file: File }
  /** An SVG drawing the sanitiser refused, or that would not draw. */
  | { readonly kind: "refused"; readonly reason: GraphicImportErrorKind };

/** Draws sanitised SVG text into a PNG. */
export type SvgDrawer = (svg: string) => Promise<Blob>;

const PREFERRED_TYPES = ["image/png", "image/jpeg", "image/bmp", "image/webp", "image/gif"];
const SVG_TYPE = "image/svg+xml";
/** The longer side a pasted drawing is drawn at: a drawing has no pixels of its own. */
export const SVG_PASTE_SIDE = 1024;

/** The type to take from an item: the first preferred one it offers, else any other picture type but SVG. */
export function preferredPictureType(types: readonly string[]): string | undefined {
  return PREFERRED_TYPES.find((t) => types.includes(t)) ?? types.find((t) => t.startsWith("image/") && t !== SVG_TYPE);
}

/** Whether text is an SVG document: its first element is `svg`, after an XML declaration, comments or a document type. */
export function isSvgText(text: string): boolean {
  return /^\s*(<\?xml[^>]*\?>\s*)?(<!--[\s\S]*?-->\s*|<!DOCTYPE[^>[]*(\[[\s\S]*?\])?\s*>\s*)*<svg[\s>/]/i.test(text);
}

/** The sanitised drawing drawn as an image at `SVG_PASTE_SIDE` on its longer side and saved as a PNG. */
export const drawSvgAsPng: SvgDrawer = async (svg) => {
  const image = new Image();
  const url = URL.createObjectURL(new Blob([svg], { type: SVG_TYPE }));
  try {
    await new Promise<void>((resolve, reject) => {
      image.onload = () => resolve();
      image.onerror = () => reject(new GraphicImportError("unreadable"));
      image.src = url;
    });
  } finally {
    URL.revokeObjectURL(url);
  }
  const natural = Math.max(image.naturalWidth, image.naturalHeight) || SVG_PASTE_SIDE;
  const canvas = document.createElement("canvas");
  canvas.width = Math.max(1, Math.round(((image.naturalWidth || natural) * SVG_PASTE_SIDE) / natural));
  canvas.height = Math.max(1, Math.round(((image.naturalHeight || natural) * SVG_PASTE_SIDE) / natural));
  canvas.getContext("2d")?.drawImage(image, 0, 0, canvas.width, canvas.height);
  const png = await new Promise<Blob | null>((resolve) => canvas.toBlob(resolve, "image/png"));
  if (!png) throw new GraphicImportError("unreadable");
  return png;
};

/** An SVG text as a pasted PNG picture, or the sanitiser's refusal. */
export async function svgPicture(text: string, baseName: string, draw: SvgDrawer): Promise<ClipboardPicture> {
  try {
    const png = await draw(sanitiseSvg(text));
    return { kind: "picture", file: new File([png], `${baseName}.png`, { type: "image/png" }) };
  } catch (error) {
    return { kind: "refused", reason: isGraphicImportError(error) ? error.kind : "unreadable" };
  }
}

/** The SVG text an item carries, as a drawing's type or as text that is an SVG document. */
async function itemSvg(item: ClipboardItem): Promise<string | undefined> {
  for (const type of [SVG_TYPE, "text/plain"]) {
    if (!item.types.includes(type)) continue;
    try {
      const text = new TextDecoder().decode(await (await item.getType(type)).arrayBuffer());
      if (type === SVG_TYPE || isSvgText(text)) return text;
    } catch {
      // An item that fails to deliver is passed over.
    }
  }
  return undefined;
}

const refused = (error: unknown): boolean => {
  const name = (error as { name?: unknown } | null)?.name;
  return name === "NotAllowedError" || name === "SecurityError";
};

/**
 * The first picture on the clipboard, named "{baseName}.{extension}"; else
 * the first SVG drawing, sanitised and drawn into a PNG by `drawSvg`;
 * "blocked" when the web view refuses to let it be read.
 */
export async function readClipboardPicture(
  { baseName, drawSvg = drawSvgAsPng }: { readonly baseName: string; readonly drawSvg?: SvgDrawer },
  clipboard: Clipboard | undefined = globalThis.navigator?.clipboard,
): Promise<ClipboardPicture> {
  if (!clipboard || typeof clipboard.read !== "function") return { kind: "empty" };
  let items: ClipboardItems;
  try {
    items = await clipboard.read();
  } catch (error) {
    return refused(error) ? { kind: "blocked" } : { kind: "empty" };
  }
  for (const item of items) {
    const type = preferredPictureType(item.types);
    if (!type) continue;
    try {
      const blob = await item.getType(type);
      const fileType = blob.type || type;
      return {
        kind: "picture",
        file: new File([blob], `${baseName}.${extensionForPictureType(fileType)}`, { type: fileType }),
      };
    } catch {
      // An item that fails to deliver is passed over.
    }
  }
  for (const item of items) {
    const svg = await itemSvg(item);
    if (svg !== undefined) return svgPicture(svg, baseName, drawSvg);
  }
  return { kind: "empty" };
}
