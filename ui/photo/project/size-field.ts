import { ChartLimits } from "../../document/index";

export type SizeFieldError = "notNumber" | "min" | "max";
export type SizeFieldCheck =
  | { readonly ok: true; readonly value: number }
  | { readonly ok: false; readonly error: SizeFieldError };

const refuse = (error: SizeFieldError): SizeFieldCheck => ({ ok: false, error });

/** A typed count of cells: digits only, 1 to 2000. */
export function checkCellCount(text: string): SizeFieldCheck {
  const trimmed = text.trim();
  if (!/^\d+$/.test(trimmed)) return refuse("notNumber");
  const value = Number(trimmed);
  if (value < 1) return refuse("min");
  if (value > ChartLimits.maxCols) return refuse("max");
  return { ok: true, value };
}

/** A typed finished length: digits with at most one decimal (the first "," read as "."), above 0. */
export function checkFinishedLength(text: string): SizeFieldCheck {
  const trimmed = text.trim().replace(",", ".");
  if (!/^(\d+(\.\d?)?|\.\d)$/.test(trimmed)) return refuse("notNumber");
  const value = Number(trimmed);
  if (!(value > 0)) return refuse("min");
  return { ok: true, value };
}

export const CM_PER_INCH = 2.54;
