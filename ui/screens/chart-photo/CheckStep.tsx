// The check step: the squares we were unsure of, one at a time with the
// key's colours to choose from, the chart beside the picture or over it,
// and the craft.
import { useEffect, useRef, useState } from "react";
import type { Craft, Rgb } from "../../base/vocabulary";
import { BetaBadge, Button, Disclosure, SegmentedControl } from "../../shell/components";
import { useCore } from "../../shell/core";
import { drawDisplay, putPixels, readPixels } from "./draw";
import type { Frame } from "./load";
import { checkCell, isHardToRead, shownColor, unsureCells, type WorkingCopy } from "./model";

const MAIN_CRAFTS: readonly Craft[] = ["graphghan", "c2c", "knitStranded", "crossStitch"];
const MORE_CRAFTS: readonly Craft[] = [
  "tapestry",
  "mosaicOverlay",
  "mosaicInset",
  "filet",
  "tunisian",
  "grannyPixel",
  "knitIntarsia",
  "diamondPainting",
  "beadLoom",
];
const NO_ROW = { r: 200, g: 200, b: 200 };
const css = ({ r, g, b }: { r: number; g: number; b: number }) => `rgb(${r}, ${g}, ${b})`;
/** How strongly the chart shows over the picture. */
const ON_TOP_OPACITY = 0.6;

type Compare = "sideBySide" | "onTop";

/** The widest a picture of that shape stands in its pane, which is at most 70 % of the window high. */
const pictureWidth = (width: number, height: number) => `calc(70vh * ${width} / ${height})`;
/** A picture's box: its own shape, no taller than the pane allows. */
const pictureBox = (width: number, height: number) => ({
  aspectRatio: `${width} / ${height}`,
  maxInlineSize: pictureWidth(width, height),
});

/** The shown colour of each key index; null for an index without a row. */
function rowColors(copy: WorkingCopy): (index: number) => Rgb | null {
  const rowOf = new Map(copy.key.map((row) => [row.index, row]));
  return (index) => {
    const row = rowOf.get(index);
    return row ? shownColor(row) : null;
  };
}

export interface CheckStepProps {
  readonly copy: WorkingCopy;
  readonly onCopy: (copy: WorkingCopy) => void;
  readonly frame: Frame | null;
  readonly hardToReadShare: number;
  readonly symbolBeta: boolean;
  /** The picture is a page of a PDF, not a photo. */
  readonly fromPdf: boolean;
}

