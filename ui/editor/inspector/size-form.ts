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
