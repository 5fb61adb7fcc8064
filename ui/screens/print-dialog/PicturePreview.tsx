// The Picture tab's preview: the picture Save picture would write, drawn at
// the preview's cell size (the chart's larger side near 1100 pixels) and
// fitted into the stage.
import { useEffect, useRef, useState } from "react";
import {
  behindFor,
  FINISHED_PREVIEW_SIDE,
  FINISHED_REDESIGN_DEFAULT,
  finishedPictureOptions,
  previewCellPx,
  renderFinishedLookPreview,
  renderPosterPicture,
  type PrintDocumentRequest,
} from "../../print";
import type { AnyCanvas } from "../../render";
import { Spinner, useBoxSize } from "../../shell/components";
import type { Translate } from "../../shell/text";
import type { PictureChoice } from "./picture-job";

interface Picture {
  readonly canvas: AnyCanvas;
  readonly width: number;
  readonly height: number;
}

const STAGE_PAD = 16;

/**
 * The preview picture of `choice`: the finished piece off this thread (with
 * the chart's edge and drape while the redesign switch is on), the chart's
 * colour blocks on it.
 */
export async function picturePreview(
  request: PrintDocumentRequest,
  choice: Pick<PictureChoice, "look" | "format">,
  signal: AbortSignal,
  redesign = FINISHED_REDESIGN_DEFAULT,
): Promise<Picture | null> {
  if (choice.look === "finished") {
    const options = finishedPictureOptions(redesign);
    return renderFinishedLookPreview(
      request.pattern,
      { ...options, behind: behindFor(choice.format, options.behind) },
      { signal },
    );
  }
  return renderPosterPicture(request, {
    cellPx: previewCellPx(request.pattern),
    maxSide: FINISHED_PREVIEW_SIDE,
    maxPixels: FINISHED_PREVIEW_SIDE * FINISHED_PREVIEW_SIDE,
  });
}

export interface PicturePreviewProps {
  readonly request: PrintDocumentRequest;
  readonly choice: PictureChoice;
  readonly t: Translate;
  readonly log: { warn(event: string, fields?: Readonly<Record<string, unknown>>): void };
  /** The remote switch `finishedLook.redesign`. */
  readonly redesign?: boolean;
}

/**
 * Draws the picture anew when the look or format changes (a change while
 * one is drawn drops that one); a picture that cannot be drawn leaves the
 * stage empty.
 */
export function PicturePreview({ request, choice, t, log, redesign = FINISHED_REDESIGN_DEFAULT }: PicturePreviewProps) {
  const { element: stage, box } = useBoxSize<HTMLDivElement>();
  const canvas = useRef<HTMLCanvasElement>(null);
  const [picture, setPicture] = useState<Picture | "failed" | null>(null);
  const { look, format } = choice;

  useEffect(() => {
    const controller = new AbortController();
    setPicture(null);
    picturePreview(request, { look, format }, controller.signal, redesign).then(
      (made) => controller.signal.aborted || setPicture(made ?? "failed"),
      (error: unknown) => {
        if (controller.signal.aborted) return;
        log.warn("print.picturePreview.failed", { error: String(error) });
        setPicture("failed");
      },
    );
    return () => controller.abort();
  }, [request, look, format, log, redesign]);

  const drawn = picture && picture !== "failed" ? picture : null;
  const scale = drawn
    ? Math.max(0.01, Math.min((box.width - STAGE_PAD) / drawn.width, (box.height - STAGE_PAD) / drawn.height))
    : 0;
  const width = drawn ? Math.max(1, Math.floor(drawn.width * scale)) : 0;
  const height = drawn ? Math.max(1, Math.floor(drawn.height * scale)) : 0;

  useEffect(() => {
    const target = canvas.current;
    if (!drawn || !target || box.width === 0) return;
    const ratio = window.devicePixelRatio || 1;
    target.width = Math.max(1, Math.round(width * ratio));
    target.height = Math.max(1, Math.round(height * ratio));
    const context = target.getContext("2d");
    if (!context) return;
    context.imageSmoothingEnabled = true;
    context.imageSmoothingQuality = "high";
    context.clearRect(0, 0, target.width, target.height);
    context.drawImage(drawn.canvas as CanvasImageSource, 0, 0, target.width, target.height);
  }, [drawn, width, height, box.width]);

  return (
    <div className="vq-print-preview">
      <div ref={stage} className="vq-print-preview__stage vq-print-preview__stage--picture">
        {drawn ? (
          <canvas
            ref={canvas}
            role="img"
            aria-label={t(look === "finished" ? "print.preview.picture.finished" : "print.preview.picture.chart")}
            style={{ width, height }}
          />
        ) : picture === null ? (
          <p>
            <Spinner /> {t("print.preview.picture.drawing")}
          </p>
        ) : null}
      </div>
    </div>
  );
}
