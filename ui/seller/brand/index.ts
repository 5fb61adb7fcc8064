export type { BrandKit, BrandLogoMeta } from "./kit";
export {
  BRAND_LOGO_FILE,
  BRAND_LOGO_MAX_BYTES,
  BRAND_LOGO_MAX_PIXELS,
  BrandLogoError,
  brandLogoSides,
  brandLogoType,
  decodeBrandLogo,
  forgetBrandLogo,
  loadBrandLogo,
  megabytes,
  rememberBrandLogo,
  setBrandLogoSource,
  svgHasOwnSize,
  webLogoDrawer,
  type BrandLogoFailureKind,
  type BrandLogoSource,
  type LogoDrawer,
} from "./logo";
export { brandWatermark, printBrandOf } from "./watermark";
