// Printing from the print dialog: the pages go to the system's print window
// through the page's own print command.
import type { PrintDocument, SystemPrintOptions, SystemPrintResult } from "../../print";
import type { Translate } from "../../shell/text";
import type { ExportOutcome, PdfExportContext } from "./export-job";

/** Sends the documents' pages to the system's print window. */
export type SystemPrint = (
  documents: readonly PrintDocument[],
  options: SystemPrintOptions,
) => Promise<SystemPrintResult>;

export type PrintOutcome =
  | { readonly kind: "sent"; readonly pages: number; readonly dpi: number }
  | { readonly kind: "nothing" }
  | Extract<ExportOutcome, { kind: "cancelled" | "failed" }>;

export interface PrintJobContext {
  readonly systemPrint: SystemPrint;
  readonly t: Translate;
  readonly log: PdfExportContext["log"];
  readonly showToast: (toast: { readonly message: string }) => void;
}

/**
 * Runs one system print and says how it ended: sent pages are told in a
 * toast and logged with the resolution they were drawn at; a cancel ends as
 * such; any other failure is logged and gives the print error.
 */
export async function printPages(
  ctx: PrintJobContext,
  documents: readonly PrintDocument[],
  paper: string,
  options: SystemPrintOptions,
): Promise<PrintOutcome> {
  try {
    const { pages, dpi } = await ctx.systemPrint(documents, options);
    if (pages === 0) return { kind: "nothing" };
    ctx.showToast({ message: ctx.t("print.done.sent", { count: pages }) });
    ctx.log.info("print.system", { pages, dpi, paper });
    return { kind: "sent", pages, dpi };
  } catch (error) {
    if ((error as Error | undefined)?.name === "JobCancelled") return { kind: "cancelled" };
    ctx.log.warn("print.print.failed", { error: String(error) });
    return { kind: "failed", message: ctx.t("print.error.print") };
  }
}
