import type { Units } from "../../document";
import type { StitchTermsChoice } from "./types";

const IMPERIAL_REGIONS: ReadonlySet<string> = new Set(["US", "LR", "MM"]);
const UK_TERMS_REGIONS: ReadonlySet<string> = new Set(["GB", "IE", "AU", "NZ", "ZA"]);

/** The region of a language tag after adding its likely subtags ("my" is MM); none when it cannot be parsed. */
function regionOf(locale: string): string | undefined {
  try {
    return new Intl.Locale(locale).maximize().region;
  } catch {
    return undefined;
  }
}

/** Measurement units and stitch terms that suit the user's locale. */
export function localeDefaults(locale: string): { readonly units: Units; readonly terms: StitchTermsChoice } {
  const region = regionOf(locale);
  return {
    units: region === undefined || IMPERIAL_REGIONS.has(region) ? "imperial" : "metric",
    terms: region !== undefined && UK_TERMS_REGIONS.has(region) ? "UK" : "US",
  };
}
