// The rules of the resize form and the insert dialog, apart from their views.
import { MAX_LINES } from "../chart/size";

export interface SizeFormCheck {
  readonly width: number | null;
  readonly height: number | null;
  /** Both are whole numbers from 1 to 2,000; otherwise the form shows the limit and cannot apply. */
  readonly ok: boolean;
}

function whole(text: string): number | null {
  const trimmed = text.trim();
  return /^\d+$/.test(trimmed) ? Number(trimmed) : null;
}

/** Reads the resize form's width and height fields. */
export function checkSizeForm(widthText: string, heightText: string): SizeFormCheck {
  const width = whole(widthText);
  const height = whole(heightText);
  const inRange = (n: number | null) => n !== null && n >= 1 && n <= MAX_LINES;
  return { width, height, ok: inRange(width) && inRange(height) };
}

/** The insert dialog's typed count: a comma is a decimal point, the value rounded; NaN when not a number. */
export function readInsertCount(text: string): number {
  const trimmed = text.trim().replace(",", ".");
  if (trimmed === "" || !/^[+-]?(\d+\.?\d*|\.\d+)$/.test(trimmed)) return Number.NaN;
  return Math.round(Number(trimmed));
}

export interface InsertStepper {
  readonly fewerDisabled: boolean;
  readonly moreDisabled: boolean;
  /** The room left, shown when the typed value is above it. */
  readonly overMax: number | null;
}

export function insertStepper(value: number, max: number): InsertStepper {
  return {
    fewerDisabled: Number.isNaN(value) || value <= 1,
    moreDisabled: !Number.isNaN(value) && value >= max,
    overMax: !Number.isNaN(value) && value > max ? max : null,
  };
}

export type MarginSide = "top" | "bottom" | "left" | "right";
export type MarginTexts = Readonly<Record<MarginSide, string>>;

export interface AddMarginsCheck {
  /** The four counts, when every entry is a string of digits with a safe integer value. */
  readonly margins: Readonly<Record<MarginSide, number>> | null;
  /** The size after adding (the current size while an entry is invalid). */
  readonly cols: number;
  readonly rows: number;
  /** Valid and within the limits; otherwise the dialog shows the limit. */
  readonly fits: boolean;
  /** Valid, fitting and at least one count above 0: "Add" is offered and the margins are previewed. */
  readonly canAdd: boolean;
}

/** Reads the add-rows-and-columns dialog's four entries against a chart of `cols` × `rows`. */
export function checkAddMargins(texts: MarginTexts, cols: number, rows: number): AddMarginsCheck {
  const counts = (["top", "bottom", "left", "right"] as const).map((side) =>
    /^\d+$/.test(texts[side]) ? Number(texts[side]) : Number.NaN,
  );
  if (!counts.every((n) => Number.isSafeInteger(n))) return { margins: null, cols, rows, fits: false, canAdd: false };
  const [top, bottom, left, right] = counts as [number, number, number, number];
  const newCols = cols + left + right;
  const newRows = rows + top + bottom;
  const fits = newCols <= MAX_LINES && newRows <= MAX_LINES;
  return {
    margins: { top, bottom, left, right },
    cols: newCols,
    rows: newRows,
    fits,
    canAdd: fits && counts.some((n) => n > 0),
  };
}
