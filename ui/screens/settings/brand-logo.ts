// Choosing the brand logo: the picked file is checked and decoded, and only
// a logo that decodes is kept as `brand-logo.bin` in the configuration scope;
// the settings hold its name, type and size.
import type { FilesGroup, StorageGroup } from "../../base/services/types";
import {
  BRAND_LOGO_FILE,
  BRAND_LOGO_MAX_BYTES,
  BrandLogoError,
  brandLogoType,
  decodeBrandLogo,
  forgetBrandLogo,
  rememberBrandLogo,
  type BrandLogoMeta,
  type LogoDrawer,
} from "../../seller";

export interface BrandLogoLoader {
  /** Null when the user cancels; rejects with `BrandLogoError` for a picture that cannot be used. */
  choose(): Promise<BrandLogoMeta | null>;
  remove(): Promise<void>;
  read(): Promise<Uint8Array | null>;
}

export function createBrandLogoLoader(
  files: Pick<FilesGroup, "pickImage" | "read" | "stat">,
  storage: Pick<StorageGroup, "readBytes" | "writeBytes" | "remove">,
  title: string,
  filterName: string,
  allFilesName: string,
  draw?: LogoDrawer,
): BrandLogoLoader {
  return {
    async choose() {
      const picked = await files.pickImage({
        title,
        filterName,
        extensions: ["png", "svg"],
        allFilesName,
        maxBytes: BRAND_LOGO_MAX_BYTES,
      });
      if (!picked) return null;
      // The size first: a picture too big to use is not read at all.
      const status = await files.stat(picked.path);
      if (status && status.size > BRAND_LOGO_MAX_BYTES) throw new BrandLogoError("tooBig", status.size);
      const bytes = await files.read(picked.path);
      if (bytes.length > BRAND_LOGO_MAX_BYTES) throw new BrandLogoError("tooBig", bytes.length);
      const type = brandLogoType(picked.name);
      // A picture that does not decode never replaces the logo already kept.
      const picture = await decodeBrandLogo(bytes, type, draw);
      await storage.writeBytes("config", BRAND_LOGO_FILE, bytes);
      const meta = { name: picked.name.slice(0, 200), type, bytes: bytes.length };
      rememberBrandLogo(meta, picture);
      return meta;
    },
    async remove() {
      forgetBrandLogo();
      await storage.remove("config", BRAND_LOGO_FILE);
    },
    read: () => storage.readBytes("config", BRAND_LOGO_FILE),
  };
}
