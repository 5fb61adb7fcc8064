import { useEffect, useState, type RefObject } from "react";
import type { AppLog } from "../../shell/log";
import { PdfDrawCancelled, type OpenPdf } from "./pdf-document";
import { pageScale, type FitMode, type Size } from "./view-model";

export interface DrawRequest {
  readonly pdf: OpenPdf | null;
  /** From 0. */
  readonly page: number;
  readonly stage: Size | null;
  readonly fit: FitMode;
  readonly zoomStep: number;
  readonly active: boolean;
}

/**
 * Draws the shown page whenever what it depends on changes, only while the
 * tab is active and the stage has a size. A drawing still running is
 * cancelled first, which is no error; any other failure is logged and
 * answered with true (the page error).
 */
export function usePageDrawing(
  canvas: RefObject<HTMLCanvasElement | null>,
  request: DrawRequest,
  log: AppLog,
): boolean {
  const [failed, setFailed] = useState(false);
  const { pdf, page, stage, fit, zoomStep, active } = request;
  const stageWidth = stage?.width ?? 0;
  const stageHeight = stage?.height ?? 0;
  useEffect(() => {
    const target = canvas.current;
    if (!pdf || !active || stageWidth <= 0 || stageHeight <= 0 || !target) return;
    setFailed(false);
    let drawing: { cancel(): void } | null = null;
    let stopped = false;
    void (async () => {
      try {
        const size = await pdf.pageSize(page + 1);
        if (stopped) return;
        const scale = pageScale({ width: stageWidth, height: stageHeight }, size, fit, zoomStep);
        const ratio = window.devicePixelRatio || 1;
        const run = pdf.draw(page + 1, target, scale * ratio);
        drawing = run;
        target.style.width = `${Math.floor(size.width * scale)}px`;
        target.style.height = `${Math.floor(size.height * scale)}px`;
        await run.done;
      } catch (error) {
        if (error instanceof PdfDrawCancelled || stopped) return;
        log.warn("pdf.page.failed", { page: page + 1, error: String(error) });
        setFailed(true);
      }
    })();
    return () => {
      stopped = true;
      drawing?.cancel();
    };
  }, [canvas, pdf, page, stageWidth, stageHeight, fit, zoomStep, active, log]);
  return failed;
}
