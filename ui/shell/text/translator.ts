import { createEnglishNumberFormat, formatMessage, type FormatContext, type MessageValues } from "./format";
import type { TextTable } from "./tables";

export const APP_NAME = "Marrowlace";
export const CHART_FILE_EXT = "marrowlace";

/** Labels of the platform's modifier keys, as the key labels show them. */
export interface PlatformKeyLabels {
  readonly mod: string;
  readonly alt: string;
}

export interface TranslatorOptions {
  readonly platformKeys?: PlatformKeyLabels;
  /** Told of every key the table lacks, each time it is asked for. */
  readonly onMissing?: (key: string) => void;
}

export type Translate = (key: string, values?: MessageValues) => string;

/** The values of a message asked for without any: one shared record, not a new one per call (texts are asked for at every draw). */
const NO_VALUES: MessageValues = Object.freeze({});

/**
 * The translator over one catalogue. Messages are formatted on every call;
 * the number format and the built-in values are fixed here, once.
 */
export function createTranslator(table: TextTable, options: TranslatorOptions = {}): Translate {
  const ctx: FormatContext = {
    builtIns: Object.freeze({
      appName: APP_NAME,
      fileExt: CHART_FILE_EXT,
      mod: options.platformKeys?.mod ?? "Ctrl",
      alt: options.platformKeys?.alt ?? "Alt",
    }),
    formatNumber: createEnglishNumberFormat(),
  };
  return (key, values = NO_VALUES) => {
    if (!Object.prototype.hasOwnProperty.call(table, key)) {
      options.onMissing?.(key);
      return key;
    }
    return formatMessage(table[key], values, ctx);
  };
}
