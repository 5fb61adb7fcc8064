// The preview's document, laid out on the interface thread in slices, so
// that a large chart never holds the thread long enough to stall the
// dialog. The exports lay out their own copy of the same document.
import { useEffect, useState } from "react";
import {
  buildPrintDocumentInSlices,
  prepareChartPreview,
  throwIfCancelled,
  yieldToInterface,
  type PrintDocument,
  type PrintDocumentRequest,
} from "../../print";

export interface PreviewDocument {
  /** The last document laid out: the current request's, else the one before it while the new one is laid out. */
  readonly doc: PrintDocument | "failed" | null;
  /** `doc` is the current request's. */
  readonly current: boolean;
}

/** The document laid out, then its chart's picture made ready for drawing in a task of its own, apart from the cover's drawing. */
async function layOut(request: PrintDocumentRequest, signal: AbortSignal): Promise<PrintDocument> {
  const doc = await buildPrintDocumentInSlices(request, { signal });
  await yieldToInterface();
  throwIfCancelled(signal);
  prepareChartPreview(doc.picture);
  return doc;
}

/**
 * The document of `request` (null: not everything it needs is there yet),
 * built anew whenever the request changes; a change while a build runs
 * stops that build at its next pause. Until the new document is ready the
 * last one stays in view, so the preview does not flicker as settings
 * change. A build that throws is logged and marks the document failed.
 */
export function usePreviewDocument(
  request: PrintDocumentRequest | null,
  log: { warn(event: string, fields?: Readonly<Record<string, unknown>>): void },
): PreviewDocument {
  const [built, setBuilt] = useState<{
    readonly of: PrintDocumentRequest;
    readonly doc: PrintDocument | "failed";
  } | null>(null);
  useEffect(() => {
    if (!request) return;
    const controller = new AbortController();
    layOut(request, controller.signal).then(
      (doc) => controller.signal.aborted || setBuilt({ of: request, doc }),
      (reason: unknown) => {
        if (controller.signal.aborted) return;
        log.warn("print.prepare.failed", { error: String(reason).slice(0, 120) });
        setBuilt({ of: request, doc: "failed" });
      },
    );
    return () => controller.abort();
  }, [request, log]);
  return { doc: built?.doc ?? null, current: built !== null && built.of === request };
}
