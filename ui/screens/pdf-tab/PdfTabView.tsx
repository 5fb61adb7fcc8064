import { useEffect, useRef, useState, type KeyboardEvent } from "react";
import type { PdfTab } from "../../app/manager";
import { isComplete, isDone } from "../../app/progress";
import { Button, Spinner } from "../../shell/components";
import { useCore } from "../../shell/core";
import { ProgressTrackBar } from "../../shell/progress";
import { PdfToolbar } from "./PdfToolbar";
import { usePageDrawing } from "./use-page-drawing";
import { usePageTracker } from "./use-page-tracker";
import { usePdfLoad } from "./use-pdf-load";
import { DEFAULT_ZOOM_STEP, pageForKey, type FitMode, type Size } from "./view-model";
import "./pdf-tab.css";

const isTextField = (target: EventTarget | null) =>
  target instanceof Element && target.closest("input, textarea, select, [contenteditable=true]") !== null;

/** Undo with Control or Command and Z; redo with Shift added, or Control and Y off the Mac. */
function historyKey(event: KeyboardEvent, mac: boolean): "undo" | "redo" | null {
  const mod = mac ? event.metaKey : event.ctrlKey;
  if (!mod || event.altKey) return null;
  const key = event.key.toLowerCase();
  if (key === "z") return event.shiftKey ? "redo" : "undo";
  if (key === "y" && !mac && !event.shiftKey) return "redo";
  return null;
}

/**
 * A PDF pattern in a tab of its own: one page at a time, fitted to the width
 * or the whole page and zoomed in steps, with pages marked done and the
 * place kept in the progress store so the pattern reopens where it was left.
 */
export function PdfTabView({ tab, active }: { readonly tab: PdfTab; readonly active: boolean }) {
  const core = useCore();
  const { t } = core;
  const { state, retry } = usePdfLoad(core, tab.path);
  const pdf = state.kind === "ready" ? state.pdf : null;
  const tracker = usePageTracker(core, tab, pdf?.pages ?? null);
  const [fit, setFit] = useState<FitMode>("width");
  const [zoomStep, setZoomStep] = useState(DEFAULT_ZOOM_STEP);
  const stageRef = useRef<HTMLDivElement>(null);
  const canvasRef = useRef<HTMLCanvasElement>(null);
  const stage = useStageSize(stageRef);

  const total = pdf?.pages ?? 0;
  const page = tracker?.at ?? 0;
  const pageError = usePageDrawing(canvasRef, { pdf, page, stage, fit, zoomStep, active }, core.log);
  const record = tracker?.current ?? null;
  const done = record !== null && isDone(record, page);
  const alt = t("reader.page.alt", { page: page + 1, total, name: tab.name });

  const onStageKey = (event: KeyboardEvent) => {
    if (event.target !== event.currentTarget || !tracker || event.ctrlKey || event.metaKey || event.altKey) return;
    const to = pageForKey(event.key, page, total);
    if (to === null) return;
    event.preventDefault();
    tracker.goTo(to);
  };
  const onTabKey = (event: KeyboardEvent) => {
    const which = tracker && !isTextField(event.target) ? historyKey(event, core.platform === "macos") : null;
    if (!which || !tracker) return;
    event.preventDefault();
    event.stopPropagation();
    void (which === "undo" ? tracker.undo() : tracker.redo());
  };
  const startOver = () => {
    if (!tracker) return;
    const count = tracker.current.done.length;
    if (!tracker.reset()) return;
    core.overlays.showToast({
      message: t("reader.startedOver", { count }),
      action: { label: t("toast.undo"), run: () => void tracker.undo() },
    });
  };

  return (
    <section
      id={`view-${tab.id}`}
      role="tabpanel"
      aria-labelledby={`tab-${tab.id}`}
      className="vq-pdf-tab"
      hidden={!active}
      onKeyDown={onTabKey}
    >
      <PdfToolbar
        t={t}
        page={page}
        total={total}
        zoomStep={zoomStep}
        fit={fit}
        onPage={(to) => tracker?.goTo(to)}
        onZoom={setZoomStep}
        onFit={setFit}
      />
      <div
        ref={stageRef}
        className="vq-pdf-tab__stage"
        tabIndex={0}
        aria-label={alt}
        onKeyDown={onStageKey}
        data-state={state.kind}
      >
        {state.kind === "loading" && (
          <div className="vq-pdf-tab__loading">
            <Spinner />
            <span>{t("reader.loading", { name: tab.name })}</span>
          </div>
        )}
        {state.kind === "failed" && (
          <div className="vq-pdf-tab__failure" role="alert" data-reason={state.reason}>
            <p>{t(`reader.error.${state.reason}`)}</p>
            <Button icon="refresh-cw" onClick={retry}>
              {t("reader.retry")}
            </Button>
          </div>
        )}
        {state.kind === "ready" && (
          <div className="vq-pdf-tab__paper" data-page={page + 1}>
            <canvas ref={canvasRef} role="img" aria-label={alt} />
            {done && <span className="vq-pdf-tab__stamp">{t("reader.pageDone")}</span>}
            {pageError && (
              <p className="vq-pdf-tab__page-error" role="status">
                {t("reader.error.page")}
              </p>
            )}
          </div>
        )}
      </div>
      {tracker && record && (
        <ProgressTrackBar
          translate={t}
          line={page + 1}
          total={record.total}
          percent={tracker.percent}
          complete={isComplete(record)}
          canMark
          unitLabel={t("reader.pagesUnit", { count: record.total })}
          nextLabel={t("progress.next.pages")}
          onBack={() => void tracker.back()}
          onNext={() => void tracker.next()}
          onReset={startOver}
          extra={
            <Button
              variant="big"
              icon={done ? "circle-check" : "check"}
              active={done}
              fullWidth
              onClick={() => void tracker.mark(page, !done)}
            >
              {t(done ? "reader.markPage.undo" : "reader.markPage")}
            </Button>
          }
        />
      )}
    </section>
  );
}

/** The stage's size, followed as the window changes; null until laid out. */
function useStageSize(ref: React.RefObject<HTMLDivElement | null>): Size | null {
  const [size, setSize] = useState<Size | null>(null);
  useEffect(() => {
    const element = ref.current;
    if (!element) return;
    const observer = new ResizeObserver(([entry]) => {
      const box = entry?.contentRect;
      if (box)
        setSize((old) =>
          old && old.width === box.width && old.height === box.height ? old : { width: box.width, height: box.height },
        );
    });
    observer.observe(element);
    return () => observer.disconnect();
  }, [ref]);
  return size;
}
