// A garment card's picture: the garment drawn flat in its default colours on
// the picture's backdrop, or, when it cannot be drawn, the card's outline icon.
import { useMemo } from "react";
import {
  findGarmentEngine,
  screenRecord,
  type GarmentEngine,
  type GarmentScreenRecord,
  type LayersGeometry,
} from "../../garments";
import type { YarnLibrary } from "../../document/yarn-library";
import { SchematicPreview } from "./schematic/SchematicPreview";
import { backdropOf, PICTURE_ENGINES } from "./state/cards";
import { previewColours } from "./state/derive";
import { garmentInput } from "./state/input";
import { defaultColours, initialState } from "./state/state";

interface Drawing {
  readonly geometry: LayersGeometry;
  readonly colours: Readonly<Record<string, string>>;
  readonly engine: GarmentEngine;
}

const drawings = new Map<string, Drawing | null>();

/** A picture's drawing: its engine's initial state in front view, in the default colours; null when it cannot be drawn. */
function drawingOf(picture: string, library: YarnLibrary): Drawing | null {
  const key = `${picture}\u0000${library.lines.length}`;
  if (drawings.has(key)) return drawings.get(key)!;
  let drawing: Drawing | null = null;
  const engine = findGarmentEngine(PICTURE_ENGINES[picture] ?? "");
  const record: GarmentScreenRecord | undefined = engine && screenRecord(engine.id);
  if (engine && record?.geometry) {
    try {
      const colours = defaultColours(engine, library);
      const geometry = record.geometry(garmentInput(initialState(engine, { colors: colours }), record), "front");
      drawing = { geometry, colours: previewColours(engine.sections, colours), engine };
    } catch {
      drawing = null;
    }
  }
  drawings.set(key, drawing);
  return drawing;
}

/** Line drawings of the garment kinds, in a 48-unit box. */
const OUTLINES: Readonly<Record<string, string>> = {
  jacket: "M17 8 L10 12 L5 28 L10 30 L13 22 L13 42 L35 42 L35 22 L38 30 L43 28 L38 12 L31 8 L24 16 Z M24 16 L24 42",
  pullover: "M17 8 L10 12 L5 28 L10 30 L13 22 L13 42 L35 42 L35 22 L38 30 L43 28 L38 12 L31 8 Q24 13 17 8 Z",
  cardigan: "M17 8 L10 12 L5 28 L10 30 L13 22 L13 42 L35 42 L35 22 L38 30 L43 28 L38 12 L31 8 L24 26 Z M24 26 L24 42",
  hat: "M10 34 Q10 10 24 10 Q38 10 38 34 Z M8 34 L40 34 L40 40 L8 40 Z",
  scarf: "M14 6 L22 6 L22 40 L14 40 Z M26 6 L34 6 L34 34 L26 34 Z M14 6 Q24 14 34 6",
  poncho: "M20 8 L28 8 L44 36 Q24 44 4 36 Z M20 8 Q24 14 28 8",
  pants: "M14 6 L34 6 L38 42 L28 42 L24 18 L20 42 L10 42 Z",
  skirt: "M16 8 L32 8 L32 12 L40 40 L8 40 L16 12 Z M16 12 L32 12",
  dress: "M18 6 L30 6 L31 20 L40 42 L8 42 L17 20 Z M17 20 L31 20",
  overalls: "M16 6 L32 6 L32 20 L36 42 L26 42 L24 28 L22 42 L12 42 L16 20 Z M16 20 L32 20 M18 6 L16 2 M30 6 L32 2",
};

/** The card's outline icon, in ink on the backdrop. */
function OutlineIcon({ icon, label }: { readonly icon: string; readonly label: string }) {
  return (
    <svg className="vq-pm-pic__icon" viewBox="0 0 48 48" role="img" aria-label={label}>
      <path d={OUTLINES[icon] ?? OUTLINES.pullover} fill="none" strokeWidth="2" strokeLinejoin="round" />
    </svg>
  );
}

export interface CardPictureProps {
  readonly picture: string;
  readonly icon: string;
  /** The picture's text alternative. */
  readonly label: string;
  readonly library: YarnLibrary;
  /** Drawn now; a picture not yet in view shows its backdrop only. */
  readonly drawn: boolean;
  readonly large?: boolean;
}

export function CardPicture({ picture, icon, label, library, drawn, large = false }: CardPictureProps) {
  const drawing = useMemo(() => (drawn ? drawingOf(picture, library) : undefined), [drawn, picture, library]);
  const { stitchesPer4in, rowsPer4in } = drawing?.engine.defaultGauge ?? { stitchesPer4in: 14, rowsPer4in: 16 };
  return (
    <div
      className={large ? "vq-pm-pic vq-pm-pic--large" : "vq-pm-pic"}
      style={{ background: backdropOf(picture) }}
      data-picture={picture}
    >
      {drawing ? (
        <SchematicPreview
          geometry={drawing.geometry}
          colours={drawing.colours}
          gauge={{ stitchesPerInch: stitchesPer4in / 4, rowsPerInch: rowsPer4in / 4 }}
          label={label}
        />
      ) : drawing === null ? (
        <OutlineIcon icon={icon} label={label} />
      ) : null}
    </div>
  );
}
