// What a typed amount of money means: nothing, a mistake, or an amount
// rounded to the currency's digits from the typed decimal itself.

export const MAX_MONEY_AMOUNT = 1_000_000;

export type MoneyInput =
  | { readonly kind: "empty" }
  | { readonly kind: "invalid" }
  /** `minor` whole minor units; `amount` the same in major units. */
  | { readonly kind: "amount"; readonly minor: number; readonly amount: number };

const DECIMAL = /^(\d*)(?:\.(\d*))?$/;

/**
 * The text of a money field: a comma is read as the decimal point; empty
 * text is empty; anything but a plain decimal of 0 to 1,000,000 is invalid;
 * otherwise the amount is rounded half up to `digits` on the typed digits
 * (12.345 → 12.35 at two, which the float 12.345 × 100 would not give).
 */
export function readMoneyInput(text: string, digits: number): MoneyInput {
  const typed = text.trim().replace(",", ".");
  if (typed === "") return { kind: "empty" };
  const parts = DECIMAL.exec(typed);
  if (!parts || (parts[1] === "" && (parts[2] ?? "") === "")) return { kind: "invalid" };
  const whole = parts[1].replace(/^0+(?=\d)/, "") || "0";
  const fraction = parts[2] ?? "";
  const above =
    whole.length > 7 ||
    Number(whole) > MAX_MONEY_AMOUNT ||
    (Number(whole) === MAX_MONEY_AMOUNT && /[1-9]/.test(fraction));
  if (above) return { kind: "invalid" };
  const kept = fraction.slice(0, digits).padEnd(digits, "0");
  const roundUp = fraction.length > digits && fraction[digits] >= "5" ? 1 : 0;
  const minor = Number(whole + kept) + roundUp;
  return { kind: "amount", minor, amount: minor / 10 ** digits };
}

/** An amount as the field shows it: the currency's digits, a point for the decimals. */
export const moneyFieldText = (amount: number, digits: number): string => amount.toFixed(digits);
