import type { LaidOutPage } from "../document";
import type { Box } from "../../core/target";
import type { PrintInfo } from "../../info/info";
import { specGridHeight, type SpecDef } from "../specifications-grid";
import type { PrintFontSet } from "../../fonts/print-fonts";
import type { PrintWording } from "../../wording/wording";
import { chunkLines, TEXT_PAGE_LAYOUT, wrapTexts } from "../text-pages";

export const TERMS_LAYOUT = { leadSize: 10.5, leadGap: 12, approximateHeight: 22 } as const;

/** A copyright and terms page. */
export interface TermsPage extends LaidOutPage {
  readonly kind: "terms";
  /** The copyright line on the first page, else empty. */
  readonly lead: string;
  readonly lines: readonly string[];
  /** The pattern's identifying facts, last page only. */
  readonly defs: readonly SpecDef[];
  /** The approximate-colours note, last page only. */
  readonly approximate: string;
  readonly continued: boolean;
}

/** What the seller's brand kit says about a pattern: its terms of use (one text) and the pattern's identifying facts. */
export interface BrandTermsSource {
  readonly terms: string;
  readonly patternNumber: string;
  readonly version: string;
  readonly shop: string;
}

export type BrandTermsInfo = Partial<Pick<PrintInfo, "terms" | "patternNumber" | "version" | "shop">>;

/**
 * The brand kit's fields as document info: the terms as paragraphs (one a
 * line, trimmed, blank lines dropped) and the pattern number, version and
 * shop, each only when it holds text. No brand kit gives nothing.
 */
export function brandTermsInfo(kit: BrandTermsSource | null | undefined): BrandTermsInfo {
  if (!kit) return {};
  const out: { -readonly [K in keyof BrandTermsInfo]: BrandTermsInfo[K] } = {};
  const terms = kit.terms
    .split(/\r\n|\r|\n/)
    .map((t) => t.trim())
    .filter((t) => t !== "");
  if (terms.length > 0) out.terms = terms;
  for (const key of ["patternNumber", "version", "shop"] as const) {
    const value = kit[key].trim();
    if (value !== "") out[key] = value;
  }
  return out;
}

export interface TermsContext {
  readonly info: PrintInfo;
  readonly wording: PrintWording;
  readonly fonts: PrintFontSet;
  readonly content: Box;
}

/**
 * The copyright and terms pages: the copyright leads the first page, the
 * identifying facts and the approximate-colours note close the last. A
 * document with neither copyright nor terms has none.
 */
export function layoutTermsPages(context: TermsContext): TermsPage[] {
  const { info, wording, fonts, content } = context;
  const copyright = info.copyright.trim();
  const terms = info.terms.map((t) => t.trim()).filter((t) => t !== "");
  if (copyright === "" && terms.length === 0) return [];
  const defs: SpecDef[] = [
    { label: wording.termsPattern, value: info.title },
    { label: wording.termsDesigner, value: info.designer },
    { label: wording.termsPatternNumber, value: info.patternNumber },
    { label: wording.termsVersion, value: info.version },
    { label: wording.termsShop, value: info.shop },
  ].filter((d) => d.value.trim() !== "");
  const lines = wrapTexts(
    [terms.join("\n\n")].filter((t) => t !== ""),
    fonts,
    content.w,
  );
  const leadHeight = copyright === "" ? 0 : TERMS_LAYOUT.leadSize + TERMS_LAYOUT.leadGap;
  const room = content.h - TEXT_PAGE_LAYOUT.headingHeight - leadHeight;
  const perPage = Math.max(1, Math.floor(room / TEXT_PAGE_LAYOUT.leading));
  const lastAllowed = Math.max(
    0,
    Math.floor((room - specGridHeight(defs) - TERMS_LAYOUT.approximateHeight) / TEXT_PAGE_LAYOUT.leading),
  );
  const chunks = lines.length === 0 ? [[]] : chunkLines(lines, perPage);
  const last = chunks[chunks.length - 1];
  if (last.length > lastAllowed) chunks.push(last.splice(lastAllowed));
  return chunks.map((chunk, i) => ({
    kind: "terms",
    lead: i === 0 ? copyright : "",
    lines: chunk,
    defs: i === chunks.length - 1 ? defs : [],
    approximate: i === chunks.length - 1 ? wording.approximateColorsNote : "",
    continued: i > 0,
  }));
}
