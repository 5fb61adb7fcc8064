import { useId } from "react";
import type { PhotoFit, Place } from "../../../photo";
import { useCore } from "../../../shell/core";
import { radioKeys, ChoiceOption } from "../../chart-size";
import "./crop.css";

const FITS: readonly PhotoFit[] = ["keep", "stretch"];

interface FitChooserProps {
  readonly fit: PhotoFit;
  /** Where the picture lands in the chart with its proportions kept. */
  readonly place: Place;
  readonly cols: number;
  readonly rows: number;
  readonly cellAspect: number;
  readonly onFit: (fit: PhotoFit) => void;
}

/** The chart's outline with the picture's area in it: letterboxed when kept, the whole chart when stretched. */
function FitGlyph({
  fit,
  place,
  cols,
  rows,
  cellAspect,
}: Omit<FitChooserProps, "onFit" | "fit"> & { readonly fit: PhotoFit }) {
  const pct = (v: number, of: number) => `${(v / of) * 100}%`;
  const area =
    fit === "keep"
      ? {
          left: pct(place.col, cols),
          top: pct(place.row, rows),
          width: pct(place.cols, cols),
          height: pct(place.rows, rows),
        }
      : { inset: 0 };
  return (
    <span className="vq-fit__glyph" aria-hidden="true" style={{ aspectRatio: `${cols * cellAspect} / ${rows}` }}>
      <span className="vq-fit__picture" style={area} />
    </span>
  );
}

/**
 * "Picture in the chart": a crop of another shape than the chart's either
 * keeps its proportions, with bands of the picture's border colour around
 * it, or is stretched over the whole chart.
 */
export function FitChooser(props: FitChooserProps) {
  const { t } = useCore();
  const id = useId();
  const choose = (fit: string) => props.onFit(fit as PhotoFit);
  const keepNote = props.place.rows < props.rows ? "photo.fit.keepNoteRows" : "photo.fit.keepNoteCols";
  return (
    <div className="vq-fit">
      <span className="vq-photo__label" id={`${id}-label`}>
        {t("photo.fit.label")}
      </span>
      <div
        role="radiogroup"
        aria-labelledby={`${id}-label`}
        className="vq-fit__choices"
        onKeyDown={radioKeys(FITS, props.fit, choose, (f) => `${id}-${f}`)}
      >
        {FITS.map((fit) => (
          <ChoiceOption
            key={fit}
            id={`${id}-${fit}`}
            checked={props.fit === fit}
            onChoose={() => choose(fit)}
            label={t(`photo.fit.${fit}`)}
            glyph={<FitGlyph {...props} fit={fit} />}
          >
            {t(fit === "keep" ? keepNote : "photo.fit.stretchNote")}
          </ChoiceOption>
        ))}
      </div>
    </div>
  );
}
