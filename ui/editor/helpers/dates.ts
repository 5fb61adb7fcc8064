import type { Translate } from "./texts";

/** A calendar date; month 1..12, day 1..31. */
export interface CalendarDate {
  readonly year: number;
  readonly month: number;
  readonly day: number;
}

/** What the helpers read of a fill-in field's settings. */
export interface FillInField {
  readonly kind: "words" | "date";
  /** A date layout such as "MM.DD.YYYY". */
  readonly dateFormat?: string;
  readonly maxLetters?: number;
}

export const DEFAULT_DATE_LAYOUT = "MM.DD.YYYY";

// Longest first, so YYYY is never read as YY twice.
const TOKENS = /YYYY|YY|MMMM|MM|M|DD|D/g;

const pad = (n: number, width: number) => String(n).padStart(width, "0");

/**
 * Writes a date in a layout: YYYY (four digits), YY (last two), MMMM (month
 * name), MM, M, DD, D; any other character stands for itself. The same
 * writing as the lettering system's date fill-ins, so previews match what
 * the fill-in puts on the chart.
 */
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

function monthNames(t: Translate): string[] {
  return Array.from({ length: 12 }, (_, i) => t(`month.${i + 1}`));
}

/** The date as the field writes it (its layout, else "MM.DD.YYYY"), with the catalogue's month names. */
export function datePreview(field: FillInField, date: CalendarDate, t: Translate): string {
  return formatDate(date, field.dateFormat || DEFAULT_DATE_LAYOUT, monthNames(t));
}

/**
 * What a field may come to hold, for sizing its room: a date field the 28th
 * of every month of 2026 (long and short month names alike); a words field
 * the words, cut to its letter limit (whole code points).
 */
export function fieldSamples(field: FillInField, words: string, t: Translate): string[] {
  if (field.kind === "date") {
    const names = monthNames(t);
    const layout = field.dateFormat || DEFAULT_DATE_LAYOUT;
    return names.map((_, i) => formatDate({ year: 2026, month: i + 1, day: 28 }, layout, names));
  }
  const limit = field.maxLetters;
  const limited = limit !== undefined && Number.isInteger(limit) && limit > 0;
  return [limited ? [...words].slice(0, limit).join("") : words];
}
