// The brand logo: picked by the user, checked, and kept as `brand-logo.bin`
// in the configuration scope; the settings hold its name, type and size.
import type { FilesGroup, StorageGroup } from "../../base/services/types";
import type { BrandLogo } from "../../shell/settings";

export const BRAND_LOGO_FILE = "brand-logo.bin";
export const BRAND_LOGO_MAX_BYTES = 2_097_152;
const MB = 1_048_576;

export type BrandLogoFailureKind = "tooBig" | "unreadable";

export class BrandLogoError extends Error {
  constructor(
    readonly kind: BrandLogoFailureKind,
    readonly bytes: number,
  ) {
    super(`brand logo ${kind} (${bytes} bytes)`);
    this.name = "BrandLogoError";
  }
}

/** Bytes as megabytes to one decimal. */
export const megabytes = (bytes: number): number => Math.round((bytes / MB) * 10) / 10;

const startsWith = (bytes: Uint8Array, prefix: readonly number[]) => prefix.every((byte, i) => bytes[i] === byte);

/** The picture type the bytes hold, from their first bytes; null for anything else. */
export function logoMediaType(bytes: Uint8Array): string | null {
  if (startsWith(bytes, [0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a])) return "image/png";
  if (startsWith(bytes, [0xff, 0xd8, 0xff])) return "image/jpeg";
  if (startsWith(bytes, [0x52, 0x49, 0x46, 0x46]) && startsWith(bytes.subarray(8), [0x57, 0x45, 0x42, 0x50]))
    return "image/webp";
  const head = new TextDecoder().decode(bytes.subarray(0, 512)).trimStart().toLowerCase();
  if (head.startsWith("<svg") || (head.startsWith("<?xml") && head.includes("<svg"))) return "image/svg+xml";
  return null;
}

export interface BrandLogoLoader {
  /** Null when the user cancels; rejects with `BrandLogoError` for a picture that cannot be used. */
  choose(): Promise<BrandLogo | null>;
  remove(): Promise<void>;
  read(): Promise<Uint8Array | null>;
}

export function createBrandLogoLoader(
  files: Pick<FilesGroup, "pickImage" | "read" | "stat">,
  storage: Pick<StorageGroup, "readBytes" | "writeBytes" | "remove">,
  title: string,
  filterName: string,
  allFilesName: string,
): BrandLogoLoader {
  return {
    async choose() {
      const picked = await files.pickImage({
        title,
        filterName,
        extensions: ["png", "svg", "jpg", "jpeg", "webp"],
        allFilesName,
        maxBytes: BRAND_LOGO_MAX_BYTES,
      });
      if (!picked) return null;
      // The size first: a picture too big to use is not read at all.
      const status = await files.stat(picked.path);
      if (status && status.size > BRAND_LOGO_MAX_BYTES) throw new BrandLogoError("tooBig", status.size);
      const bytes = await files.read(picked.path);
      if (bytes.length > BRAND_LOGO_MAX_BYTES) throw new BrandLogoError("tooBig", bytes.length);
      const type = logoMediaType(bytes);
      if (!type) throw new BrandLogoError("unreadable", bytes.length);
      await storage.writeBytes("config", BRAND_LOGO_FILE, bytes);
      return { name: picked.name, type, bytes: bytes.length };
    },
    remove: () => storage.remove("config", BRAND_LOGO_FILE),
    read: () => storage.readBytes("config", BRAND_LOGO_FILE),
  };
}
