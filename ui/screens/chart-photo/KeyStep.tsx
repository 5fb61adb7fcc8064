// The key step: one row per colour or symbol of the read, its colour, name
// and number of squares.
import { useEffect, useRef } from "react";
import { BetaBadge } from "../../shell/components";
import { useCore } from "../../shell/core";
import { greyPixels, putPixels } from "./draw";
import { shownColor, type KeyRow, type WorkingCopy } from "./model";

const css = ({ r, g, b }: { r: number; g: number; b: number }) => `rgb(${r}, ${g}, ${b})`;

export function KeyStep({
  copy,
  onCopy,
  ocr,
}: {
  readonly copy: WorkingCopy;
  readonly onCopy: (copy: WorkingCopy) => void;
  /** Names are read from the printed key (the `ocr` setting). */
  readonly ocr: boolean;
}) {
  const { t } = useCore();
  const rows = copy.key.filter((row) => !row.empty);
  const pdf = copy.source.kind === "pdf";
  const colored = rows.some((row) => row.color !== null);
  const rename = (row: KeyRow, name: string) =>
    onCopy({ ...copy, key: copy.key.map((r) => (r === row ? { ...r, name, nameTouched: true } : r)) });
  return (
    <div className="vq-cphoto__key">
      <h2>{t("chartPhoto.key.question")}</h2>
      {ocr && (
        <p>
          <BetaBadge /> {t("chartPhoto.beta.ocr")}
        </p>
      )}
      <p role="status">
        {t(pdf && colored ? "chartPhoto.key.readPdf" : "chartPhoto.key.readPhoto", { n: rows.length })}
      </p>
      {!colored && <p className="vq-cphoto__note">{t("chartPhoto.key.standInHint")}</p>}
      {pdf && colored && <p className="vq-cphoto__note">{t("chartPhoto.key.approx")}</p>}
      <table className="vq-cphoto__table">
        <thead>
          <tr>
            <th scope="col">{t("chartPhoto.key.colSymbol")}</th>
            <th scope="col">{t("chartPhoto.key.colColor")}</th>
            <th scope="col">{t("chartPhoto.key.colName")}</th>
            <th scope="col">{t("chartPhoto.key.colCount")}</th>
          </tr>
        </thead>
        <tbody>
          {rows.map((row, i) => (
            <tr key={row.index}>
              <td>
                <KeySymbol bitmap={row.symbolBitmap} />
              </td>
              <td>
                <span className="vq-cphoto__chip" style={{ background: css(shownColor(row)) }} />
              </td>
              <td>
                <input
                  className="vq-cphoto__name"
                  aria-label={t("chartPhoto.key.nameOf", { n: i + 1 })}
                  value={row.name}
                  readOnly={pdf && row.color !== null}
                  onChange={(event) => rename(row, event.target.value)}
                />
                {!ocr && !row.color && !row.nameTouched && (
                  <span className="vq-cphoto__tag">{t("chartPhoto.key.standInTag")}</span>
                )}
              </td>
              <td>{row.count}</td>
            </tr>
          ))}
        </tbody>
      </table>
    </div>
  );
}

/** A key symbol's 24 x 24 bitmap, or an empty square without one. */
function KeySymbol({ bitmap }: { readonly bitmap: Uint8Array | null }) {
  const canvas = useRef<HTMLCanvasElement>(null);
  useEffect(() => {
    if (canvas.current && bitmap) putPixels(canvas.current, 24, 24, greyPixels(bitmap));
  }, [bitmap]);
  return bitmap ? (
    <canvas ref={canvas} className="vq-cphoto__symbol" aria-hidden="true" />
  ) : (
    <span className="vq-cphoto__symbol" aria-hidden="true" />
  );
}
