import { isUserFontId } from "../records/chart-records";

/** The font id of a web-font family: "google:" and the family id without hyphens (archivo-black gives google:archivoblack). */
export const webFontId = (familyId: string): string => `google:${familyId.replace(/-/g, "")}`;

/** Whether an id names an outline font; any other id names a stitch alphabet. */
export function isOutlineFontId(id: string): boolean {
  if (id.startsWith("google:")) return id.length > "google:".length;
  if (id.startsWith("system:")) return id.length > "system:".length;
  return isUserFontId(id);
}

/** The user font id of a font file: "user:" and the first 16 bytes of its SHA-256 digest in lower-case hexadecimal. */
export async function userFontIdOf(bytes: Uint8Array): Promise<string> {
  const digest = new Uint8Array(await crypto.subtle.digest("SHA-256", bytes as Uint8Array<ArrayBuffer>));
  return `user:${[...digest.subarray(0, 16)].map((b) => b.toString(16).padStart(2, "0")).join("")}`;
}

/** Whether a file name has a font file's extension (ttf, otf, woff, woff2). */
export const isFontFileName = (name: string): boolean => {
  const dot = name.lastIndexOf(".");
  return dot >= 0 && ["ttf", "otf", "woff", "woff2"].includes(name.slice(dot + 1).toLowerCase());
};
