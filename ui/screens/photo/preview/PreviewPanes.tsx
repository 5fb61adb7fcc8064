import { useEffect, useLayoutEffect, useRef, useState, type KeyboardEvent, type ReactNode } from "react";
import { SegmentedControl } from "../../../shell/components";
import { useCore, useLayout } from "../../../shell/core";
import { paneForStep, panesMode, type PaneName, type PanesMode } from "../settings/panes";
import type { PhotoStep } from "../settings/state";
import "./preview-panes.css";

const rootFontPx = () => parseFloat(getComputedStyle(document.documentElement).fontSize) || 16;

/** A portrait's one pane, held by the screen: the original photo or the stitch preview. */
export interface PortraitPane {
  readonly shown: PaneName;
  readonly onShown: (pane: PaneName) => void;
}

/**
 * The photo and chart panes: side by side when the previews area is wide
 * enough (measured again as it resizes), else one at a time with a "Show"
 * switch; a step change shows that step's pane. A portrait shows one pane
 * at a time, chosen with "Original or stitch preview".
 */
export function PreviewPanes({
  step,
  photo,
  chart,
  onPhotoKey,
  portrait = null,
}: {
  readonly step: PhotoStep;
  readonly photo: ReactNode;
  readonly chart: ReactNode;
  /** A key pressed within the photo pane. */
  readonly onPhotoKey?: (event: KeyboardEvent) => void;
  readonly portrait?: PortraitPane | null;
}) {
  const { t } = useCore();
  const { layout } = useLayout();
  const area = useRef<HTMLDivElement>(null);
  const [width, setWidth] = useState<number | null>(null);
  const [ownShown, setOwnShown] = useState<PaneName>(paneForStep(step));
  const shown = portrait?.shown ?? ownShown;
  const setShown = portrait?.onShown ?? setOwnShown;
  useEffect(() => setOwnShown(paneForStep(step)), [step]);
  useLayoutEffect(() => {
    const element = area.current;
    if (!element) return;
    const measure = () => setWidth(element.clientWidth);
    measure();
    const observer = new ResizeObserver(measure);
    observer.observe(element);
    return () => observer.disconnect();
  }, []);

  const mode: PanesMode =
    width === null && !portrait ? "both" : panesMode(layout, width ?? 0, rootFontPx(), portrait !== null);
  const photoLabel = t(portrait ? "portrait.original" : "photo.preview.photo");
  const hidden = (pane: PaneName) => mode === "switch" && shown !== pane;
  return (
    <div className="vq-photo__previews" data-mode={mode} ref={area}>
      {mode === "switch" && (
        <SegmentedControl
          label={t(portrait ? "portrait.preview.source" : "photo.preview.show")}
          value={shown}
          onChange={(pane) => setShown(pane as PaneName)}
          options={[
            { value: "photo", label: photoLabel },
            { value: "chart", label: t("photo.preview.chart") },
          ]}
        />
      )}
      <section
        className="vq-photo__pane"
        data-pane="photo"
        aria-label={photoLabel}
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
        <h2 className="vq-photo__pane-title">{t(portrait ? "photo.preview.title" : "photo.preview.chart")}</h2>
        {chart}
      </section>
    </div>
  );
}
