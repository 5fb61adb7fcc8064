import { type ChartDocument, type DocumentCommand, extensionValueEdit, isGarmentPiece } from "../../document";
import { defaultPrintSettings, normalisePrintSettings, type PrintSettings } from "./print-settings";

export const PRINT_SETTINGS_KEY = "marrowlace.print";

/** Settings of read-only documents: remembered for the document's lifetime, never written. */
const remembered = new WeakMap<ChartDocument, PrintSettings>();

/**
 * Equal values, or objects with the same own keys holding equal values at
 * every depth, in any key order.
 */
export function deepEqual(a: unknown, b: unknown): boolean {
  if (a === b) return true;
  if (typeof a !== "object" || typeof b !== "object" || a === null || b === null) return false;
  const keysA = Object.keys(a);
  if (keysA.length !== Object.keys(b).length) return false;
  const recA = a as Record<string, unknown>;
  const recB = b as Record<string, unknown>;
  return keysA.every((key) => Object.prototype.hasOwnProperty.call(recB, key) && deepEqual(recA[key], recB[key]));
}

const isRecord = (v: unknown): v is Readonly<Record<string, unknown>> =>
  typeof v === "object" && v !== null && !Array.isArray(v);

/**
 * The settings a document prints with: the remembered copy of a read-only
 * document first, else its stored record read against the defaults of the
 * locale and the chart's craft. A garment piece that never chose whether
 * chart pages fill the page prints symbols on colour and keeps that choice open.
 */
export function printSettingsFor(document: ChartDocument, locale: string): PrintSettings {
  const kept = remembered.get(document);
  if (kept) return structuredClone(kept);
  const { extensions, craft } = document.pattern;
  const stored = extensions[PRINT_SETTINGS_KEY];
  const defaults = defaultPrintSettings(locale, craft);
  const undecidedPiece =
    isGarmentPiece(document.pattern) && !(isRecord(stored) && typeof stored.fillChartPages === "boolean");
  if (undecidedPiece) {
    const { fillChartPages: _open, ...rest } = defaults;
    return normalisePrintSettings(stored, { ...rest, mode: "blocksSymbols" });
  }
  return normalisePrintSettings(stored, defaults);
}

/** The undoable step that stores print settings in the chart; nothing when the stored record already equals them. */
export function setPrintSettings(settings: PrintSettings, label: string): DocumentCommand {
  const copy = structuredClone(settings);
  return {
    type: "setPrintSettings",
    label,
    apply: (state) => {
      const { pattern } = state;
      const has = Object.prototype.hasOwnProperty.call(pattern.extensions, PRINT_SETTINGS_KEY);
      const before = has ? pattern.extensions[PRINT_SETTINGS_KEY] : undefined;
      if (deepEqual(before, copy)) return undefined;
      const edit = extensionValueEdit(
        PRINT_SETTINGS_KEY,
        before === undefined ? undefined : structuredClone(before),
        structuredClone(copy),
      );
      edit.reapply(state);
      return edit;
    },
  };
}

/**
 * Stores changed settings as one undoable step. Settings equal to what the
 * document prints with now add nothing; a read-only document only remembers
 * them in memory, so its file is never changed.
 */
export function savePrintSettings(
  document: ChartDocument,
  settings: PrintSettings,
  locale: string,
  label: string,
): void {
  if (deepEqual(settings, printSettingsFor(document, locale))) return;
  if (document.readOnly) {
    remembered.set(document, structuredClone(settings));
    return;
  }
  document.execute(setPrintSettings(settings, label));
}
