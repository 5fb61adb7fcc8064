// Saving the print document as a PDF file from the print dialog: the place
// is picked first, then the worker prepares the file, then it is written.
import { ExportExtensionError } from "../../base/services/errors";
import type { FilesGroup } from "../../base/services/types";
import {
  JobCancelled,
  printDocumentsPdf,
  runPrintPdf,
  saveExportFile,
  type PrintDocument,
  type PrintFontSet,
  type PrintPdfOptions,
  type PrintPrepareError,
  type PrintPdfRequest,
  type RunPrepareOptions,
} from "../../print";
import type { Translate } from "../../shell/text";

export interface PdfExportContext {
  readonly files: Pick<FilesGroup, "inMemory" | "pickExportLocation" | "writeExport" | "basename" | "dirname">;
  readonly t: Translate;
  readonly log: {
    info(event: string, fields?: Readonly<Record<string, unknown>>): void;
    warn(event: string, fields?: Readonly<Record<string, unknown>>): void;
  };
  /** The tab's name (the suggested file name) and its file, when saved. */
  readonly tabName: string;
  readonly tabPath: string | null;
}

export type ExportOutcome =
  | { readonly kind: "saved"; readonly path: string; readonly pages: number }
  | { readonly kind: "dismissed" }
  | { readonly kind: "cancelled" }
  | { readonly kind: "failed"; readonly message: string };

/**
 * Runs one PDF export and says how it ended, in the words the dialog shows:
 * a dismissed picker ends quietly, a cancel writes nothing, a name with
 * another extension and every other failure give their messages (the
 * latter also logged).
 */
export function exportPdf(
  ctx: PdfExportContext,
  request: PrintPdfRequest,
  options: RunPrepareOptions,
): Promise<ExportOutcome> {
  return savePdf(ctx, () => runPrintPdf(request, options));
}

/** Saves documents already laid out as one PDF file, written on this thread page by page; it ends as `exportPdf` does. */
export function exportDocumentsPdf(
  ctx: PdfExportContext,
  documents: readonly PrintDocument[],
  fonts: PrintFontSet,
  options: PrintPdfOptions,
): Promise<ExportOutcome> {
  return savePdf(
    ctx,
    async () => ({
      bytes: await printDocumentsPdf(documents, fonts, options),
      pageCount: documents.reduce((sum, doc) => sum + doc.pages.length, 0),
    }),
    { documents: documents.length },
  );
}

async function savePdf(
  ctx: PdfExportContext,
  make: () => Promise<{ readonly bytes: Uint8Array; readonly pageCount: number }>,
  logged: Readonly<Record<string, number>> = {},
): Promise<ExportOutcome> {
  const { files, t } = ctx;
  let pages = 0;
  try {
    const path = await saveExportFile(
      {
        files,
        title: t("print.action.pdf").replace(/…$/, ""),
        suggestedName: `${ctx.tabName}.pdf`,
        filterName: t("print.fileFilter.pdf"),
        ...(ctx.tabPath ? { defaultFolder: files.dirname(ctx.tabPath) } : {}),
      },
      "pdf",
      async () => {
        const result = await make();
        pages = result.pageCount;
        return result.bytes;
      },
    );
    if (!path) return { kind: "dismissed" };
    ctx.log.info("print.pdf.saved", { pages, ...logged });
    return { kind: "saved", path, pages };
  } catch (error) {
    if (error instanceof JobCancelled) return { kind: "cancelled" };
    if (error instanceof ExportExtensionError)
      return { kind: "failed", message: t("print.error.extension", { ext: "pdf" }) };
    ctx.log.warn("print.pdf.failed", { error: String(error) });
    if ((error as PrintPrepareError | undefined)?.name === "PrintPrepareError")
      return { kind: "failed", message: (error as Error).message };
    return { kind: "failed", message: t("print.error.save") };
  }
}
