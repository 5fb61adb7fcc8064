import { isRecord, oneOf, flag, percent, recordOf, text } from "./read";
import { WATERMARK_POSITIONS, WATERMARK_USES } from "../../render";
import type { BrandKit, BrandLogoMeta } from "./types";

/** The longest brand terms text; the settings dialog counts from 90 % of it. */
export const BRAND_TERMS_LIMIT = 4000;
export const BRAND_TERMS_COUNTER_FROM = 3600;
const SHORT_FIELD = 80;
const LOGO_NAME = 200;

const PLACEMENTS = ["off", "cover", "everyPage"] as const;

function readLogo(value: unknown): BrandLogoMeta | null {
  if (!isRecord(value)) return null;
  const { name, type, bytes } = value;
  if (typeof name !== "string" || typeof type !== "string") return null;
  if (typeof bytes !== "number" || !Number.isFinite(bytes) || bytes <= 0) return null;
  return { name: name.slice(0, LOGO_NAME), type, bytes: Math.floor(bytes) };
}

/** The placement, or the older form with `footer` and `scope` converted. */
function readPlacement(value: unknown): BrandKit["print"]["placement"] {
  const print = recordOf(value);
  if ((PLACEMENTS as readonly unknown[]).includes(print.placement))
    return print.placement as BrandKit["print"]["placement"];
  if ("footer" in print || "scope" in print) {
    if (print.footer === false) return "off";
    return print.scope === "first" ? "cover" : "everyPage";
  }
  return "everyPage";
}

export function normalizeBrand(value: unknown): BrandKit {
  const brand = recordOf(value);
  const watermark = recordOf(brand.watermark);
  return {
    businessName: text(brand.businessName, SHORT_FIELD),
    logo: readLogo(brand.logo),
    terms: text(brand.terms, BRAND_TERMS_LIMIT),
    patternNumber: text(brand.patternNumber, SHORT_FIELD),
    version: text(brand.version, SHORT_FIELD),
    shop: text(brand.shop, SHORT_FIELD),
    print: { placement: readPlacement(brand.print) },
    watermark: {
      on: flag(watermark.on, false),
      use: oneOf(watermark.use, WATERMARK_USES, "logo"),
      position: oneOf(watermark.position, WATERMARK_POSITIONS, "bottomRight"),
      opacity: percent(watermark.opacity, 5, 100, 35),
      size: percent(watermark.size, 5, 60, 20),
    },
  };
}
