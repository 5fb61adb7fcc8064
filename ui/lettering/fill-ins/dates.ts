// Date layouts of fill-in texts: writing a date in a layout and reading one
// back. A layout is tokens (YYYY, YY, MMMM, MM, M, DD, D, longest first) and
// characters that stand for themselves.

/** A calendar date; month 1..12, day 1..31. */
export interface CalendarDate {
  readonly year: number;
  readonly month: number;
  readonly day: number;
}

/** The layouts a date fill-in offers, in order. */
export const DATE_LAYOUTS = ["MM.DD.YYYY", "DD.MM.YYYY", "MMMM D, YYYY", "YYYY", "M·D·YY"] as const;

// Longest first, so YYYY is never read as YY twice.
const TOKENS = /YYYY|YY|MMMM|MM|M|DD|D/g;

const pad = (n: number, width: number) => String(n).padStart(width, "0");

const isLeap = (year: number) => (year % 4 === 0 && year % 100 !== 0) || year % 400 === 0;

/** The number of days in a month (1..12) of a year. */
export function daysInMonth(year: number, month: number): number {
  if (month === 2) return isLeap(year) ? 29 : 28;
  return [4, 6, 9, 11].includes(month) ? 30 : 31;
}

/** Writes a date in a layout; month names are January first. */
export function formatDate(date: CalendarDate, layout: string, monthNames: readonly string[]): string {
  const { year, month, day } = date;
  const whole = [year, month, day].every(Number.isInteger);
  if (!whole || month < 1 || month > 12 || day < 1 || day > 31) throw new RangeError("Not a calendar date.");
  return layout.replace(TOKENS, (token) => {
    switch (token) {
      case "YYYY":
        return pad(year, 4);
      case "YY":
        return pad(((year % 100) + 100) % 100, 2);
      case "MMMM": {
        const name = monthNames[month - 1];
        if (!name) throw new RangeError("This layout needs the month names from the string table.");
        return name;
      }
      case "MM":
        return pad(month, 2);
      case "M":
        return String(month);
      case "DD":
        return pad(day, 2);
      default:
        return String(day);
    }
  });
}

type Part = "year" | "yy" | "name" | "month" | "day";

const PATTERNS: Record<string, { readonly part: Part; readonly source: string }> = {
  YYYY: { part: "year", source: "(\\d{4})" },
  YY: { part: "yy", source: "(\\d{2})" },
  MMMM: { part: "name", source: "(\\D+?)" },
  MM: { part: "month", source: "(\\d{2})" },
  M: { part: "month", source: "(\\d{1,2})" },
  DD: { part: "day", source: "(\\d{2})" },
  D: { part: "day", source: "(\\d{1,2})" },
};

// Every character of the layout that is not a token is matched as itself,
// escaped, so a layout read from a file cannot change the pattern's meaning.
const literal = (text: string) => text.replace(/[\\^$.*+?()[\]{}|/]/g, "\\$&");

/**
 * Reads a date written in a layout, or null when the whole trimmed text does
 * not match it or names no calendar date. YY is 2000 + the number; a layout
 * without a month or day uses 1, without a year the year of `today`.
 */
export function parseDate(
  text: string,
  layout: string,
  monthNames: readonly string[],
  today: Date = new Date(),
): CalendarDate | null {
  const parts: Part[] = [];
  let source = "";
  let last = 0;
  for (const match of layout.matchAll(TOKENS)) {
    source += literal(layout.slice(last, match.index));
    const token = PATTERNS[match[0]];
    source += token.source;
    parts.push(token.part);
    last = match.index + match[0].length;
  }
  source += literal(layout.slice(last));
  const found = new RegExp(`^${source}$`, "u").exec(text.trim());
  if (!found) return null;
  let year = today.getFullYear();
  let month = 1;
  let day = 1;
  for (const [k, part] of parts.entries()) {
    const value = found[k + 1];
    if (part === "name") {
      const index = monthNames.findIndex((name) => name.toLowerCase() === value.toLowerCase());
      if (index < 0) return null;
      month = index + 1;
    } else {
      const n = Number(value);
      if (part === "year") year = n;
      else if (part === "yy") year = 2000 + n;
      else if (part === "month") month = n;
      else day = n;
    }
  }
  if (month < 1 || month > 12 || day < 1 || day > daysInMonth(year, month)) return null;
  return { year, month, day };
}

/** What a date field may come to hold: the 28th of each month of 2026 written in the layout. */
export function dateSamples(layout: string, monthNames: readonly string[]): string[] {
  return Array.from({ length: 12 }, (_, i) => formatDate({ year: 2026, month: i + 1, day: 28 }, layout, monthNames));
}

/** The day kept inside the month when the month or year changes. */
export function keepDayInMonth(date: CalendarDate): CalendarDate {
  return { ...date, day: Math.min(date.day, daysInMonth(date.year, date.month)) };
}
