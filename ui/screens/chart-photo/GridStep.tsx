// The grid step: the picture with its four corner handles and the squares
// read from it, the count, the chart's kind, and brightness and contrast.
import { useEffect, useRef, useState, type KeyboardEvent, type PointerEvent } from "react";
import type { ChartRead, ChartReadMode, ChartReadRequestOptions, Quad } from "../../chart-read";
import { toneCurve } from "../../photo";
import { BetaBadge, Button, Slider, useLinearFilter } from "../../shell/components";
import { useCore } from "../../shell/core";
import { drawDisplay, putPixels, readPixels } from "./draw";
import type { Frame } from "./load";
import { stepperGrid } from "./model";

/** Corners as fractions of the frame: top left, top right, bottom right, bottom left. */
export type Corners = readonly [number, number][];

export const START_CORNERS: Corners = [
  [0.06, 0.06],
  [0.94, 0.06],
  [0.94, 0.94],
  [0.06, 0.94],
];
const CORNER_NAMES = ["tl", "tr", "br", "bl"] as const;
const MAGNIFIER = 140;

/** A read's grid corners as fractions of the frame. */
export const cornersOf = (quad: Quad, frame: Frame): Corners =>
  quad.map((p) => [clamp(p.x / frame.width), clamp(p.y / frame.height)]);

/** Corners in frame pixels. */
export const quadOf = (corners: Corners, frame: Frame): Quad =>
  corners.map(([x, y]) => ({ x: x * frame.width, y: y * frame.height })) as unknown as Quad;

const clamp = (v: number) => Math.min(1, Math.max(0, v));

/** A handle moved by an arrow key: 0.005 of the frame, 0.02 with Shift; null for other keys. */
export function cornerForKey(corner: [number, number], key: string, shift: boolean): [number, number] | null {
  const step = shift ? 0.02 : 0.005;
  const [dx, dy] =
    { ArrowLeft: [-1, 0], ArrowRight: [1, 0], ArrowUp: [0, -1], ArrowDown: [0, 1] }[key] ?? ([0, 0] as const);
  if (dx === 0 && dy === 0) return null;
  return [clamp(corner[0] + dx * step), clamp(corner[1] + dy * step)];
}

export interface GridStepProps {
  readonly frame: Frame | null;
  readonly options: ChartReadRequestOptions;
  readonly onOptions: (options: ChartReadRequestOptions) => void;
  readonly corners: Corners;
  readonly onCorners: (corners: Corners) => void;
  /** The read of the current frame and options, when there is one. */
  readonly result: ChartRead | null;
  readonly updating: boolean;
  readonly error: "noGrid" | "invalid" | null;
  readonly confirmBelow: number;
  readonly symbolBeta: boolean;
  readonly onChooseAnother: () => void;
}

