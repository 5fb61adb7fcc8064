import { createPattern } from "../../document";
import type { PrintDocument, PrintPage } from "../pages/document";
import { buildPrintInfo } from "../info/info";
import { defaultPrintSettings } from "../settings/print-settings";
import type { PrintFontSet } from "../fonts/print-fonts";
import { DEFAULT_PRINT_WORDING } from "../wording/default-wording";
import { englishPack } from "./language";

/**
 * A letter-size document of `pageCount` notes pages with a normal margin,
 * for drawing page furniture. Loads nothing, so it runs in a browser too.
 */
export function printDocumentWith(
  fonts: PrintFontSet,
  overrides: Partial<PrintDocument> = {},
  pageCount = 3,
): PrintDocument {
  const pages: PrintPage[] = Array.from({ length: pageCount }, (_, i) => ({
    kind: "notes",
    lines: [],
    continued: i > 0,
  }));
  const margin = 36;
  const pattern = overrides.pattern ?? createPattern({ craft: "graphghan", cols: 60, rows: 40 });
  return {
    width: 612,
    height: 792,
    margin,
    content: { x: margin, y: margin + 26, w: 612 - 2 * margin, h: 792 - 2 * margin - 26 - 22 },
    pages,
    info: {
      ...buildPrintInfo(pattern, englishPack(pattern)),
      title: "Autumn Leaves Blanket",
      designer: "Ann Maker",
      copyright: "© 2026 Ann Maker",
    },
    wording: DEFAULT_PRINT_WORDING,
    settings: defaultPrintSettings("en-US"),
    chartMode: "blocks",
    keyMode: "blocks",
    brand: null,
    brandHeight: 0,
    buyerMark: null,
    buyerMarkHeight: 0,
    coverPicture: null,
    noticeLines: [],
    noticeHeight: 0,
    headName: "Ann Maker",
    pattern,
    fonts,
    rowsBottomUp: true,
    colsRightToLeft: false,
    noStitch: null,
    ...overrides,
  };
}
