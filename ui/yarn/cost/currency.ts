// The chosen money: ISO 4217 codes as the platform's number formatter knows
// them, their minor-unit digits, names, formatting and the default for a
// language.
import { REGION_CURRENCY } from "./region-currencies";

/** The codes the number formatter supports, upper case, sorted. */
export function supportedCurrencies(): string[] {
  return Intl.supportedValuesOf("currency").map((code) => code.toUpperCase());
}

/** Three letters that the number formatter accepts as a currency. */
export function isCurrencyCode(code: unknown): code is string {
  if (typeof code !== "string" || !/^[A-Za-z]{3}$/.test(code)) return false;
  try {
    new Intl.NumberFormat("en", { style: "currency", currency: code });
    return true;
  } catch {
    return false;
  }
}

/** A code's minor-unit digits: the formatter's maximum fraction digits, 2 when it gives none. */
export function fractionDigits(code: string): number {
  try {
    const digits = new Intl.NumberFormat("en", { style: "currency", currency: code }).resolvedOptions()
      .maximumFractionDigits;
    return Number.isInteger(digits) ? digits! : 2;
  } catch {
    return 2;
  }
}

/** The web view's language, else the formatter's own. */
function currentLocale(locale?: string): string {
  const language = typeof navigator === "object" ? navigator.language : undefined;
  return locale || language || new Intl.NumberFormat().resolvedOptions().locale;
}

/**
 * The currency of the locale's likely region: the region's one current legal
 * tender, when the formatter supports it; null for a region with none or two
 * in use side by side (the user then chooses). The formatter's own list is no
 * guide: it also names withdrawn currencies and funds (DEM beside no EUR code
 * of Germany's own, USN beside USD).
 */
export function defaultCurrency(locale?: string, supported: readonly string[] = supportedCurrencies()): string | null {
  let region: string | undefined;
  try {
    region = new Intl.Locale(currentLocale(locale)).maximize().region;
  } catch {
    return null;
  }
  if (region === undefined || !Object.hasOwn(REGION_CURRENCY, region)) return null;
  const code = REGION_CURRENCY[region];
  return supported.includes(code) ? code : null;
}

/** "Euro (EUR)": the currency's name in the locale and its code; the code alone when the name is only the code. */
export function currencyLabel(code: string, locale?: string): string {
  const upper = code.toUpperCase();
  let name: string | undefined;
  try {
    name = new Intl.DisplayNames([currentLocale(locale)], { type: "currency" }).of(upper);
  } catch {
    name = undefined;
  }
  return name && name.toUpperCase() !== upper ? `${name} (${upper})` : upper;
}

export interface MoneyFormat {
  readonly locale?: string;
  /** A price in a currency other than the chosen one: never shown with a symbol it could share with the chosen money. */
  readonly otherCurrency?: boolean;
}

/**
 * The currency formatter: in the locale, else in English (a web view whose
 * language the formatter refuses), each with the standard symbol where
 * narrow symbols are unknown.
 */
function formatter(locale: string, code: string, display: "narrowSymbol" | "symbol" | "code"): Intl.NumberFormat {
  const displays = display === "narrowSymbol" ? (["narrowSymbol", "symbol"] as const) : [display];
  const tries = [locale, "en"].flatMap((each) => displays.map((shown) => [each, shown] as const));
  for (const [each, shown] of tries.slice(0, -1)) {
    try {
      return new Intl.NumberFormat(each, { style: "currency", currency: code, currencyDisplay: shown });
    } catch {
      // The next try.
    }
  }
  const [each, shown] = tries[tries.length - 1];
  return new Intl.NumberFormat(each, { style: "currency", currency: code, currencyDisplay: shown });
}

/**
 * An amount in major units with the currency's narrow symbol ("$12.50"); in
 * another currency with its standard symbol, or its ISO code where that
 * symbol is the narrow one ("€12.50" or "EUR 12.50", never "$12.50" for
 * Canadian dollars on a US-dollar chart); the amount and the code when the
 * formatter refuses.
 */
export function formatMoney(amount: number, code: string, options: MoneyFormat = {}): string {
  const upper = code.toUpperCase();
  const locale = currentLocale(options.locale);
  try {
    if (!options.otherCurrency) return formatter(locale, upper, "narrowSymbol").format(amount);
    const symbolOf = (display: "narrowSymbol" | "symbol") =>
      formatter(locale, upper, display)
        .formatToParts(amount)
        .find((part) => part.type === "currency")?.value;
    const standard = symbolOf("symbol");
    return formatter(locale, upper, standard === symbolOf("narrowSymbol") ? "code" : "symbol").format(amount);
  } catch {
    return `${amount} ${upper}`;
  }
}

/** The currency's narrow symbol ("$" for US dollars); the code when the formatter gives none. */
export function currencySymbol(code: string, locale?: string): string {
  const upper = code.toUpperCase();
  try {
    const parts = formatter(currentLocale(locale), upper, "narrowSymbol").formatToParts(0);
    return parts.find((part) => part.type === "currency")?.value ?? upper;
  } catch {
    return upper;
  }
}

/** Whole minor units, formatted as `formatMoney` formats their major amount. */
export function formatMinor(minor: number, code: string, locale?: string): string {
  return formatMoney(minor / 10 ** fractionDigits(code), code, { locale });
}
