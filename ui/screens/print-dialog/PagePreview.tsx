import { useEffect, useRef, type KeyboardEvent } from "react";
import { printPageTitle, renderPrintPage, type PrintDocument } from "../../print";
import { IconButton, useBoxSize } from "../../shell/components";
import type { Translate } from "../../shell/text";

export interface PagePreviewProps {
  /** The documents whose pages the pager turns, in order; several are numbered as one file. */
  readonly docs: readonly PrintDocument[];
  /** The page over all the documents. */
  readonly pageIndex: number;
  readonly onPage: (index: number) => void;
  readonly t: Translate;
}

const STAGE_PAD = 24;

/** The document holding the page over all documents, and the page's index in it. */
export function pageOf(docs: readonly PrintDocument[], index: number): { doc: PrintDocument; page: number } {
  let page = index;
  for (const doc of docs) {
    if (page < doc.pages.length) return { doc, page };
    page -= doc.pages.length;
  }
  return { doc: docs[docs.length - 1], page: docs[docs.length - 1].pages.length - 1 };
}

/** A page's description; among several documents it starts with its document's title unless it holds it already. */
export function pageDescription(docs: readonly PrintDocument[], index: number): string {
  const { doc, page } = pageOf(docs, index);
  const description = printPageTitle(doc, page);
  const title = doc.info.title;
  return docs.length > 1 && title !== "" && !description.includes(title) ? `${title} · ${description}` : description;
}

/**
 * One page of the documents drawn through the canvas target at the stage's
 * size, with the pager below it. The stage takes the focus: Page Up and
 * Down, the arrows, Home and End turn the pages.
 */
export function PagePreview({ docs, pageIndex, onPage, t }: PagePreviewProps) {
  const { element: stage, box } = useBoxSize<HTMLDivElement>();
  const canvas = useRef<HTMLCanvasElement>(null);
  const total = docs.reduce((sum, one) => sum + one.pages.length, 0);
  const { doc, page } = pageOf(docs, pageIndex);
  const description = pageDescription(docs, pageIndex);

  const scale = Math.max(0.1, Math.min((box.width - STAGE_PAD) / doc.width, (box.height - STAGE_PAD) / doc.height));
  useEffect(() => {
    if (box.width === 0 || !canvas.current) return;
    try {
      renderPrintPage(doc, page, { scale: scale * (window.devicePixelRatio || 1), canvas: canvas.current });
    } catch {
      // A page that cannot be drawn leaves the last picture in place.
    }
  }, [doc, page, scale, box.width]);

  const onKeyDown = (event: KeyboardEvent) => {
    if (event.target !== stage.current) return;
    const next = {
      PageDown: pageIndex + 1,
      ArrowRight: pageIndex + 1,
      PageUp: pageIndex - 1,
      ArrowLeft: pageIndex - 1,
      Home: 0,
      End: total - 1,
    }[event.key];
    if (next === undefined) return;
    event.preventDefault();
    onPage(Math.max(0, Math.min(total - 1, next)));
  };

  return (
    <div className="vq-print-preview">
      <div ref={stage} className="vq-print-preview__stage" tabIndex={0} onKeyDown={onKeyDown}>
        <canvas
          ref={canvas}
          role="img"
          aria-label={t("print.preview.alt", { page: pageIndex + 1, total, description })}
          style={{ width: Math.floor(doc.width * scale), height: Math.floor(doc.height * scale) }}
        />
      </div>
      <div className="vq-print-preview__pager">
        <IconButton
          icon="chevron-left"
          label={t("print.preview.previous")}
          disabled={pageIndex <= 0}
          onClick={() => onPage(pageIndex - 1)}
        />
        <span>{t("print.preview.page", { page: pageIndex + 1, total })}</span>
        <IconButton
          icon="chevron-right"
          label={t("print.preview.next")}
          disabled={pageIndex >= total - 1}
          onClick={() => onPage(pageIndex + 1)}
        />
        <span className="vq-print-preview__title">{description}</span>
      </div>
    </div>
  );
}
