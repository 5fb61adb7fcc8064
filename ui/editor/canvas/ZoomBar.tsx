import { forwardRef, useRef, useState, type KeyboardEvent, type PointerEvent } from "react";
import { useEditor } from "../view-kit/context";
import { setZoomPercent, zoomPercent, zoomPercentLimits } from "../core/view";
import { useViewRevision } from "../view-kit/use-store";
import { parseZoomField, percentAtPosition, sliderPosition, zoomFieldText } from "./zoom-scale";

/**
 * The zoom card at the bottom of the canvas: a logarithmic slider between
 * the controller's limits, out, in and fit buttons, and the percent button
 * that turns into a field. Keys pressed inside it stay inside it.
 */
export const ZoomBar = forwardRef<HTMLDivElement>(function ZoomBar(_, ref) {
  const { core, host, run } = useEditor();
  const t = host.t;
  useViewRevision(core);
  const limits = zoomPercentLimits(core);
  const percent = zoomPercent(core);
  const track = useRef<HTMLDivElement>(null);
  const percentButton = useRef<HTMLButtonElement>(null);
  const [editing, setEditing] = useState<string | null>(null);
  const [invalid, setInvalid] = useState(false);

  const setFromPointer = (event: PointerEvent<HTMLDivElement>): void => {
    const box = track.current?.getBoundingClientRect();
    if (!box || box.width <= 0) return;
    setZoomPercent(core, percentAtPosition((event.clientX - box.left) / box.width, limits));
  };

  const onSliderKey = (event: KeyboardEvent<HTMLDivElement>): void => {
    if (event.altKey || event.ctrlKey || event.metaKey) return;
    const action: Record<string, () => void> = {
      ArrowRight: () => run("view.zoomIn"),
      ArrowUp: () => run("view.zoomIn"),
      ArrowLeft: () => run("view.zoomOut"),
      ArrowDown: () => run("view.zoomOut"),
      Home: () => setZoomPercent(core, limits.min),
      End: () => setZoomPercent(core, limits.max),
    };
    const act = action[event.key];
    if (!act) return;
    event.preventDefault();
    act();
  };

  const closeField = (): void => {
    setEditing(null);
    setInvalid(false);
  };

  const onFieldKey = (event: KeyboardEvent<HTMLInputElement>): void => {
    if (event.key === "Escape") {
      event.preventDefault();
      closeField();
      percentButton.current?.focus();
      return;
    }
    if (event.key !== "Enter") return;
    event.preventDefault();
    const value = parseZoomField(editing ?? "", limits);
    if (value === null) {
      setInvalid(true);
      return;
    }
    setZoomPercent(core, value);
    closeField();
    requestAnimationFrame(() => percentButton.current?.focus());
  };

  const position = sliderPosition(percent, limits);
  const rounded = { min: Math.round(limits.min), max: Math.round(limits.max) };
  return (
    <div
      ref={ref}
      className="vqe-zoom-bar"
      role="group"
      aria-label={t("zoom.bar")}
      onKeyDown={(e) => e.stopPropagation()}
    >
      <button
        type="button"
        className="vqe-zoom-step"
        aria-label={t("zoom.slider.out")}
        onClick={() => run("view.zoomOut")}
      >
        −
      </button>
      <div
        ref={track}
        className="vqe-zoom-slider"
        role="slider"
        tabIndex={0}
        aria-label={t("zoom.slider")}
        aria-valuemin={rounded.min}
        aria-valuemax={rounded.max}
        aria-valuenow={Math.round(percent)}
        aria-valuetext={t("zoom.percent", { percent: Math.round(percent) })}
        onKeyDown={onSliderKey}
        onPointerDown={(e) => {
          if (e.button !== 0 || !e.isPrimary) return;
          e.currentTarget.focus();
          e.currentTarget.setPointerCapture?.(e.pointerId);
          setFromPointer(e);
        }}
        onPointerMove={(e) => {
          if (e.currentTarget.hasPointerCapture?.(e.pointerId)) setFromPointer(e);
        }}
        onPointerUp={(e) => {
          if (e.currentTarget.hasPointerCapture?.(e.pointerId)) setFromPointer(e);
        }}
      >
        <div className="vqe-zoom-fill" style={{ width: `${position * 100}%` }} />
        <div className="vqe-zoom-thumb" style={{ left: `${position * 100}%` }} />
      </div>
      <button
        type="button"
        className="vqe-zoom-step"
        aria-label={t("zoom.slider.in")}
        onClick={() => run("view.zoomIn")}
      >
        +
      </button>
      {editing === null ? (
        <button
          ref={percentButton}
          type="button"
          className="vqe-zoom-percent"
          aria-label={t("zoom.slider.edit")}
          onClick={() => setEditing(zoomFieldText(percent))}
        >
          {t("zoom.percent", { percent: Math.round(percent) })}
        </button>
      ) : (
        <span className="vqe-zoom-field">
          <input
            autoFocus
            className="vqe-zoom-input"
            aria-label={t("zoom.slider.edit")}
            aria-invalid={invalid}
            value={editing}
            onChange={(e) => {
              setEditing(e.target.value);
              setInvalid(false);
            }}
            onKeyDown={onFieldKey}
            onBlur={closeField}
          />
          {invalid ? (
            <span role="alert" className="vqe-zoom-alert">
              {t("zoom.slider.invalid", rounded)}
            </span>
          ) : null}
        </span>
      )}
      <button type="button" className="vqe-zoom-fit" onClick={() => run("view.zoomFit")}>
        {t("zoom.slider.fit")}
      </button>
    </div>
  );
});
