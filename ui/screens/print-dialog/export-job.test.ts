import { describe, expect, it, vi } from "vitest";
import { ExportExtensionError } from "../../base/services/errors";
import { chart } from "../../document/testing/fixtures";
import { JobCancelled, PrintPrepareError, type PrintPdfRequest, type PrintPdfResult } from "../../print";
import { exportPdf } from "./export-job";

const t = (key: string, values?: Readonly<Record<string, string | number>>) =>
  values ? `${key} ${JSON.stringify(values)}` : key;

function context(pick: () => Promise<string | null>) {
  const files = {
    inMemory: false,
    pickExportLocation: vi.fn(pick),
    writeExport: vi.fn(async () => undefined),
    basename: (p: string) => p.split("/").pop()!,
    dirname: (p: string) => p.slice(0, p.lastIndexOf("/")),
  };
  const log = { info: vi.fn(), warn: vi.fn() };
  return { files, log, ctx: { files, t, log, tabName: "Owl", tabPath: "/charts/Owl.marrowlace" } };
}

// The worker is the test's own: of the request, the client only reads the chart's cells, which it moves into the worker.
const request = { pattern: chart({ cols: 4, rows: 4, colors: 2 }) } as PrintPdfRequest;
const worker = (answer: () => Promise<PrintPdfResult>) => () => {
  const w = {
    onmessage: null as ((e: MessageEvent) => void) | null,
    onerror: null,
    onmessageerror: null,
    terminate: vi.fn(),
    postMessage: () =>
      void answer().then(
        (result) => w.onmessage?.({ data: { type: "complete", result } } as MessageEvent),
        (e: Error) => w.onmessage?.({ data: { type: "error", public: true, message: e.message } } as MessageEvent),
      ),
  };
  return w;
};

describe("PDF export from the print dialog", () => {
  it("asks for a place beside the chart, then writes the prepared bytes there", async () => {
    const { files, ctx, log } = context(async () => "/out/Owl.pdf");
    const outcome = await exportPdf(ctx, request, {
      createWorker: worker(async () => ({ bytes: new Uint8Array([37, 80]), pageCount: 3 })),
    });
    expect(outcome).toEqual({ kind: "saved", path: "/out/Owl.pdf", pages: 3 });
    expect(files.pickExportLocation).toHaveBeenCalledWith({
      kind: "pdf",
      title: "print.action.pdf",
      suggestedName: "Owl.pdf",
      filterName: "print.fileFilter.pdf",
      defaultFolder: "/charts",
    });
    expect(files.writeExport).toHaveBeenCalledWith("/out/Owl.pdf", new Uint8Array([37, 80]));
    expect(log.info).toHaveBeenCalledWith("print.pdf.saved", { pages: 3 });
  });

  it.each([
    ["a dismissed picker ends quietly", async () => null, undefined, { kind: "dismissed" }],
    ["a cancel writes nothing", async () => "/out/Owl.pdf", new JobCancelled(), { kind: "cancelled" }],
    [
      "a name with another extension says which one",
      async () => Promise.reject(new ExportExtensionError("png")),
      undefined,
      { kind: "failed", message: t("print.error.extension", { ext: "pdf" }) },
    ],
    [
      "the preparation's own words pass through",
      async () => "/out/Owl.pdf",
      new PrintPrepareError("Nothing to print."),
      { kind: "failed", message: "Nothing to print." },
    ],
  ])("%s", async (_name, pick, failure, expected) => {
    const { files, ctx } = context(pick as () => Promise<string | null>);
    const create =
      failure instanceof JobCancelled ? undefined : worker(async () => Promise.reject(failure ?? new Error("unused")));
    const signal = failure instanceof JobCancelled ? AbortSignal.abort() : undefined;
    const outcome = await exportPdf(ctx, request, { createWorker: create, ...(signal ? { signal } : {}) });
    expect(outcome).toEqual(expected);
    expect(files.writeExport).not.toHaveBeenCalled();
  });

  it("a failing write is logged and shown with the general text", async () => {
    const { files, ctx, log } = context(async () => "/out/Owl.pdf");
    files.writeExport.mockRejectedValueOnce(new Error("disk full"));
    const outcome = await exportPdf(ctx, request, {
      createWorker: worker(async () => ({ bytes: new Uint8Array([1]), pageCount: 1 })),
    });
    expect(outcome).toEqual({ kind: "failed", message: "print.error.save" });
    expect(log.warn).toHaveBeenCalledWith("print.pdf.failed", { error: "Error: disk full" });
  });
});
