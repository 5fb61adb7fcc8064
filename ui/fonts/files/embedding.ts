/** What a font's maker allows when the font travels inside documents. */
export type FontEmbedding = "installable" | "editable" | "print" | "restricted";

/** The embedding word of an OS/2 fsType; no OS/2 table (undefined) is "restricted". Bitmap-only embedding wins over the other bits. */
export function fontEmbedding(fsType: number | undefined): FontEmbedding {
  if (fsType === undefined) return "restricted";
  if (fsType & 0x200) return "restricted";
  if ((fsType & 0xf) === 0) return "installable";
  if (fsType & 0x8) return "editable";
  if (fsType & 0x4) return "print";
  return "restricted";
}

/** Whether a font with this embedding may be carried inside a chart. */
export const mayTravelInChart = (embedding: FontEmbedding): boolean =>
  embedding === "installable" || embedding === "editable";
