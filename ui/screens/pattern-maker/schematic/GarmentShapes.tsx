// The garment itself as the schematic views draw it, inside the flipped
// group (inches, y up): the layers filled and ridged, their outlines and
// the highlight, then the rib lines, seams, slits, zippers, snaps and the
// back's name zone.
import {
  darken,
  isHexColour,
  isRibbedLayer,
  isStripeLayer,
  lighten,
  luminance,
  pathOf,
  ridgeLines,
  safeColour,
  strokeOver,
  type LayersGeometry,
  type Point,
  type SchematicLayer,
} from "../../../garments";

const INK = "var(--color-ink)";
const PANEL = "var(--color-panel)";
const STRONG_LINE = "var(--color-line-strong)";
const ZIPPER_TAPE = "#2b2722";

/** Stitches and rows per inch of the texture. */
export interface TextureGauge {
  readonly stitchesPerInch: number;
  readonly rowsPerInch: number;
}

export const DEFAULT_TEXTURE_GAUGE: TextureGauge = { stitchesPerInch: 3.5, rowsPerInch: 4 };

export interface GarmentShapesProps {
  readonly geometry: LayersGeometry;
  /** Colours by section; only #rrggbb and named colours are used. */
  readonly colours: Readonly<Record<string, string>>;
  readonly highlight?: ReadonlySet<string>;
  /** Control and raised panel colours, no texture. */
  readonly plain: boolean;
  readonly gauge: TextureGauge;
  /** Makes the texture ids of this drawing its own. */
  readonly idPrefix: string;
}

const layerPath = (layer: SchematicLayer) =>
  pathOf(layer.polygon, true) + (layer.holes ?? []).map((hole) => pathOf(hole, true)).join("");

/** The body colour, as a drawing may use it. */
export const bodyColourOf = (colours: Readonly<Record<string, string>>) => safeColour(colours.body, PANEL);

function baseFill(layer: SchematicLayer, colours: Readonly<Record<string, string>>, plain: boolean): string {
  if (plain) return isRibbedLayer(layer) ? "var(--color-control-fill)" : "var(--color-panel-raised)";
  const colour = safeColour(colours[layer.section], bodyColourOf(colours));
  return layer.shade === undefined ? colour : darken(colour, layer.shade);
}

/** Whether a layer wears the stitch texture. */
const textured = (layer: SchematicLayer, plain: boolean) => !plain && !isRibbedLayer(layer) && !isStripeLayer(layer);

/** The stitch texture's tile; a dress's also shows the rounded stitch with a short diagonal stroke across it. */
function Texture({ id, colour, gauge, stitch }: { id: string; colour: string; gauge: TextureGauge; stitch: boolean }) {
  const w = 1 / gauge.stitchesPerInch;
  const h = 1 / gauge.rowsPerInch;
  return (
    <pattern id={id} patternUnits="userSpaceOnUse" width={w} height={h}>
      <rect width={w} height={h} fill={colour} />
      <rect y={h * 0.88} width={w} height={h * 0.12} fill={darken(colour, 0.88)} />
      <rect y={h * 0.78} width={w} height={h * 0.1} fill={lighten(colour, 0.07)} />
      {stitch && (
        <>
          <ellipse cx={w / 2} cy={h * 0.4} rx={w * 0.34} ry={h * 0.3} fill={lighten(colour, 0.05)} />
          <path
            d={`M${w * 0.32} ${h * 0.58}L${w * 0.68} ${h * 0.24}`}
            stroke={darken(colour, 0.8)}
            strokeWidth={h * 0.06}
            strokeLinecap="round"
          />
        </>
      )}
    </pattern>
  );
}

const line = (points: readonly Point[], key: string | number, props: Record<string, unknown>) => (
  <path key={key} d={pathOf(points, false)} fill="none" vectorEffect="non-scaling-stroke" {...props} />
);

