import { Button } from "../../shell/components";
import type { Translate } from "../../shell/text";
import { ZOOM_STEPS, type FitMode } from "./view-model";

export interface PdfToolbarProps {
  readonly t: Translate;
  /** From 0. */
  readonly page: number;
  readonly total: number;
  readonly zoomStep: number;
  readonly fit: FitMode;
  readonly onPage: (page: number) => void;
  readonly onZoom: (step: number) => void;
  readonly onFit: (fit: FitMode) => void;
}

/** Page steps, the page label, zoom steps and the two fit modes. */
export function PdfToolbar({ t, page, total, zoomStep, fit, onPage, onZoom, onFit }: PdfToolbarProps) {
  const last = ZOOM_STEPS.length - 1;
  return (
    <div className="vq-pdf-tab__toolbar" role="toolbar">
      <Button
        size="sm"
        icon="chevron-left"
        aria-label={t("reader.page.prev")}
        disabled={page <= 0}
        onClick={() => onPage(page - 1)}
      />
      <span className="vq-pdf-tab__page-label" aria-live="polite">
        {total > 0 ? t("reader.page.label", { page: page + 1, total }) : ""}
      </span>
      <Button
        size="sm"
        icon="chevron-right"
        aria-label={t("reader.page.next")}
        disabled={page >= total - 1}
        onClick={() => onPage(page + 1)}
      />
      <span className="vq-pdf-tab__spacer" />
      <Button size="sm" disabled={zoomStep <= 0} onClick={() => onZoom(zoomStep - 1)}>
        {t("reader.zoomOut")}
      </Button>
      <span className="vq-pdf-tab__zoom">
        {t("reader.zoom.value", { percent: Math.round((ZOOM_STEPS[zoomStep] ?? 1) * 100) })}
      </span>
      <Button size="sm" disabled={zoomStep >= last} onClick={() => onZoom(zoomStep + 1)}>
        {t("reader.zoomIn")}
      </Button>
      <Button size="sm" variant="ghost" active={fit === "width"} onClick={() => onFit("width")}>
        {t("reader.zoom.fitWidth")}
      </Button>
      <Button size="sm" variant="ghost" active={fit === "page"} onClick={() => onFit("page")}>
        {t("reader.zoom.fitPage")}
      </Button>
    </div>
  );
}