export function CheckStep({ copy, onCopy, frame, hardToReadShare, symbolBeta, fromPdf }: CheckStepProps) {
  const { t } = useCore();
  const { cols, rows } = copy.result.grid;
  const unsure = unsureCells(copy.result, copy.checked);
  const [active, setActive] = useState<number | null>(null);
  const [compare, setCompare] = useState<Compare>("sideBySide");
  const cell = active ?? null;
  const position = cell === null ? -1 : unsure.indexOf(cell);
  const rowsShown = copy.key.filter((row) => !row.empty);
  const total = cols * rows;
  const choose = (index?: number) => {
    if (cell === null) return;
    const next = checkCell(copy, cell, index);
    onCopy(next);
    setActive(unsureCells(next.result, next.checked)[0] ?? null);
  };
  const go = (delta: 1 | -1) => {
    if (unsure.length === 0) return;
    const at = Math.min(unsure.length - 1, Math.max(0, position + delta));
    setActive(unsure[at]);
  };

  return (
    <div
      className="vq-cphoto__panes"
      // A pane alone is as wide as its picture: the photo's, or the chart's without one.
      style={
        {
          "--vq-cphoto-picture": frame
            ? pictureWidth(frame.displayWidth, frame.displayHeight)
            : pictureWidth(cols, rows),
        } as React.CSSProperties
      }
    >
      {frame && (
        <PhotoPane
          frame={frame}
          copy={copy}
          unsure={unsure}
          active={cell}
          compare={compare}
          onCompare={setCompare}
          title={t(fromPdf ? "chartPhoto.check.yourPage" : "chartPhoto.check.yourPhoto")}
        />
      )}
      {(!frame || compare === "sideBySide") && (
        <section className="vq-cphoto__pane" aria-label={t("chartPhoto.check.yourChart")}>
          <h2>{t("chartPhoto.check.yourChart")}</h2>
          <ChartPixels copy={copy} unsure={unsure} onCell={setActive} />
        </section>
      )}
      <section className="vq-cphoto__side">
        {isHardToRead(unsure.length, total, hardToReadShare) ? (
          <p className="vq-cphoto__warn" role="alert">
            {t("chartPhoto.check.hardToRead")}
          </p>
        ) : (
          <p role="status">{t("chartPhoto.check.toCheck", { n: unsure.length })}</p>
        )}
        {copy.result.mode === "symbol" && symbolBeta && (
          <p>
            <BetaBadge /> {t("chartPhoto.beta.symbol")}
          </p>
        )}
        <p>{t("chartPhoto.check.readClearly", { a: total - unsure.length, b: total })}</p>
        <p className="vq-cphoto__note">{t("chartPhoto.check.halfStitchCaution")}</p>
        {cell === null ? (
          <Button disabled={unsure.length === 0} onClick={() => setActive(unsure[0])}>
            {t("chartPhoto.check.checkOne")}
          </Button>
        ) : (
          <div className="vq-cphoto__which" role="group" aria-label={t("chartPhoto.check.whichIs")}>
            <h3>{t("chartPhoto.check.whichIs")}</h3>
            <p>{t("chartPhoto.check.rowSq", { row: Math.floor(cell / cols) + 1, col: (cell % cols) + 1 })}</p>
            <div className="vq-cphoto__tiles">
              {rowsShown.map((row) => (
                <Button
                  key={row.index}
                  active={copy.result.cells[cell] === row.index}
                  onClick={() => choose(row.index)}
                >
                  <span className="vq-cphoto__chip" style={{ background: css(shownColor(row)) }} />
                  {row.index + 1} {row.name}
                </Button>
              ))}
            </div>
            <div className="vq-cphoto__row">
              <Button onClick={() => go(-1)}>{t("chartPhoto.check.previous")}</Button>
              <span>{t("chartPhoto.check.nOfM", { a: Math.max(1, position + 1), b: Math.max(1, unsure.length) })}</span>
              <Button onClick={() => choose()}>{t("chartPhoto.check.keepGuess")}</Button>
              <Button onClick={() => go(1)}>{t("chartPhoto.check.next")}</Button>
            </div>
          </div>
        )}
        <SegmentedControl
          label={t("chartPhoto.check.makeAs")}
          options={[...MAIN_CRAFTS, ...(MAIN_CRAFTS.includes(copy.craft) ? [] : [copy.craft])].map((craft) => ({
            value: craft,
            label: t(`chartPhoto.craft.${craft}`),
          }))}
          value={copy.craft}
          onChange={(craft) => onCopy({ ...copy, craft })}
        />
        <Disclosure title={t("chartPhoto.more")}>
          <div className="vq-cphoto__tiles">
            {MORE_CRAFTS.map((craft) => (
              <Button key={craft} active={copy.craft === craft} onClick={() => onCopy({ ...copy, craft })}>
                {t(`chartPhoto.craft.${craft}`)}
              </Button>
            ))}
          </div>
        </Disclosure>
        <p className="vq-cphoto__note">{t("chartPhoto.check.lastCraft")}</p>
      </section>
    </div>
  );
}

/** The chart, one pixel per square in the rows' colours, a ring on every unsure square; a click makes a square active. */
function ChartPixels({
  copy,
  unsure,
  onCell,
}: {
  readonly copy: WorkingCopy;
  readonly unsure: readonly number[];
  readonly onCell: (cell: number) => void;
}) {
  const canvas = useRef<HTMLCanvasElement>(null);
  const { cols, rows } = copy.result.grid;
  useEffect(() => {
    if (canvas.current) putPixels(canvas.current, cols, rows, readPixels(copy.result, rowColors(copy), NO_ROW, false));
  }, [copy, cols, rows]);
  const pick = (event: React.MouseEvent<HTMLElement>) => {
    const box = event.currentTarget.getBoundingClientRect();
    if (box.width === 0 || box.height === 0) return;
    const c = Math.min(cols - 1, Math.floor(((event.clientX - box.left) / box.width) * cols));
    const r = Math.min(rows - 1, Math.floor(((event.clientY - box.top) / box.height) * rows));
    onCell(r * cols + c);
  };
  return (
    <div className="vq-cphoto__chart" style={pictureBox(cols, rows)} onClick={pick}>
      <canvas ref={canvas} role="img" aria-label={`${cols} × ${rows}`} className="vq-cphoto__pixels" />
      <svg viewBox={`0 0 ${cols} ${rows}`} preserveAspectRatio="none" aria-hidden="true">
        {unsure.map((cell) => (
          <circle key={cell} cx={(cell % cols) + 0.5} cy={Math.floor(cell / cols) + 0.5} r={0.42} />
        ))}
      </svg>
    </div>
  );
}

