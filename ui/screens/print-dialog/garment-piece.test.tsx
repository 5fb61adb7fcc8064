// @vitest-environment jsdom
import { cleanup, fireEvent, screen, waitFor } from "@testing-library/react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { ChartDocument, type Pattern } from "../../document";
import { instructionsForPrint, type PrintPdfRequest } from "../../print";
import { draftGarment, findGarmentEngine, type GarmentInput } from "../../garments";
import { markOneMoreNoStitch, pieceIdOf } from "../../print/testing/saved-garment";
import { inMoreOptions, openDialog } from "./testing/dialog";
import type { WritePrintRows } from "./rows";

afterEach(cleanup);

const NOTICE = "Made with the pattern maker (beta): please check the pattern and make a gauge swatch.";
const writeRows: WritePrintRows = async (pattern) => instructionsForPrint(pattern, { section: true });

/** Every chart of a garment drafted as worn, each piece followed by its bust companion (as a garment tab holds them). */
function garment(id: string, input: GarmentInput): Pattern[] {
  const set = draftGarment(findGarmentEngine(id)!, { chartOrientation: "asWorn", ...input });
  return set.patterns.pieces.flatMap(({ pattern, bust }) => (bust ? [pattern, bust.pattern] : [pattern]));
}

/** The print dialog of one piece of a jacket in M (the men's, else the women's of cup D), opened from its garment tab. */
function openPiece(id: string, edit?: (piece: Pattern) => void, props: Parameters<typeof openDialog>[1] = {}) {
  const charts = id.startsWith("front_left")
    ? garment("varsity-jacket-womens", { size: "M", cup: "D" })
    : garment("varsity-jacket-mens", { size: "M" });
  const chart = charts.find((c) => pieceIdOf(c) === id)!;
  edit?.(chart);
  const docs = charts.map((c) => new ChartDocument(c));
  const opened = openDialog(chart, { garmentPieces: docs, tabName: "Jacket", noticeLine: NOTICE, writeRows, ...props });
  return { ...opened, chart, charts };
}

const tile = (name: string) => screen.getByRole("radio", { name: new RegExp(`^print\\.exportChoice\\.${name}`) });
const shown = () => screen.findByRole("img", { name: /^print\.preview\.alt/ }, { timeout: 10_000 });
/** The request the pages are built from, as Buyer copies receives it. */
async function request(opened: ReturnType<typeof openPiece>): Promise<PrintPdfRequest> {
  await shown();
  const copies = screen.getByRole("button", { name: "print.action.buyerCopies" });
  await waitFor(() => expect((copies as HTMLButtonElement).disabled).toBe(false));
  fireEvent.click(copies);
  return opened.onBuyerCopies.mock.calls[0][0];
}

