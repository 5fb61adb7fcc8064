/** The longest side of the drawing, in its own units; grid lines are drawn only while cells stay this many or fewer a side. */
const SIDE = 160;
const MAX_LINES = 48;

/** The finished chart's outline at its true proportions, with its cells while they are few enough to see. */
export function ChartShape({
  cols,
  rows,
  widthIn,
  heightIn,
}: {
  readonly cols: number;
  readonly rows: number;
  readonly widthIn: number;
  readonly heightIn: number;
}) {
  const scale = SIDE / Math.max(widthIn, heightIn);
  const w = Math.max(4, widthIn * scale);
  const h = Math.max(4, heightIn * scale);
  const lines = (count: number, length: number, across: boolean) =>
    count > MAX_LINES
      ? []
      : Array.from({ length: count - 1 }, (_, i) => {
          const at = ((i + 1) * (across ? w : h)) / count;
          return across ? (
            <line key={`c${i}`} x1={at} y1={0} x2={at} y2={length} />
          ) : (
            <line key={`r${i}`} x1={0} y1={at} x2={length} y2={at} />
          );
        });
  return (
    <svg className="vq-chart-shape" viewBox={`-2 -2 ${w + 4} ${h + 4}`} aria-hidden="true" focusable="false">
      <rect x={0} y={0} width={w} height={h} className="vq-chart-shape__fabric" />
      <g className="vq-chart-shape__grid">
        {lines(cols, h, true)}
        {lines(rows, w, false)}
      </g>
    </svg>
  );
}
