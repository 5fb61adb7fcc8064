// The seller's brand kit as the settings hold it under `brand`: what goes on
// printed pages, on the terms page and on saved pictures.
import type { WatermarkPosition, WatermarkUse } from "../../render";

/** The stored logo's file name, type and size; its bytes are `brand-logo.bin`. */
export interface BrandLogoMeta {
  readonly name: string;
  readonly type: string;
  readonly bytes: number;
}

export interface BrandKit {
  readonly businessName: string;
  readonly logo: BrandLogoMeta | null;
  readonly terms: string;
  readonly patternNumber: string;
  readonly version: string;
  readonly shop: string;
  readonly print: { readonly placement: "off" | "cover" | "everyPage" };
  readonly watermark: {
    readonly on: boolean;
    readonly use: WatermarkUse;
    readonly position: WatermarkPosition;
    /** Integer percent, 5 to 100. */
    readonly opacity: number;
    /** Integer percent of the picture width, 5 to 60. */
    readonly size: number;
  };
}