/** A mesh point of the read's grid, in frame pixels. */
function meshPoint(copy: WorkingCopy, r: number, c: number): [number, number] {
  const { cols, mesh } = copy.result.grid;
  const at = (r * (cols + 1) + c) * 2;
  return [mesh[at], mesh[at + 1]];
}

/**
 * The picture with a dot at every unsure square, the active one marked, and
 * "on top" the chart drawn over it, each square on its own place of the grid.
 */
function PhotoPane({
  frame,
  copy,
  unsure,
  active,
  compare,
  onCompare,
  title,
}: {
  readonly frame: Frame;
  readonly copy: WorkingCopy;
  readonly unsure: readonly number[];
  readonly active: number | null;
  readonly compare: Compare;
  readonly onCompare: (compare: Compare) => void;
  readonly title: string;
}) {
  const { t } = useCore();
  const canvas = useRef<HTMLCanvasElement>(null);
  const { cols } = copy.result.grid;
  useEffect(() => {
    if (canvas.current) drawDisplay(canvas.current, frame);
  }, [frame]);
  const point = (r: number, c: number) => meshPoint(copy, r, c);
  return (
    <section className="vq-cphoto__pane" aria-label={title}>
      <div className="vq-cphoto__pane-head">
        <h2>{title}</h2>
        <SegmentedControl
          label={t("chartPhoto.check.compare")}
          options={(["sideBySide", "onTop"] as const).map((value) => ({
            value,
            label: t(`chartPhoto.check.${value}`),
          }))}
          value={compare}
          onChange={onCompare}
        />
      </div>
      <div className="vq-cphoto__frame" style={pictureBox(frame.displayWidth, frame.displayHeight)}>
        <canvas ref={canvas} className="vq-cphoto__picture" />
        {compare === "onTop" && <ChartOver frame={frame} copy={copy} />}
        {unsure.map((cell) => {
          const r = Math.floor(cell / cols);
          const c = cell % cols;
          const [x0, y0] = point(r, c);
          const [x1, y1] = point(r + 1, c + 1);
          return (
            <span
              key={cell}
              className="vq-cphoto__dot"
              data-active={cell === active ? "" : undefined}
              style={{
                left: `${((x0 + x1) / 2 / frame.width) * 100}%`,
                top: `${((y0 + y1) / 2 / frame.height) * 100}%`,
              }}
            />
          );
        })}
      </div>
    </section>
  );
}

/** The chart over the picture: each square a quad of the grid's mesh in its row's colour. */
function ChartOver({ frame, copy }: { readonly frame: Frame; readonly copy: WorkingCopy }) {
  const { t } = useCore();
  const { cols, rows } = copy.result.grid;
  const colorOf = rowColors(copy);
  const squares = [];
  for (let r = 0; r < rows; r++)
    for (let c = 0; c < cols; c++) {
      const index = copy.result.cells[r * cols + c];
      const quad = [
        meshPoint(copy, r, c),
        meshPoint(copy, r, c + 1),
        meshPoint(copy, r + 1, c + 1),
        meshPoint(copy, r + 1, c),
      ];
      squares.push(
        <polygon
          key={r * cols + c}
          points={quad.map(([x, y]) => `${x},${y}`).join(" ")}
          fill={css((index >= 0 ? colorOf(index) : null) ?? NO_ROW)}
        />,
      );
    }
  return (
    <svg
      className="vq-cphoto__over"
      viewBox={`0 0 ${frame.width} ${frame.height}`}
      preserveAspectRatio="none"
      opacity={ON_TOP_OPACITY}
      shapeRendering="crispEdges"
      role="img"
      aria-label={t("chartPhoto.check.onTopChart")}
    >
      {squares}
    </svg>
  );
}
