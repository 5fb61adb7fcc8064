import { useEffect, useMemo, useRef, useState } from "react";
import { ClipArtConverter, GraphicImportError, graphicErrorKey } from "../../clipart";
import { artDefaults, type ArtResult } from "../../photo";
import type { EditorCore } from "../core/core";
import { cellsNoun } from "../helpers";
import { chartTarget, floatArt } from "./insert";
import { loadGraphic, type LoadedGraphic } from "./graphic";

/** The sizes a graphic may be fitted within, as cells on both sides. */
export const GRAPHIC_SIZES = [16, 24, 36, 48, 64, 96, 128, 256] as const;
const DEFAULT_SIZE = 24;

/** A graphic file's name and bytes, or nothing when the picker was cancelled. */
export type GraphicFile = Promise<{ readonly name: string; readonly bytes: Uint8Array } | null>;

const hasInk = (graphic: LoadedGraphic): boolean => {
  const data = graphic.picture.data;
  for (let i = 3; i < data.length; i += 4) if (data[i]! > 0) return true;
  return false;
};

/**
 * The "Import your own…" source: a graphic picked or dropped, loaded,
 * converted in the clip-art worker only (its converter lives as long as
 * this view) at the chosen size, previewed cell by cell and inserted.
 */
export function ImportGraphic({
  core,
  dropped,
  onInserted,
}: {
  readonly core: EditorCore;
  /** A file dropped on the dialog; each new one is taken in. */
  readonly dropped: GraphicFile | null;
  readonly onInserted: () => void;
}) {
  const t = core.t;
  const converter = useMemo(() => new ClipArtConverter({ requireWorker: true }), []);
  useEffect(() => () => converter.dispose(), [converter]);
  const [graphic, setGraphic] = useState<LoadedGraphic | null>(null);
  const [size, setSize] = useState<number>(DEFAULT_SIZE);
  const [result, setResult] = useState<ArtResult | null>(null);
  const [busy, setBusy] = useState(false);
  const [error, setError] = useState<{ key: string; retry: boolean } | null>(null);
  const [attempt, setAttempt] = useState(0);
  const latest = useRef(0);
  const { craft, gauge, palette } = core.pattern;
  const noun = cellsNoun(t, craft);

  const take = (file: GraphicFile) => {
    const mine = ++latest.current;
    setBusy(true);
    setError(null);
    file
      .then((picked) => picked && loadGraphic(picked.bytes, picked.name, (svg, side) => converter.picture(svg, side)))
      .then(
        (loaded) => {
          if (mine !== latest.current) return;
          setBusy(false);
          if (!loaded) return;
          converter.clearCache();
          setResult(null);
          setGraphic(loaded);
        },
        (failure: unknown) => {
          if (mine !== latest.current) return;
          setBusy(false);
          setError({ key: graphicErrorKey(failure, "unreadable"), retry: false });
        },
      );
  };
  useEffect(() => {
    if (dropped) take(dropped);
    // A new drop is a new graphic; nothing else starts a load here.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [dropped]);

  useEffect(() => {
    if (!graphic) return;
    const mine = ++latest.current;
    setBusy(true);
    setError(null);
    setResult(null);
    const maxColors = artDefaults(craft, gauge).maxColors;
    const converted = hasInk(graphic)
      ? converter.convert(
          graphic.picture,
          chartTarget(core),
          { width: size, height: size, maxColors },
          { item: `import|${graphic.name}`, style: "import" },
        )
      : Promise.reject(new GraphicImportError("empty"));
    converted.then(
      (art) => {
        if (mine !== latest.current) return;
        setBusy(false);
        if (art.cells.some((cell) => cell !== 0)) setResult(art);
        else setError({ key: graphicErrorKey(new GraphicImportError("empty"), "convert"), retry: false });
      },
      (failure: unknown) => {
        if (mine !== latest.current) return;
        setBusy(false);
        setError({ key: graphicErrorKey(failure, "convert"), retry: true });
      },
    );
  }, [core, converter, graphic, size, craft, gauge, palette, attempt]);

  const pick = core.props.pickClipArtGraphic;
  const insert = () => {
    if (!result || !graphic) return;
    let placed = false;
    try {
      placed = floatArt(core, result, () => graphic.name);
    } catch {
      setError({ key: "clipart.import.error.convert", retry: false });
      return;
    }
    if (placed) onInserted();
  };

  return (
    <section className="vqe-clipart-import" aria-label={t("clipart.source.import")}>
      <div className="vqe-clipart-import-pick">
        <button type="button" onClick={() => pick && take(pick())} disabled={!pick || busy}>
          {t("clipart.import.choose")}
        </button>
        <span>{t("clipart.import.drop")}</span>
      </div>
      <div role="radiogroup" aria-label={t("clipart.import.fit")} className="vqe-clipart-import-sizes">
        <span>{t("clipart.import.fit")}</span>
        {GRAPHIC_SIZES.map((s) => (
          <button key={s} type="button" role="radio" aria-checked={size === s} onClick={() => setSize(s)}>
            {t("clipart.import.size", { cols: s, rows: s, noun })}
          </button>
        ))}
      </div>
      <div className="vqe-clipart-import-preview">
        {busy ? <p role="status">{t("clipart.import.preparing")}</p> : null}
        {result && graphic && !busy ? (
          <figure>
            <CellsPicture result={result} aspect={artDefaults(craft, gauge).cellAspect} />
            <figcaption>
              {t("clipart.import.caption", { name: graphic.name, cols: result.cols, rows: result.rows, noun })}
            </figcaption>
          </figure>
        ) : null}
        {error ? (
          <div role="alert">
            <p>{t(error.key)}</p>
            {error.retry ? (
              <button type="button" onClick={() => setAttempt((a) => a + 1)}>
                {t("clipart.import.tryAgain")}
              </button>
            ) : null}
          </div>
        ) : null}
      </div>
      <div className="vqe-clipart-actions">
        <button type="button" onClick={insert} disabled={busy || !result}>
          {t("clipart.insert")}
        </button>
      </div>
    </section>
  );
}

/** The cells drawn one pixel each, stretched to the cells' aspect. */
function CellsPicture({ result, aspect }: { readonly result: ArtResult; readonly aspect: number }) {
  const canvas = useRef<HTMLCanvasElement>(null);
  useEffect(() => {
    const context = canvas.current?.getContext("2d");
    if (!context) return;
    const pixels = context.createImageData(result.cols, result.rows);
    result.cells.forEach((key, i) => {
      const color = key === 0 ? undefined : result.colors[key - 1];
      if (color) pixels.data.set([color.rgb.r, color.rgb.g, color.rgb.b, 255], i * 4);
    });
    context.putImageData(pixels, 0, 0);
  }, [result]);
  const scale = 240 / Math.max(result.cols * aspect, result.rows);
  return (
    <canvas
      ref={canvas}
      width={result.cols}
      height={result.rows}
      style={{ width: `${result.cols * aspect * scale}px`, height: `${result.rows * scale}px` }}
    />
  );
}