describe("a garment piece in the print dialog", () => {
  it("opens a piece saved without a layout choice in that layout, until a package brings its essentials", async () => {
    const opened = openPiece("back");
    await shown();
    expect(screen.getByRole("heading", { level: 2 }).textContent).toBe("print.title · Jacket");
    expect(screen.getByText("print.exportChoice.savedLayout")).toBeTruthy();
    await inMoreOptions(async () => {
      const fill = screen.getByRole("switch", { name: "print.fillChartPages" });
      expect(fill.getAttribute("aria-checked")).toBe("false");
      expect(screen.getByRole("radio", { name: "print.style.blocksSymbols" }).getAttribute("aria-checked")).toBe(
        "true",
      );
      expect(screen.getByText(/"cellsPlural":"noun\.cellsPlural\.garment"/)).toBeTruthy();
    });
    fireEvent.click(tile("both"));
    await waitFor(() => expect(screen.queryByText("print.exportChoice.savedLayout")).toBeNull());
    const input = await request(opened);
    expect(input.includeMakingEssentials).toBe(true);
    expect(input.settings.includeMakingEssentials).toBe(true);
    expect(input.info?.notes).toMatch(/Finished garment measurements \(in\)/);
    expect(input.noticeLine).toBe(NOTICE);
    expect((input.pattern as { materialTotals?: unknown }).materialTotals).toBeDefined();
  });

  it("keeps the saved layout's request plain while no package is chosen", async () => {
    const opened = openPiece("back");
    const input = await request(opened);
    expect([input.includeMakingEssentials, input.pattern]).toEqual([false, opened.doc.pattern]);
    expect(input.info?.notes).toBeUndefined();
    expect(input.noticeLine).toBe(NOTICE);
  });

  it("offers only Graph for a piece with one more no-stitch cell than its draft, and says why", async () => {
    const opened = openPiece("back", markOneMoreNoStitch);
    await shown();
    for (const name of ["pattern", "both"]) expect(tile(name).getAttribute("aria-disabled")).toBe("true");
    expect(tile("graph").getAttribute("aria-disabled")).toBe("false");
    expect(screen.getByText("print.exportChoice.garmentEssentialsUnavailable")).toBeTruthy();
    fireEvent.click(tile("both"));
    fireEvent.click(tile("graph"));
    const input = await request(opened);
    expect(input.includeMakingEssentials).toBe(false);
    expect(input.settings.sections.instructions).toBe(false);
    expect(input.pattern).toBe(opened.doc.pattern);
  });

  it.each([
    ["the piece's and its companion's rows written: every package", true],
    ["its companion's rows not written: only Graph", false],
  ])("offers a bust piece with %s", async (_, companionWritten) => {
    const rowsOf: WritePrintRows = async (pattern, signal) =>
      pieceIdOf(pattern) === "front_left_bust" && !companionWritten
        ? { state: "unavailable", text: "", rows: [] }
        : writeRows(pattern, signal);
    openPiece("front_left", undefined, { writeRows: rowsOf });
    await shown();
    const disabled = String(!companionWritten);
    for (const name of ["pattern", "both"]) expect(tile(name).getAttribute("aria-disabled")).toBe(disabled);
    expect(tile("graph").getAttribute("aria-disabled")).toBe("false");
    expect(screen.queryByText("print.exportChoice.instructionsUnavailable") !== null).toBe(!companionWritten);
  });

  it("makes a bust piece's buyer copies of both documents, each page with the copy's mark", async () => {
    const opened = openPiece("front_left");
    await shown();
    fireEvent.click(tile("both"));
    await waitFor(() => expect(screen.queryByText("print.exportChoice.savedLayout")).toBeNull());
    const label = screen.getByRole("img", { name: /^print\.preview\.alt/ }).getAttribute("aria-label")!;
    const total = Number(JSON.parse(label.replace(/^print\.preview\.alt /, "")).total);
    await request(opened);
    const build = opened.onBuyerCopies.mock.calls[0][1]!;
    const mark = {
      name: "Wren",
      order: "7",
      copyId: "0a1b2c3d",
      madeOn: "2026-12-26",
      title: "Jacket",
      placement: "bottom",
    } as const;
    const docs = build(mark);
    expect(docs.map((doc) => doc.info.title)).toContain(
      opened.charts.find((c) => pieceIdOf(c) === "front_left_bust")!.meta.title,
    );
    expect(docs[0].info.title).toBe("Jacket");
    expect(docs.reduce((sum, doc) => sum + doc.pages.length, 0)).toBe(total);
    expect(docs.map((doc) => [doc.buyerMark?.plan?.copyId, doc.buyerMark?.line])).toEqual(
      docs.map(() => ["0a1b2c3d", "Licensed to Wren · Order 7"]),
    );
  });

  it("prints a bust piece with its companion as documents paged and saved as one file", async () => {
    const files = {
      inMemory: true,
      pickExportLocation: vi.fn(async () => "/out/Front.pdf"),
      writeExport: vi.fn<(path: string, bytes: Uint8Array) => Promise<void>>(async () => undefined),
      basename: (p: string) => p,
      dirname: (p: string) => p,
    };
    const opened = openPiece("front_left", undefined, { files });
    const companion = opened.charts.find((c) => pieceIdOf(c) === "front_left_bust")!;
    await shown();
    fireEvent.click(tile("both"));
    const label = () => screen.getByRole("img", { name: /^print\.preview\.alt/ }).getAttribute("aria-label")!;
    const pageOf = () => JSON.parse(label().replace(/^print\.preview\.alt /, "")) as Record<string, string | number>;
    // The garment's documents are laid out as the package is chosen, on this thread.
    await waitFor(() => expect(screen.queryByText("print.exportChoice.savedLayout")).toBeNull());
    const total = Number(pageOf().total);
    // The pager turns every page of both documents, each described under its document's title.
    const descriptions: string[] = [];
    for (let page = 1; page <= total; page++) {
      expect(pageOf().page).toBe(page);
      descriptions.push(String(pageOf().description));
      if (page < total) fireEvent.click(screen.getByRole("button", { name: "print.preview.next" }));
    }
    expect(descriptions.some((d) => d.startsWith(`${opened.chart.meta.title} · `))).toBe(true);
    expect(descriptions.some((d) => d.startsWith(`${companion.meta.title} · `))).toBe(true);
    expect(screen.getByText(`print.summary {"pages":${total},"paper":"print.paper.letter"}`)).toBeTruthy();
    const save = screen.getByRole("button", { name: "print.action.pdf" });
    await waitFor(() => expect((save as HTMLButtonElement).disabled).toBe(false));
    fireEvent.click(save);
    await waitFor(() => expect(files.writeExport).toHaveBeenCalledTimes(1), { timeout: 20_000 });
    const pdf = new TextDecoder("latin1").decode(files.writeExport.mock.calls[0][1]);
    expect(pdf).toContain(`/Count ${total}`);
    expect(opened.log.info).toHaveBeenCalledWith("print.pdf.saved", expect.objectContaining({ pages: total }));
  });
});
