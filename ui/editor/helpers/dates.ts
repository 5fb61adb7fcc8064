import { cutToLetters, dateSamples, formatDate, type CalendarDate } from "../../lettering";
import type { Translate } from "./texts";

/** What the helpers read of a fill-in field's settings. */
export interface FillInField {
  readonly kind: "words" | "date";
  /** A date layout such as "MM.DD.YYYY". */
  readonly dateFormat?: string;
  readonly maxLetters?: number;
}

export const DEFAULT_DATE_LAYOUT = "MM.DD.YYYY";

/** The catalogue's month names, January first. */
export function monthNames(t: Translate): string[] {
  return Array.from({ length: 12 }, (_, i) => t(`month.${i + 1}`));
}

/** The date as the field writes it (its layout, else "MM.DD.YYYY"), with the catalogue's month names. */
export function datePreview(field: FillInField, date: CalendarDate, t: Translate): string {
  return formatDate(date, field.dateFormat || DEFAULT_DATE_LAYOUT, monthNames(t));
}

/**
 * What a field may come to hold, for sizing its room: a date field the 28th
 * of every month of 2026; a words field the words cut to its letter limit
 * (spaces kept and not counted).
 */
export function fieldSamples(field: FillInField, words: string, t: Translate): string[] {
  if (field.kind === "date") return dateSamples(field.dateFormat || DEFAULT_DATE_LAYOUT, monthNames(t));
  return [cutToLetters(field, words)];
}