export function GridStep(props: GridStepProps) {
  const { t } = useCore();
  const { frame, options, result, error } = props;
  const noGrid = error === "noGrid" || (result === null && error !== null);
  const shown = options.grid ?? (result ? { cols: result.grid.cols, rows: result.grid.rows } : null);
  const mode = options.mode && options.mode !== "auto" ? options.mode : (result?.mode ?? "color");
  const [choosingMode, setChoosingMode] = useState(false);
  const step = (side: "cols" | "rows", delta: -1 | 1) => {
    const grid = stepperGrid(shown, side, delta);
    if (grid) props.onOptions({ ...options, grid });
  };
  const stepper = (side: "cols" | "rows", labelKey: string) => {
    const label = t(labelKey);
    const value = shown?.[side] ?? 0;
    // Both counts must be known before either is changed: a grid of no rows is never sent.
    const known = Boolean(shown && shown.cols > 0 && shown.rows > 0);
    return (
      <div className="vq-cphoto__stepper" role="group" aria-label={label}>
        <span>{label}</span>
        <Button size="sm" aria-label={`${label} -1`} disabled={!known || value <= 1} onClick={() => step(side, -1)}>
          −
        </Button>
        <output aria-label={label}>{value > 0 ? value : ""}</output>
        <Button size="sm" aria-label={`${label} +1`} disabled={!known} onClick={() => step(side, 1)}>
          +
        </Button>
      </div>
    );
  };
  const setMode = (next: ChartReadMode) => {
    props.onOptions({ ...options, mode: next });
    setChoosingMode(false);
  };

  return (
    <div className="vq-cphoto__panes">
      <section className="vq-cphoto__pane" aria-label={t("chartPhoto.photo")}>
        <h2>{t("chartPhoto.photo")}</h2>
        {frame && <CornerView {...props} frame={frame} />}
      </section>
      <section className="vq-cphoto__pane" aria-label={t("chartPhoto.preview")}>
        <h2>
          {t("chartPhoto.preview")}{" "}
          {props.updating && <span className="vq-tag vq-cphoto__tag">{t("chartPhoto.updating")}</span>}
        </h2>
        {result ? (
          <ReadPreview read={result} />
        ) : (
          <p className="vq-cphoto__note">{t("chartPhoto.grid.emptyPreview")}</p>
        )}
      </section>
      <section className="vq-cphoto__side">
        {noGrid ? (
          <div role="alert">
            <h2>{t("chartPhoto.grid.noGridTitle")}</h2>
            <p>{t("chartPhoto.grid.noGridBody")}</p>
            <p>{t("chartPhoto.grid.noGridHint")}</p>
            <Button onClick={props.onChooseAnother}>{t("chartPhoto.grid.chooseAnother")}</Button>
          </div>
        ) : (
          <>
            <h2>{t("chartPhoto.grid.question")}</h2>
            <p className="vq-cphoto__note">{t("chartPhoto.grid.straightened")}</p>
            {result && (
              <p role="status">{t("chartPhoto.grid.weFound", { cols: result.grid.cols, rows: result.grid.rows })}</p>
            )}
            {result && result.grid.sizeConfidence < props.confirmBelow && (
              <p className="vq-cphoto__warn">{t("chartPhoto.grid.confirmCount")}</p>
            )}
            {stepper("cols", "chartPhoto.grid.across")}
            {stepper("rows", "chartPhoto.grid.down")}
            <p className="vq-cphoto__note">{t("chartPhoto.grid.hint")}</p>
          </>
        )}
        <p>
          {t(mode === "symbol" ? "chartPhoto.grid.has.symbol" : "chartPhoto.grid.has.color")}{" "}
          {mode === "symbol" && props.symbolBeta && <BetaBadge />}{" "}
          <Button variant="link" aria-expanded={choosingMode} onClick={() => setChoosingMode(!choosingMode)}>
            {t("chartPhoto.change")}
          </Button>
        </p>
        {choosingMode && (
          <div className="vq-cphoto__tiles" role="group" aria-label={t("chartPhoto.change")}>
            <Button onClick={() => setMode("symbol")}>{t("chartPhoto.grid.mode.symbol")}</Button>
            <Button onClick={() => setMode("color")}>{t("chartPhoto.grid.mode.color")}</Button>
            <Button onClick={() => setMode("color")}>{t("chartPhoto.grid.mode.both")}</Button>
          </div>
        )}
        {(["brightness", "contrast"] as const).map((tone) => (
          <div key={tone} className="vq-cphoto__field">
            {/* The slider carries the same name for assistive technology. */}
            <span className="vq-cphoto__label" aria-hidden="true">
              {t(`chartPhoto.grid.${tone}`)}
            </span>
            <Slider
              label={t(`chartPhoto.grid.${tone}`)}
              min={-100}
              max={100}
              value={options[tone] ?? 0}
              field
              onChange={(value) => props.onOptions({ ...options, [tone]: value })}
            />
          </div>
        ))}
      </section>
    </div>
  );
}

/** The read as one pixel per square, unsure squares in red. */
function ReadPreview({ read }: { readonly read: ChartRead }) {
  const canvas = useRef<HTMLCanvasElement>(null);
  useEffect(() => {
    if (canvas.current)
      putPixels(
        canvas.current,
        read.grid.cols,
        read.grid.rows,
        readPixels(read, (i) => read.key[i]?.color ?? null),
      );
  }, [read]);
  return (
    <canvas
      ref={canvas}
      role="img"
      aria-label={`${read.grid.cols} × ${read.grid.rows}`}
      className="vq-cphoto__pixels"
      // Its own shape, never taller than most of the window: a read of 2 × 47 squares is a strip, not a tower.
      style={{
        aspectRatio: `${read.grid.cols} / ${read.grid.rows}`,
        maxInlineSize: `calc(70vh * ${read.grid.cols} / ${read.grid.rows})`,
      }}
    />
  );
}

