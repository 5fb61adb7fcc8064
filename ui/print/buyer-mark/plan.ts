import type { PrintTarget } from "../core/target";
import type { PrintFontSet } from "../fonts/print-fonts";
import type { PrintWording } from "../wording/wording";
import { copyIdBits, encodeBuyerMarkPayload, printableBuyerText, type BuyerMark } from "./mark";

/** Where a buyer copy's visible "Licensed to" line goes; "hidden" shows none. */
export type BuyerLinePlacement = "top" | "bottom" | "firstPage" | "hidden";

/** What the pages show of a buyer copy's mark: the hidden token and the visible line. */
export interface PrintBuyerMark {
  readonly token: string;
  /** The visible line (the wording's `licensedTo`); null or "" for none. */
  readonly line: string | null;
  readonly placement: BuyerLinePlacement;
  /** The 41 bits (0 or 1) the chart grid's minor lines carry. */
  readonly gridBits?: readonly number[];
  /** The copy's plan; the PDF's metadata packet is written from it. */
  readonly plan?: BuyerMark;
}

/** A buyer copy's mark as a print document carries it: the plan, and whether its visible line had to change the buyer's words. */
export interface PlannedBuyerMark extends PrintBuyerMark {
  readonly plan: BuyerMark;
  readonly gridBits: readonly number[];
  /** Some character of the name or the order was replaced: the sans font cannot draw it. */
  readonly simplified: boolean;
  /** The name was cut to 60 characters. */
  readonly shortened: boolean;
}

/** The band a visible buyer line takes on every page, in points. */
export const BUYER_MARK_BAND = 11;

/**
 * What the pages of a buyer copy print: the token of all three channels,
 * the copy id's grid bits, and the "Licensed to" line (empty when hidden)
 * of the name and order in characters the sans font draws. The token
 * keeps the buyer's exact words. No plan gives null.
 */
export function planBuyerMarkForPrint(
  plan: BuyerMark | null | undefined,
  wording: PrintWording,
  fonts: PrintFontSet,
): PlannedBuyerMark | null {
  if (!plan) return null;
  const hasGlyph = (cp: number) => fonts.sans.hasGlyph(cp);
  const name = printableBuyerText(plan.name, hasGlyph);
  const order = printableBuyerText(plan.order, hasGlyph);
  const orderText = order.text.trim();
  return {
    plan,
    token: encodeBuyerMarkPayload(plan, ["metadata", "text", "grid"]),
    gridBits: copyIdBits(plan.copyId),
    line: plan.placement === "hidden" ? "" : wording.licensedTo(name.text, orderText === "" ? undefined : orderText),
    placement: plan.placement,
    simplified: name.simplified || order.simplified,
    shortened: name.shortened,
  };
}

/**
 * Paints a part of a page that only the buyer mark decides: kept by a target
 * that writes many copies from one painting (`copyPart`), else painted at
 * once with the document's mark.
 */
export function paintMarkPart(target: PrintTarget, mark: PrintBuyerMark, paint: (mark: PrintBuyerMark) => void): void {
  if (target.copyPart) target.copyPart((copy) => paint(copy as PrintBuyerMark));
  else paint(mark);
}
