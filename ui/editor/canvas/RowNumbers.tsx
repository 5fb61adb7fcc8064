import { memo } from "react";
import type { RowGutter } from "../controller/row-gutter";
import { useController } from "./controller-context";
import { useViewRevision } from "../view-kit/use-store";

/** The root font size over 16: the gutter's band and labels grow with the interface's text. */
function textScale(el: Element | null): number {
  if (!el) return 1;
  const view = el.ownerDocument.defaultView;
  const size = view ? Number.parseFloat(view.getComputedStyle(el.ownerDocument.documentElement).fontSize) : 16;
  return Number.isFinite(size) && size > 0 ? size / 16 : 1;
}

/** The column being worked (the tracker's, else the chosen written row's), named above the chart. */
export function ColumnTag() {
  const ctl = useController();
  useViewRevision(ctl.core);
  const tag = ctl.columnTag();
  if (!tag) return null;
  return (
    <span className="vqe-column-tag" aria-hidden="true" style={{ left: tag.x, top: tag.y }}>
      {tag.n}
    </span>
  );
}

/**
 * Row numbers beside the chart. A side whose chart edge comes close to the
 * canvas edge draws a band there and keeps its labels in it.
 */
export function RowNumbers({ anchor }: { readonly anchor: Element | null }) {
  const ctl = useController();
  useViewRevision(ctl.core);
  const scale = textScale(anchor);
  const gutter = ctl.rowGutter(36 * scale, 7 * scale);
  return gutter ? <GutterLabels gutter={gutter} /> : null;
}

/** Memoised on the gutter, which the controller keeps while the view and the chart's rows stay put (a stroke's frames). */
const GutterLabels = memo(function GutterLabels({ gutter }: { readonly gutter: RowGutter }) {
  const { width, bandPx } = gutter;
  const leftEnd = gutter.pinLeft ? bandPx - 7.5 : gutter.left - 15;
  const rightStart = gutter.pinRight ? width - bandPx + 17 : gutter.right + 15;
  return (
    <div className="vqe-row-numbers" aria-hidden="true">
      {gutter.pinLeft ? <div className="vqe-row-band" style={{ left: 0, width: bandPx }} /> : null}
      {gutter.pinRight ? <div className="vqe-row-band" style={{ right: 0, width: bandPx }} /> : null}
      {gutter.labels.map((label) => (
        <span
          key={`${label.side}-${label.n}-${label.current}`}
          className="vqe-row-number"
          data-current={label.current || undefined}
          style={label.side === "left" ? { right: width - leftEnd, top: label.y } : { left: rightStart, top: label.y }}
        >
          {label.n}
        </span>
      ))}
    </div>
  );
});
