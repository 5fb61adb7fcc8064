// The key step: one row per colour or symbol of the read, its colour, name,
// number of squares and yarn, and the colour typed by hand.
import { useEffect, useId, useRef, useState } from "react";
import type { YarnLibrary } from "../../document/yarn-library";
import { BetaBadge, Button, Disclosure } from "../../shell/components";
import { useCore } from "../../shell/core";
import { ColorValueField } from "../settings";
import { greyPixels, putPixels } from "./draw";
import { shownColor, withColor, withRow, type KeyRow, type WorkingCopy } from "./model";
import { YarnPicker } from "./YarnPicker";

const css = ({ r, g, b }: { r: number; g: number; b: number }) => `rgb(${r}, ${g}, ${b})`;

export function KeyStep({
  copy,
  onCopy,
  library,
  ocr,
}: {
  readonly copy: WorkingCopy;
  readonly onCopy: (copy: WorkingCopy) => void;
  /** The yarn library the rows' yarns are picked from. */
  readonly library: YarnLibrary;
  /** Names are read from the printed key (the `ocr` setting). */
  readonly ocr: boolean;
}) {
  const { t } = useCore();
  const [picking, setPicking] = useState<KeyRow | null>(null);
  const noYarnsId = useId();
  const rows = copy.key.filter((row) => !row.empty);
  const pdf = copy.source.kind === "pdf";
  const colored = rows.some((row) => row.color !== null);
  const noYarns = library.lines.length === 0;
  const rename = (row: KeyRow, name: string) =>
    onCopy({ ...copy, key: withRow(copy.key, row.index, { name, nameTouched: true }) });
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
            <th scope="col">{t("chartPhoto.key.colYarn")}</th>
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
                  <span className="vq-tag vq-cphoto__tag">{t("chartPhoto.key.standInTag")}</span>
                )}
              </td>
              <td>{row.count}</td>
              <td>
                <div className="vq-cphoto__yarn">
                  {row.yarn ? (
                    <Button variant="link" onClick={() => setPicking(row)}>
                      <span className="vq-cphoto__chip" style={{ background: css(row.yarn.rgb) }} aria-hidden="true" />
                      {row.yarn.name}
                    </Button>
                  ) : (
                    <Button
                      disabled={noYarns}
                      aria-describedby={noYarns ? noYarnsId : undefined}
                      onClick={() => setPicking(row)}
                    >
                      {t("chartPhoto.key.pickYarn")}
                    </Button>
                  )}
                  <Disclosure title={t("color.customValues")}>
                    <ColorValueField
                      value={shownColor(row)}
                      onCommit={(color) => onCopy({ ...copy, key: withColor(copy.key, row.index, color) })}
                    />
                  </Disclosure>
                </div>
              </td>
            </tr>
          ))}
        </tbody>
      </table>
      {noYarns && (
        <p id={noYarnsId} className="vq-cphoto__note">
          {t("chartPhoto.key.noYarnLines")}
        </p>
      )}
      <p>{t("chartPhoto.key.named", { a: rows.filter((row) => row.yarn).length, b: rows.length })}</p>
      {picking && (
        <YarnPicker
          library={library}
          rowName={picking.name}
          onPick={(yarn) => {
            onCopy({ ...copy, key: withRow(copy.key, picking.index, { yarn }) });
            setPicking(null);
          }}
          onClose={() => setPicking(null)}
        />
      )}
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
