// @vitest-environment jsdom
import { cleanup, renderHook, waitFor } from "@testing-library/react";
import { afterEach, describe, expect, it, vi } from "vitest";
import type { PrintDocumentRequest, PrintFontSet } from "../../print";
import { patternSettings, ringChart, writtenRows } from "../../print/testing/pattern-document";
import { loadTestPrintFonts } from "../../print/testing/print-font-files";
import { usePreviewDocument } from "./preview-document";

afterEach(cleanup);

const fonts = loadTestPrintFonts();
const request = (paper: "a4" | "letter"): PrintDocumentRequest => ({
  pattern: ringChart(60, 60, 4),
  settings: patternSettings(4, { paper }),
  fonts,
  written: writtenRows(60),
});

describe("the preview's document", () => {
  it("keeps the last document in view, not current, while the next one is laid out", async () => {
    const log = { warn: vi.fn() };
    const a4 = request("a4");
    const { result, rerender } = renderHook(({ given }) => usePreviewDocument(given, log), {
      initialProps: { given: a4 as PrintDocumentRequest | null },
    });
    expect(result.current).toEqual({ doc: null, current: false });
    await waitFor(() => expect(result.current.current).toBe(true));
    const first = result.current.doc;
    expect(first !== null && first !== "failed" && first.settings.paper).toBe("a4");

    rerender({ given: request("letter") });
    expect(result.current).toEqual({ doc: first, current: false });
    await waitFor(() => expect(result.current.current).toBe(true));
    const next = result.current.doc;
    expect(next !== null && next !== "failed" && next.settings.paper).toBe("letter");
    expect(log.warn).not.toHaveBeenCalled();
  });

  it("marks a build that throws as failed and logs it", async () => {
    const log = { warn: vi.fn() };
    const broken = { ...request("a4"), fonts: {} as PrintFontSet };
    const { result } = renderHook(() => usePreviewDocument(broken, log));
    await waitFor(() => expect(result.current).toEqual({ doc: "failed", current: true }));
    expect(log.warn).toHaveBeenCalledWith("print.prepare.failed", { error: expect.any(String) });
  });
});
