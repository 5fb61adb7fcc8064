import type { BuyerMarkPlacement } from "../../seller";

/** Every placement, as the advanced choice lists them. */
export const PLACEMENTS: readonly BuyerMarkPlacement[] = ["bottom", "firstPage", "top", "hidden"];
/** The main choice offers two; it shows "bottom" while "top" or "hidden" is chosen. */
export const MAIN_PLACEMENTS: readonly BuyerMarkPlacement[] = ["bottom", "firstPage"];
export const mainPlacement = (placement: BuyerMarkPlacement): BuyerMarkPlacement =>
  placement === "firstPage" ? "firstPage" : "bottom";

/** Today's local date, "YYYY-MM-DD". */
export function localDate(now: Date): string {
  const pad = (n: number) => String(n).padStart(2, "0");
  return `${now.getFullYear()}-${pad(now.getMonth() + 1)}-${pad(now.getDate())}`;
}
