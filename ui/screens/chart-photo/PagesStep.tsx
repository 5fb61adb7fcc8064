// The pages step of a PDF: a tile per page to choose the pages that hold
// the chart, in page order.
import { useEffect, useRef } from "react";
import type { PdfPageEntry } from "../../pdf";
import { useCore } from "../../shell/core";
import { putPixels } from "./draw";

export interface PagesStepProps {
  readonly pages: readonly PdfPageEntry[];
  readonly selected: readonly number[];
  readonly onSelected: (selected: number[]) => void;
}

/** The selection with the page toggled, kept in page order. */
export const togglePage = (selected: readonly number[], index: number): number[] =>
  selected.includes(index) ? selected.filter((i) => i !== index) : [...selected, index].sort((a, b) => a - b);

export function PagesStep({ pages, selected, onSelected }: PagesStepProps) {
  const { t } = useCore();
  return (
    <div className="vq-cphoto__pages">
      <h2>{t("chartPhoto.pages.which")}</h2>
      <p className="vq-cphoto__note">
        {selected.length > 1 ? t("chartPhoto.pages.willJoin", { n: selected.length }) : t("chartPhoto.pages.tapToAdd")}
      </p>
      {pages.some((p) => p.kind === "drawn") && <p className="vq-cphoto__note">{t("chartPhoto.pages.exact")}</p>}
      <div className="vq-cphoto__page-tiles">
        {pages.map((page) => (
          <button
            key={page.index}
            type="button"
            className="vq-cphoto__page"
            aria-pressed={selected.includes(page.index)}
            onClick={() => onSelected(togglePage(selected, page.index))}
          >
            <Thumb entry={page} />
            <span>{t("chartPhoto.pages.page", { n: page.index + 1 })}</span>
            <span className="vq-cphoto__note">{t(`chartPhoto.pages.kind.${page.kind}`)}</span>
          </button>
        ))}
      </div>
    </div>
  );
}

function Thumb({ entry }: { readonly entry: PdfPageEntry }) {
  const canvas = useRef<HTMLCanvasElement>(null);
  useEffect(() => {
    if (canvas.current) putPixels(canvas.current, entry.thumb.width, entry.thumb.height, entry.thumb.data);
  }, [entry]);
  return <canvas ref={canvas} className="vq-cphoto__thumb" aria-hidden="true" />;
}
