import { describe, expect, it } from "vitest";
import { buildPrintDocument } from "../builder/build-document";
import { patternSettings, ringChart, writtenRows } from "../testing/pattern-document";
import { loadTestPrintFonts } from "../testing/print-font-files";
import { recordingTarget } from "../testing/recording-target";
import { DEFAULT_PRINT_WORDING as wording } from "../wording/default-wording";
import { paintPrintPage, printPageTitle } from "./paint";

const fonts = loadTestPrintFonts();

describe("the page painter", () => {
  const doc = buildPrintDocument({
    pattern: ringChart(60, 40, 3),
    settings: patternSettings(2.5, { mode: "blocks", sizing: "fitPage" }),
    fonts,
    written: writtenRows(40),
  });

  it("paints nothing past the last page and gives it no title", () => {
    const target = recordingTarget();
    paintPrintPage(doc, doc.pages.length, target);
    expect(target.ops).toEqual([]);
    expect(printPageTitle(doc, doc.pages.length)).toBe("");
  });

  it("titles the single sheet with its style, rows and columns", () => {
    const index = doc.pages.findIndex((p) => p.kind === "chart");
    expect(printPageTitle(doc, index)).toBe(`Chart · ${wording.chartStyleBlocks} · Rows 1–40 · Columns 1–60`);
  });
});