/** The layers, lines and marks of a geometry. */
export function GarmentShapes({ geometry, colours, highlight, plain, gauge, idPrefix }: GarmentShapesProps) {
  const fills = geometry.layers.map((layer) => baseFill(layer, colours, plain));
  const textures = [...new Set(geometry.layers.flatMap((layer, i) => (textured(layer, plain) ? [fills[i]] : [])))];
  const textureId = (colour: string) => `${idPrefix}-tex-${textures.indexOf(colour)}`;
  const body = bodyColourOf(colours);
  const { zone } = geometry;
  return (
    <>
      {textures.length > 0 && (
        <defs>
          {textures.map((colour) => (
            <Texture
              key={colour}
              id={textureId(colour)}
              colour={colour}
              gauge={gauge}
              stitch={geometry.dress !== undefined}
            />
          ))}
        </defs>
      )}
      {geometry.layers.map((layer, i) => {
        const fill = fills[i];
        const d = layerPath(layer);
        const ridges = isRibbedLayer(layer) ? ridgeLines(layer) : [];
        const outlined = layer.outline !== false && !isStripeLayer(layer);
        return (
          <g key={layer.id} data-layer={layer.id}>
            <path d={d} fill={textured(layer, plain) ? `url(#${textureId(fill)})` : fill} fillRule="evenodd" />
            {ridges.length > 0 && (
              <path
                d={ridges.map((ridge) => pathOf(ridge, false)).join("")}
                fill="none"
                stroke={strokeOver(fill, 0.4, STRONG_LINE)}
                strokeWidth={0.8}
                vectorEffect="non-scaling-stroke"
              />
            )}
            {outlined && (
              <path
                d={d}
                fill="none"
                stroke={INK}
                strokeOpacity={0.8}
                strokeWidth={1.5}
                strokeLinejoin="round"
                vectorEffect="non-scaling-stroke"
              />
            )}
          </g>
        );
      })}
      {highlight &&
        geometry.layers
          .filter((layer) => highlight.has(layer.section))
          .map((layer) => (
            <path
              key={`hl-${layer.id}`}
              data-highlight={layer.id}
              d={layerPath(layer)}
              fill="none"
              stroke="var(--color-accent)"
              strokeWidth={3}
              strokeDasharray="7 5"
              strokeLinejoin="round"
              vectorEffect="non-scaling-stroke"
            />
          ))}
      {geometry.ribs.map((rib, i) => line(rib, `rib-${i}`, { stroke: INK, strokeOpacity: 0.45, strokeWidth: 1 }))}
      {geometry.seams.map((seam, i) => line(seam, `seam-${i}`, { stroke: INK, strokeOpacity: 0.45, strokeWidth: 1.2 }))}
      {geometry.slits.map((slit, i) =>
        line(slit, `slit-${i}`, { stroke: INK, strokeOpacity: 0.85, strokeWidth: 2.2, strokeLinecap: "round" }),
      )}
      {(geometry.zippers ?? []).map((zipper, i) => (
        <g key={`zip-${i}`} data-zipper={i}>
          <path d={pathOf(zipper.path, false)} fill="none" stroke={ZIPPER_TAPE} strokeWidth={2 * zipper.halfWidth} />
          <path
            d={pathOf(zipper.path, false)}
            fill="none"
            stroke={safeColour(zipper.color, body)}
            strokeWidth={1.1 * zipper.halfWidth}
            strokeDasharray="0.063 0.077"
          />
          {zipper.pull && (
            <>
              <rect x={zipper.pull[0] - 0.09} y={zipper.pull[1] - 0.3} width={0.18} height={0.3} fill={ZIPPER_TAPE} />
              <rect x={zipper.pull[0] - 0.06} y={zipper.pull[1] - 0.7} width={0.12} height={0.4} fill={ZIPPER_TAPE} />
            </>
          )}
        </g>
      ))}
      {geometry.snaps.map(([x, y], i) => (
        <g key={`snap-${i}`} data-snap={i}>
          <circle cx={x} cy={y} r={0.3} fill={PANEL} stroke={INK} strokeWidth={1} vectorEffect="non-scaling-stroke" />
          <circle cx={x} cy={y} r={0.12} fill="none" stroke={INK} strokeWidth={1} vectorEffect="non-scaling-stroke" />
        </g>
      ))}
      {zone && (
        <rect
          data-zone=""
          x={zone.cx - zone.w / 2}
          y={zone.cy - zone.h / 2}
          width={zone.w}
          height={zone.h}
          rx={0.4}
          fill="none"
          stroke={!isHexColour(body) ? INK : luminance(body) < 0.45 ? lighten(body, 0.6) : darken(body, 0.5)}
          strokeWidth={1.5}
          strokeDasharray="6 5"
          vectorEffect="non-scaling-stroke"
        />
      )}
    </>
  );
}
