// Which embroidery format a file holds: its own signature first, then its name.
import { latin1, u32le } from "./bytes";
import type { EmbroideryFormat } from "./types";

/** The names the photo screen sends down the embroidery path, in menu order. */
export const embroideryFileExtensions = ["dst", "pes", "jef", "vp3", "hus", "exp", "vip", "pec"] as const;

const BY_EXTENSION: Readonly<Record<string, EmbroideryFormat>> = {
  dst: "DST",
  pes: "PES",
  pec: "PES",
  jef: "JEF",
  vp3: "VP3",
  hus: "HUS",
  exp: "EXP",
  vip: "VIP",
};

const HUS_SIGNATURE = 0x00c8fc5d;
const VIP_SIGNATURE = 0x0190fc5d;

function extensionOf(name: string): string | undefined {
  const dot = name.lastIndexOf(".");
  return dot < 0 ? undefined : name.slice(dot + 1).toLowerCase();
}

export function isEmbroideryFileName(name: string): boolean {
  const ext = extensionOf(name);
  return ext !== undefined && Object.hasOwn(BY_EXTENSION, ext);
}

export interface DetectedFormat {
  readonly format: EmbroideryFormat;
  readonly by: "magic" | "extension";
}

/**
 * A signature beats a disagreeing name. DST, EXP and JEF have no signature
 * and are known by their name alone.
 */
export function detectEmbroideryFormat(bytes: Uint8Array, fileName: string): DetectedFormat | undefined {
  if (bytes.length >= 8) {
    const head = latin1(bytes, 0, 8);
    if (head.startsWith("#PES") || head.startsWith("#PEC")) return { format: "PES", by: "magic" };
    if (head.startsWith("%vsm%\0")) return { format: "VP3", by: "magic" };
  }
  if (bytes.length >= 4) {
    const word = u32le(bytes, 0);
    if (word === HUS_SIGNATURE) return { format: "HUS", by: "magic" };
    if (word === VIP_SIGNATURE) return { format: "VIP", by: "magic" };
  }
  const ext = extensionOf(fileName);
  if (ext === undefined || !Object.hasOwn(BY_EXTENSION, ext)) return undefined;
  return { format: BY_EXTENSION[ext], by: "extension" };
}
