// The garment's coloured preview: each part in its section's colour with a
// stitch texture and rib ridges, the chosen part outlined, and a scale bar.
import { useLayoutEffect, useRef, useState } from "react";
import { scaleBarOf, viewBoxOf, type LayersGeometry } from "../../../garments";
import { DrawingFrame, useDrawingId } from "./frame";
import { DEFAULT_TEXTURE_GAUGE, GarmentShapes, type TextureGauge } from "./GarmentShapes";

export interface SchematicPreviewProps {
  readonly geometry: LayersGeometry;
  readonly colours: Readonly<Record<string, string>>;
  /** The sections outlined as the part under discussion. */
  readonly highlight?: readonly string[];
  readonly scaleBar?: boolean;
  readonly plain?: boolean;
  readonly gauge?: TextureGauge;
  /** What the picture shows, for assistive technology. */
  readonly label: string;
  /** The scale bar's text for ten units, such as "10 in". */
  readonly scaleLabel?: string;
  readonly metric?: boolean;
}

/** The size an element is drawn at, followed as it changes. */
function useElementSize() {
  const ref = useRef<HTMLDivElement>(null);
  const [size, setSize] = useState({ width: 0, height: 0 });
  useLayoutEffect(() => {
    const element = ref.current;
    if (!element) return;
    const measure = () => setSize({ width: element.clientWidth, height: element.clientHeight });
    measure();
    if (typeof ResizeObserver === "undefined") return;
    const observer = new ResizeObserver(measure);
    observer.observe(element);
    return () => observer.disconnect();
  }, []);
  return { ref, ...size };
}

export function SchematicPreview(props: SchematicPreviewProps) {
  const { geometry, plain = false } = props;
  const idPrefix = useDrawingId();
  const { ref, width, height } = useElementSize();
  const bar =
    props.scaleBar && width > 0 && height > 0
      ? scaleBarOf({
          elementWidth: width,
          elementHeight: height,
          viewBox: viewBoxOf(geometry.bounds),
          metric: props.metric ?? false,
          label: props.scaleLabel,
        })
      : undefined;
  return (
    <div ref={ref} className="vq-schematic" data-plain={plain || undefined}>
      <DrawingFrame geometry={geometry} label={props.label}>
        <GarmentShapes
          geometry={geometry}
          colours={props.colours}
          highlight={props.highlight && new Set(props.highlight)}
          plain={plain}
          gauge={props.gauge ?? DEFAULT_TEXTURE_GAUGE}
          idPrefix={idPrefix}
        />
      </DrawingFrame>
      {bar && (
        <div className="vq-schematic__scale" data-scale-value={bar.value}>
          <span className="vq-schematic__scale-bar" style={{ inlineSize: `${bar.pixels}px` }} />
          <span className="vq-schematic__scale-text">{bar.text}</span>
        </div>
      )}
    </div>
  );
}
