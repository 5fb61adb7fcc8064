import { useCallback, useEffect, useRef, useState } from "react";
import type { AppCore } from "../../shell/core";
import { openPdf, PdfOpenError, type OpenPdf, type PdfFailure } from "./pdf-document";

export type PdfLoadState =
  | { readonly kind: "loading" }
  | { readonly kind: "failed"; readonly reason: PdfFailure }
  | { readonly kind: "ready"; readonly pdf: OpenPdf };

type LoadPorts = Pick<AppCore, "log"> & {
  readonly services: { readonly files: Pick<AppCore["services"]["files"], "read"> };
};

/** Reads and opens the PDF at `path`, and closes it when the tab goes or a new load starts. */
export async function loadPdf(core: LoadPorts, path: string): Promise<OpenPdf | PdfFailure> {
  let bytes: Uint8Array;
  try {
    bytes = await core.services.files.read(path);
  } catch (error) {
    core.log.warn("pdf.read.failed", { error: String(error) });
    return "missing";
  }
  try {
    return await openPdf(bytes);
  } catch (error) {
    const reason = error instanceof PdfOpenError ? error.reason : "unexpected";
    core.log.warn("pdf.open.failed", { reason });
    return reason;
  }
}

/** The tab's document: loading, failed with a reason, or ready; `retry` loads again. */
export function usePdfLoad(
  core: LoadPorts,
  path: string,
): { readonly state: PdfLoadState; readonly retry: () => void } {
  const [state, setState] = useState<PdfLoadState>({ kind: "loading" });
  const [attempt, setAttempt] = useState(0);
  const coreRef = useRef(core);
  useEffect(() => {
    let live = true;
    let opened: OpenPdf | null = null;
    setState({ kind: "loading" });
    void loadPdf(coreRef.current, path).then((result) => {
      if (typeof result === "string") {
        if (live) setState({ kind: "failed", reason: result });
      } else if (!live) {
        void result.close();
      } else {
        opened = result;
        setState({ kind: "ready", pdf: result });
      }
    });
    return () => {
      live = false;
      void opened?.close();
    };
  }, [path, attempt]);
  const retry = useCallback(() => setAttempt((n) => n + 1), []);
  return { state, retry };
}
