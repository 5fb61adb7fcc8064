// The "Make it yours" form in the editor's state: what a keystroke in a field
// sets, the words each field then holds, and their fits. The panel and its
// benchmark both go through these.
import { cutToLetters, formatDate, keepDayInMonth, parseDate, type CalendarDate } from "../../lettering";
import { DEFAULT_DATE_LAYOUT, fitPlaceholder, type PlaceholderField, type PlaceholderFit } from "../helpers";
import type { EditorCore } from "../core/core";

export const YEARS = { min: 1900, max: 2200 } as const;

const layoutOf = (field: PlaceholderField) => field.spec.dateFormat || DEFAULT_DATE_LAYOUT;

/** Where a date field starts: its sample read in its layout, else today. */
export function startDate(field: PlaceholderField, names: readonly string[]): CalendarDate {
  const read = parseDate(field.spec.sample, layoutOf(field), names);
  if (read && read.year >= YEARS.min && read.year <= YEARS.max) return read;
  const now = new Date();
  return { year: now.getFullYear(), month: now.getMonth() + 1, day: now.getDate() };
}

export function setForm(core: EditorCore, patch: Partial<EditorCore["ui"]["makeItYours"]>): void {
  core.store.set({ makeItYours: { ...core.ui.makeItYours, ...patch } });
}

/** A words field's value as typed, cut to the field's letters. */
export function typeWords(core: EditorCore, field: PlaceholderField, value: string): void {
  setForm(core, { words: { ...core.ui.makeItYours.words, [field.id]: cutToLetters(field.spec, value) } });
}

/** Changes a date field's month, day or year, the day kept inside the month. */
export function setDate(
  core: EditorCore,
  field: PlaceholderField,
  names: readonly string[],
  patch: Partial<CalendarDate>,
) {
  const date = core.ui.makeItYours.dates[field.id] ?? startDate(field, names);
  setForm(core, { dates: { ...core.ui.makeItYours.dates, [field.id]: keepDayInMonth({ ...date, ...patch }) } });
}

/** A date field's Year as typed: digit by digit it passes through numbers outside the range, so only a year in it is taken. */
export function typeYear(core: EditorCore, field: PlaceholderField, names: readonly string[], typed: string): void {
  const year = Math.round(Number(typed));
  if (typed !== "" && year >= YEARS.min && year <= YEARS.max) setDate(core, field, names, { year });
}

/** The words the form holds for a field, or null while the buyer has given none. */
function formWords(core: EditorCore, field: PlaceholderField, names: readonly string[]): string | null {
  const form = core.ui.makeItYours;
  if (field.spec.kind === "date") {
    const date = form.dates[field.id];
    return date ? formatDate(date, layoutOf(field), names) : null;
  }
  const words = form.words[field.id];
  return words !== undefined && words.trim() !== "" ? words : null;
}

/** The form's words for the fields, as one key: the same key fits the same. */
export const formKey = (core: EditorCore, fields: readonly PlaceholderField[], names: readonly string[]): string =>
  JSON.stringify(fields.map((field) => formWords(core, field, names)));

/** Each field's fit for the words of a form key; null where it holds none. */
export function formFits(fields: readonly PlaceholderField[], key: string): (PlaceholderFit | null)[] {
  const values = JSON.parse(key) as (string | null)[];
  return fields.map((f, i) => (values[i] === null ? null : fitPlaceholder(f, values[i]!)));
}
