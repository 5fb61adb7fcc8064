// The brand as picture exports and print pages take it.
import type { PictureWatermark, PrintBrand } from "../../print";
import type { BrandKit } from "./kit";
import { loadBrandLogo } from "./logo";
import type { RgbaPicture } from "../../base/services/types";

/**
 * The watermark for a saved picture, or null when it is off or the brand has
 * nothing to show: no name and no logo that still decodes. Which of the two
 * is drawn is the watermark layout's choice, from `use` and what exists.
 */
export async function brandWatermark(kit: BrandKit): Promise<PictureWatermark | null> {
  const { on, use, position, opacity, size } = kit.watermark;
  if (!on) return null;
  const businessName = kit.businessName.trim();
  if (businessName === "" && !kit.logo) return null;
  const logo = await loadBrandLogo(kit.logo);
  if (businessName === "" && !logo) return null;
  return { businessName, logo, use, position, opacity, size };
}

/**
 * The brand header of printed pages: none when its placement is off or it
 * has neither a name nor a usable logo; on every page for "everyPage", on
 * the cover alone for "cover".
 */
export function printBrandOf(kit: BrandKit, logo: RgbaPicture | null): PrintBrand | null {
  const { placement } = kit.print;
  if (placement === "off") return null;
  const businessName = kit.businessName.trim();
  const usable = logo !== null && logo.width > 0 && logo.height > 0;
  if (businessName === "" && !usable) return null;
  return { businessName, logo: usable ? logo : null, scope: placement === "everyPage" ? "every" : "none" };
}
