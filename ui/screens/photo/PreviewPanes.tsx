import { useEffect, useLayoutEffect, useRef, useState, type KeyboardEvent, type ReactNode } from "react";
import { SegmentedControl } from "../../shell/components";
import { useCore, useLayout } from "../../shell/core";
import { paneForStep, panesMode, type PaneName, type PanesMode } from "./panes";
import type { PhotoStep } from "./state";
import "./preview-panes.css";

const rootFontPx = () => parseFloat(getComputedStyle(document.documentElement).fontSize) || 16;

/**
 * The photo and chart panes: side by side when the previews area is wide
 * enough (measured again as it resizes), else one at a time with a "Show"
 * switch; a step change shows that step's pane.
 */
export function PreviewPanes({
  step,
  photo,
  chart,
  onPhotoKey,
}: {
  readonly step: PhotoStep;
  readonly photo: ReactNode;
  readonly chart: ReactNode;
  /** A key pressed within the photo pane. */
  readonly onPhotoKey?: (event: KeyboardEvent) => void;
}) {
  const { t } = useCore();
  const { layout } = useLayout();
  const area = useRef<HTMLDivElement>(null);
  const [width, setWidth] = useState<number | null>(null);
  const [shown, setShown] = useState<PaneName>(paneForStep(step));
  useEffect(() => setShown(paneForStep(step)), [step]);
  useLayoutEffect(() => {
    const element = area.current;
    if (!element) return;
    const measure = () => setWidth(element.clientWidth);
    measure();
    const observer = new ResizeObserver(measure);
    observer.observe(element);
    return () => observer.disconnect();
  }, []);

  const mode: PanesMode = width === null ? "both" : panesMode(layout, width, rootFontPx());
  const hidden = (pane: PaneName) => mode === "switch" && shown !== pane;
  return (
    <div className="vq-photo__previews" data-mode={mode} ref={area}>
      {mode === "switch" && (
        <SegmentedControl
          label={t("photo.preview.show")}
          value={shown}
          onChange={(pane) => setShown(pane as PaneName)}
          options={[
            { value: "photo", label: t("photo.preview.photo") },
            { value: "chart", label: t("photo.preview.chart") },
          ]}
        />
      )}
      <section
        className="vq-photo__pane"
        data-pane="photo"
        aria-label={t("photo.preview.photo")}
        hidden={hidden("photo")}
        tabIndex={-1}
        onKeyDown={onPhotoKey}
      >
        {photo}
      </section>
      <section
        className="vq-photo__pane"
        data-pane="chart"
        aria-label={t("photo.preview.chart")}
        hidden={hidden("chart")}
      >
        <h2 className="vq-photo__pane-title">{t("photo.preview.chart")}</h2>
        {chart}
      </section>
    </div>
  );
}
