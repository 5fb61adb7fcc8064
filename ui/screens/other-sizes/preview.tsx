import { useLayoutEffect, useRef } from "react";
import type { Pattern } from "../../document";

/** The chart one pixel a cell: each key in its palette colour, opaque; keys without an entry (0 among them) clear. */
export function paintChartPreview(canvas: HTMLCanvasElement, chart: Pattern): void {
  const { cols, rows } = chart.grid;
  canvas.width = cols;
  canvas.height = rows;
  const context = canvas.getContext("2d");
  if (!context) return;
  const colour = new Map(chart.palette.map((entry) => [entry.key as number, entry.rgb]));
  const image = context.createImageData(cols, rows);
  const { data } = image;
  for (let i = 0; i < cols * rows; i++) {
    const rgb = colour.get(chart.cells[i]);
    if (!rgb) continue;
    data[4 * i] = rgb.r;
    data[4 * i + 1] = rgb.g;
    data[4 * i + 2] = rgb.b;
    data[4 * i + 3] = 255;
  }
  context.putImageData(image, 0, 0);
}

/** A chart's picture, drawn again whenever the chart changes. */
export function ChartPicture({ pattern, className }: { readonly pattern: Pattern; readonly className: string }) {
  const canvas = useRef<HTMLCanvasElement>(null);
  useLayoutEffect(() => {
    if (canvas.current) paintChartPreview(canvas.current, pattern);
  }, [pattern]);
  return <canvas ref={canvas} className={className} aria-hidden="true" />;
}

/** A chart's picture as a button that opens it larger; disabled without `onOpen`. */
export function ChartPreviewButton(props: {
  readonly pattern: Pattern;
  readonly label: string;
  readonly onOpen?: () => void;
}) {
  return (
    <button
      type="button"
      className="vq-msizes__preview"
      aria-label={props.label}
      disabled={!props.onOpen}
      onClick={props.onOpen}
    >
      <ChartPicture pattern={props.pattern} className="vq-msizes__canvas" />
    </button>
  );
}
