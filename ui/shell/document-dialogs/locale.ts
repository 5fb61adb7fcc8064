/**
 * The locale tag as the platform's date and time formats accept it, or
 * undefined (the default locale) for a tag they refuse, such as the "C"
 * that a system without a language setting reports.
 */
export function usableLocale(tag: string | undefined): string | undefined {
  if (!tag) return undefined;
  try {
    return Intl.getCanonicalLocales(tag)[0];
  } catch {
    return undefined;
  }
}
