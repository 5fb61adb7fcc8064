import type { RgbaPicture } from "../../base/services/types";
import type { PrintFontSet } from "../fonts/print-fonts";
import { fitText } from "../text/print-text";

/** The brand that print pages draw: "every" puts its band on every page, "none" shows it on the cover only. */
export interface PrintBrand {
  readonly businessName: string;
  readonly logo: RgbaPicture | null;
  readonly scope: "every" | "none";
}

/** The brand header band, in points. */
export const BRAND_HEADER_LAYOUT = {
  height: 26,
  logoHeight: 16,
  logoMaxWidth: 108,
  gap: 7,
  textSize: 8.5,
  textFont: "sans",
} as const;

export interface BrandHeaderPlaces {
  readonly logo: { readonly x: number; readonly y: number; readonly w: number; readonly h: number } | null;
  readonly text: { readonly text: string; readonly x: number; readonly y: number; readonly size: number } | null;
}

function hasLogo(logo: RgbaPicture | null): logo is RgbaPicture {
  return logo !== null && logo.width > 0 && logo.height > 0;
}

/** A brand has content when its logo holds pixels or its business name has text. */
export function brandHasContent(brand: PrintBrand | null): brand is PrintBrand {
  if (brand === null) return false;
  const { logo } = brand;
  return (hasLogo(logo) && logo.data.length >= logo.width * logo.height * 4) || brand.businessName.trim() !== "";
}

export function brandHeaderHeight(brand: PrintBrand | null): number {
  return brandHasContent(brand) && brand.scope !== "none" ? BRAND_HEADER_LAYOUT.height : 0;
}

export function brandHeaderOnPage(brand: PrintBrand | null, pageIndex: number): boolean {
  return brandHasContent(brand) && brand.scope !== "none" && (brand.scope === "every" || pageIndex === 0);
}

/**
 * Where the logo and the business name sit in the band whose top-left corner
 * is (x, y): the logo 16 high and at most 108 wide (at most half the band
 * beside a name), the name after it, cut with "…" to the room left.
 */
export function layoutBrandHeader(
  brand: PrintBrand,
  fonts: PrintFontSet,
  x: number,
  y: number,
  width: number,
): BrandHeaderPlaces {
  const L = BRAND_HEADER_LAYOUT;
  const name = brand.businessName.trim();
  let logo: BrandHeaderPlaces["logo"] = null;
  if (hasLogo(brand.logo)) {
    let h = L.logoHeight;
    let w = (L.logoHeight * brand.logo.width) / brand.logo.height;
    if (w > L.logoMaxWidth) {
      h *= L.logoMaxWidth / w;
      w = L.logoMaxWidth;
    }
    if (name !== "" && w > width / 2) {
      h *= width / 2 / w;
      w = width / 2;
    }
    logo = { x, y: y + (L.height - h) / 2, w, h };
  }
  const offset = logo ? logo.w + L.gap : 0;
  const room = width - offset;
  let text: BrandHeaderPlaces["text"] = null;
  if (name !== "" && room > L.textSize) {
    const fitted = fitText(fonts, L.textFont, L.textSize, name, room);
    if (fitted !== "") text = { text: fitted, x: x + offset, y: y + 13 + L.textSize * 0.35, size: L.textSize };
  }
  return { logo, text };
}
