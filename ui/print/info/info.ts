import type { CraftTool, Pattern } from "../../document";
import type { PrintWording } from "../wording/wording";

/** What the key's materials are: thread, yarn, or the craft's own pieces (drills), named by its plural noun. */
export type MaterialWord = "thread" | "yarn" | "cells";

/** What the chart is, in the words the cover, materials, chart and terms pages print. */
export interface PrintInfo {
  readonly title: string;
  readonly designer: string;
  /** Empty for none. */
  readonly copyright: string;
  readonly notes: string;
  /** A line printed above the title. */
  readonly kicker: string;
  readonly sizeText: string;
  readonly gridText: string;
  readonly finishedText: string;
  readonly gaugeText: string;
  readonly totalText: string;
  readonly countHeader: string;
  readonly cellNoun: string;
  readonly cellsPlural: string;
  readonly material: MaterialWord;
  readonly yarnText: string;
  readonly hookText: string;
  readonly tool: CraftTool;
  readonly notionsText: string;
  readonly rowsText: string;
  readonly instructionsTag: string;
  /** The seller's terms of use, one paragraph each. */
  readonly terms: readonly string[];
  readonly patternNumber: string;
  readonly version: string;
  readonly shop: string;
  /** Documents of several sizes only. */
  readonly exportSizes?: {
    readonly label: string;
    readonly text: string;
    readonly designed: string;
    readonly key: string;
  };
}

/** The fields of the document info that are words of the document's language. */
export type PrintLanguageInfo = Pick<
  PrintInfo,
  | "title"
  | "designer"
  | "copyright"
  | "notes"
  | "kicker"
  | "sizeText"
  | "gridText"
  | "finishedText"
  | "gaugeText"
  | "totalText"
  | "countHeader"
  | "cellNoun"
  | "cellsPlural"
  | "material"
  | "yarnText"
  | "notionsText"
  | "tool"
  | "instructionsTag"
>;

/**
 * The info record of a chart: the words of its document language (see
 * `buildLanguageInfo`) with the hook, the diagonal rows of a
 * corner-to-corner chart and no seller's terms.
 */
export function buildPrintInfo(
  pattern: Pattern,
  language: { readonly wording: PrintWording; readonly info: PrintLanguageInfo },
): PrintInfo {
  const { cols, rows } = pattern.grid;
  const hookFromYarn = pattern.palette.map((e) => (e.yarn?.hook ?? "").trim()).find((h) => h !== "") ?? "";
  return {
    ...language.info,
    hookText: (pattern.meta.hook ?? "").trim() || hookFromYarn,
    rowsText: pattern.craft === "c2c" && cols > 0 && rows > 0 ? language.wording.diagonalRows(cols + rows - 1) : "",
    terms: [],
    patternNumber: "",
    version: "",
    shop: "",
  };
}
