// The money the web view knows (launch link "marrowlace:e2e-currencies"):
// the currency codes its number formatter supports and each one's minor-unit
// digits, as the yarn tools read them, for the check against Debian's list
// of ISO 4217 codes, and the default currency of a few languages.
import { defaultCurrency, fractionDigits, supportedCurrencies } from "../../ui/yarn";
import { runWhenAsked } from "./support/report";

void runWhenAsked("currencies", async () => ({
  supported: async () => supportedCurrencies(),
  digits: async () => Object.fromEntries(supportedCurrencies().map((code) => [code, fractionDigits(code)])),
  defaults: async () =>
    Object.fromEntries(
      ["en-US", "de-DE", "fr-CH", "ja-JP", "es-PA"].map((locale) => [locale, defaultCurrency(locale)]),
    ),
}));
