// The date and source lines shown with a yarn line.
import type { YarnLine } from "../../document/yarn-library";

const DAY = /^(\d{4})-(\d{2})-(\d{2})$/;

/** The texts of the source line; {date} and {from} are filled in. */
export interface LineSourceTexts {
  readonly checked: string;
  readonly from: string;
}

export const LINE_SOURCE_TEXTS: LineSourceTexts = { checked: "Checked {date} · from {from}", from: "From {from}" };

/** A language tag the date formatter knows, else "en-US". */
function dateLocale(language: string): string {
  try {
    return Intl.DateTimeFormat.supportedLocalesOf(language).length > 0 ? language : "en-US";
  } catch {
    return "en-US";
  }
}

/** A library date (YYYY-MM-DD) in the medium date style of the language, in UTC; any other text as it is. */
export function libraryDateText(date: string, language: string): string {
  const parts = DAY.exec(date);
  if (!parts) return date;
  const [year, month, day] = [Number(parts[1]), Number(parts[2]), Number(parts[3])];
  const time = new Date(Date.UTC(year, month - 1, day));
  if (time.getUTCFullYear() !== year || time.getUTCMonth() !== month - 1 || time.getUTCDate() !== day) return date;
  return new Intl.DateTimeFormat(dateLocale(language), { dateStyle: "medium", timeZone: "UTC" }).format(time);
}

/** Where a line's colours come from: the store's name for an official store's lines, else the brand. */
export const lineSourceName = (line: YarnLine): string =>
  line.source.kind === "official-store" ? line.source.store : line.brand;

/** "Checked {date} · from {from}" for a line with a checked date, else "From {from}". */
export function lineSourceText(line: YarnLine, language: string, texts: LineSourceTexts = LINE_SOURCE_TEXTS): string {
  const from = lineSourceName(line);
  const fill = (template: string, date: string) => template.replace("{date}", () => date).replace("{from}", () => from);
  return line.checkedOn !== undefined
    ? fill(texts.checked, libraryDateText(line.checkedOn, language))
    : fill(texts.from, "");
}
