import { useEditor } from "../view-kit/context";
import { useViewRevision } from "../view-kit/use-store";
import { useController } from "./controller-context";

/**
 * The construction markers of a garment piece drawn as worn: each edge's
 * label standing on that edge (its side says where it sits), and a folded
 * band's fold as a dashed line on a light halo, so that it shows over the
 * chart's grid lines, with its label just above and right of its start.
 * One group names them all for assistive technology.
 */
export function ConstructionMarkers() {
  const ctl = useController();
  const { host } = useEditor();
  useViewRevision(ctl.core);
  const markers = ctl.constructionMarkerPositions();
  if (markers.length === 0) return null;
  const texts = markers.map((marker) => host.t(marker.key));
  return (
    <div className="vqe-construction" role="group" aria-label={texts.join(". ")}>
      <svg className="vqe-construction-lines" aria-hidden="true">
        {markers.map((m, i) =>
          m.endX === undefined || m.endY === undefined ? null : (
            <g key={i}>
              <line className="vqe-construction-halo" x1={m.x} y1={m.y} x2={m.endX} y2={m.endY} />
              <line className="vqe-construction-fold" x1={m.x} y1={m.y} x2={m.endX} y2={m.endY} />
            </g>
          ),
        )}
      </svg>
      {markers.map((m, i) => (
        <div
          key={i}
          className="vqe-construction-label"
          data-edge={m.edge}
          style={m.edge === "fold" ? { left: m.x + 6, top: m.y - 5 } : { left: m.x, top: m.y }}
        >
          {texts[i]}
        </div>
      ))}
    </div>
  );
}
