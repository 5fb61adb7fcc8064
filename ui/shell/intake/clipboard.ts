// Reading a picture from the clipboard for the paste command.
import { extensionForPictureType } from "../../photo/intake";

export type ClipboardPicture =
  | { readonly kind: "empty" }
  | { readonly kind: "blocked" }
  | { readonly kind: "picture"; readonly file: File };

const PREFERRED_TYPES = ["image/png", "image/jpeg", "image/bmp", "image/webp", "image/gif"];

/** The type to take from an item: the first preferred one it offers, else any other picture type. */
export function preferredPictureType(types: readonly string[]): string | undefined {
  return PREFERRED_TYPES.find((t) => types.includes(t)) ?? types.find((t) => t.startsWith("image/"));
}

const refused = (error: unknown): boolean => {
  const name = (error as { name?: unknown } | null)?.name;
  return name === "NotAllowedError" || name === "SecurityError";
};

/** The first picture on the clipboard, named "{baseName}.{extension}"; "blocked" when the web view refuses to let it be read. */
export async function readClipboardPicture(
  { baseName }: { readonly baseName: string },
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
  return { kind: "empty" };
}