/** The frame's display with the tone preview, the outline through the corners and the handles. */
function CornerView(props: GridStepProps & { readonly frame: Frame }) {
  const core = useCore();
  const { t } = core;
  const { frame, corners, options } = props;
  const canvas = useRef<HTMLCanvasElement>(null);
  const magnifier = useRef<HTMLCanvasElement>(null);
  const [dragging, setDragging] = useState<number | null>(null);
  const brightness = options.brightness ?? 0;
  const contrast = options.contrast ?? 0;
  const tone = useLinearFilter(
    brightness || contrast ? toneCurve({ brightness, contrast }) : null,
    "vq-cphoto__filters",
  );

  useEffect(() => {
    if (canvas.current) drawDisplay(canvas.current, frame);
  }, [frame]);

  useEffect(() => {
    const m = magnifier.current;
    if (dragging === null || !m) return;
    const side = 0.12 * Math.min(frame.displayWidth, frame.displayHeight);
    const [fx, fy] = corners[dragging];
    const context = m.getContext("2d");
    if (!context) return;
    context.clearRect(0, 0, MAGNIFIER, MAGNIFIER);
    context.drawImage(
      frame.display,
      fx * frame.displayWidth - side / 2,
      fy * frame.displayHeight - side / 2,
      side,
      side,
      0,
      0,
      MAGNIFIER,
      MAGNIFIER,
    );
  }, [dragging, corners, frame]);

  const settle = (next: Corners) => props.onOptions({ ...options, gridQuad: quadOf(next, frame) });
  const move = (event: PointerEvent<HTMLElement>) => {
    const box = canvas.current?.getBoundingClientRect();
    if (dragging === null || !box || box.width === 0 || box.height === 0) return;
    const next = corners.map((c, i) =>
      i === dragging
        ? [clamp((event.clientX - box.left) / box.width), clamp((event.clientY - box.top) / box.height)]
        : c,
    ) as Corners;
    props.onCorners(next);
  };
  const release = () => {
    if (dragging === null) return;
    setDragging(null);
    settle(corners);
  };
  const key = (index: number) => (event: KeyboardEvent<HTMLElement>) => {
    const moved = cornerForKey(corners[index] as [number, number], event.key, event.shiftKey);
    if (!moved) return;
    event.preventDefault();
    const next = corners.map((c, i) => (i === index ? moved : c)) as Corners;
    props.onCorners(next);
    settle(next);
  };
  const pct = (v: number) => `${v * 100}%`;
  return (
    <div
      className="vq-cphoto__frame"
      style={{ aspectRatio: `${frame.displayWidth} / ${frame.displayHeight}` }}
      onPointerMove={move}
      onPointerUp={release}
      onPointerCancel={release}
    >
      {tone.element}
      <canvas ref={canvas} className="vq-cphoto__picture" style={tone.style} />
      <svg className="vq-cphoto__outline" viewBox="0 0 1 1" preserveAspectRatio="none" aria-hidden="true">
        <polygon points={corners.map(([x, y]) => `${x},${y}`).join(" ")} />
      </svg>
      {corners.map(([x, y], i) => (
        <button
          key={CORNER_NAMES[i]}
          type="button"
          className="vq-cphoto__handle"
          style={{ left: pct(x), top: pct(y) }}
          aria-label={t("chartPhoto.grid.dragCorner", { corner: t(`chartPhoto.grid.corner.${CORNER_NAMES[i]}`) })}
          onPointerDown={(event) => {
            if (event.button !== 0) return;
            event.currentTarget.setPointerCapture?.(event.pointerId);
            setDragging(i);
          }}
          onKeyDown={key(i)}
        />
      ))}
      {dragging !== null && (
        <canvas
          ref={magnifier}
          className="vq-cphoto__magnifier"
          width={MAGNIFIER}
          height={MAGNIFIER}
          aria-hidden="true"
          style={{ left: pct(corners[dragging][0]), top: pct(corners[dragging][1]) }}
        />
      )}
    </div>
  );
}
